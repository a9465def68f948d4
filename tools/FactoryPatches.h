#pragma once

#include <juce_core/juce_core.h>

// The factory content that ships with the product, made from the product's own code so that
// it always loads into the version it was built with.
namespace vlmr::factory
{

// Builds one instance with default parameters, the mod strip's MAIN_ADSR and curve sources with
// their routings and the three synthesised layers, and saves it as "INIT" into the folder
// through the plug-in's own patch writer. The samples pass through `work_folder`. Runs on the
// message thread; true when the file was written.
bool write_init_patch(const juce::File& patch_folder, const juce::File& work_folder);

// Writes the factory sample folders ("Samples"/<folder>/<name>.wav) and the factory patches
// ("Factory Patches"/INIT and "Factory Patches"/<folder>/<name>) into `root`, which mirrors the
// all-users data folder, replacing what an earlier run left there. Message thread; true when
// every file was written.
bool write_factory_content(const juce::File& root, const juce::File& work_folder);

} // namespace vlmr::factory
