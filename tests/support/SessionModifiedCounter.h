#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace vlmr::test
{

// A host's ear for "the session is modified": the framework's VST3 wrapper turns the plug-in's
// non-parameter state notices into the host's "set dirty", and the framework's VST3 host hands
// that on to its listeners as the same notice.
struct SessionModifiedCounter : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.nonParameterStateChanged)
            ++modified;
    }

    std::atomic<int> modified { 0 };
};

} // namespace vlmr::test
