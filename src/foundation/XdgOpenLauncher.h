#pragma once

#include "foundation/Launcher.h"

namespace vlmr
{

// Opens targets with the desktop's `xdg-open`, started from the PATH as a program with the
// target as its one argument: no shell ever parses the path, so blanks, quotes or `$(...)` in a
// folder or patch name stay part of the name, and an executable file is opened, never run.
// The opener is detached from the host (a second fork, reaped at once), so a viewer that
// stays open leaves neither a zombie nor a waiting thread behind.
class XdgOpenLauncher : public Launcher
{
public:
    juce::String open(const juce::String& target) override;

    // The executable regular file `xdg-open` in the first PATH folder that holds one; empty
    // when none does.
    static juce::String find_xdg_open();
};

} // namespace vlmr
