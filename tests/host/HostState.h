#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace vlmr::test
{

// Edits the plug-in's own state inside a state the host saved. The plug-in's blob (magic, length,
// text, zero byte) is followed by the framework's private data, which stays as it was.
juce::MemoryBlock edit_plugin_state(const juce::MemoryBlock& host_state,
                                    const std::function<void(juce::XmlElement&)>& edit);

} // namespace vlmr::test
