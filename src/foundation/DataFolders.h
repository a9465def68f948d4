#pragma once

#include <juce_core/juce_core.h>

// Where the product keeps its files: a per-user folder for what the user makes
// and an all-users folder for what the installation brings. Stateless free
// functions that query the platform anew on every call, callable from any thread
// (pack creation calls them from its worker).
namespace vlmr
{
// <per-user application data>/Velmora/Brimvale; not created.
juce::File user_data_dir();
// <all-users application data>/Velmora/Brimvale; not created.
juce::File common_data_dir();

// user_data_dir()/"Rendered Kicks" and user_data_dir()/"User Patches": created
// with their parents when missing. The path comes back even when the creation
// fails (say, a plain file of that name is in the way); writers see the failure
// when they open a file there.
juce::File rendered_kicks_dir();
juce::File user_patches_dir();

// Paths only: whether they exist is the caller's concern.
juce::File packs_dir();
juce::File factory_patches_dir();
juce::File init_patch_file();
juce::String init_patch_name();
juce::File manual_file(bool german);
} // namespace vlmr
