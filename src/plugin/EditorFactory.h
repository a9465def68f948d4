#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace vlmr
{

class VoskProcessor;

// The editor the plug-in shows for one processor; the processor calls it on the message
// thread whenever the host opens an editor.
juce::AudioProcessorEditor* create_editor(VoskProcessor& processor);

} // namespace vlmr
