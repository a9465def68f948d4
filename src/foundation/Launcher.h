#pragma once

#include <juce_core/juce_core.h>

namespace vlmr
{

// Hands a file, a folder or a web address to the desktop, which opens it with the user's
// viewer, file browser or browser. The editor holds one and tests answer it with their own.
// Message thread.
class Launcher
{
public:
    virtual ~Launcher() = default;

    // `target` is an absolute path or a URL with a scheme. Returns an empty text when the
    // opener was started, else a text for the user's message line.
    virtual juce::String open(const juce::String& target) = 0;
};

} // namespace vlmr
