#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace vlmr
{

class VoskProcessor;

// Makes the product editor for a processor. The plug-in target hands one to the processor,
// so the engine never names the editor's classes; without one the processor shows the host's
// generic parameter editor. Called on the message thread.
using EditorFactory = std::function<juce::AudioProcessorEditor*(VoskProcessor&)>;

} // namespace vlmr
