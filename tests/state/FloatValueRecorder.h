#pragma once

#include "foundation/Receiver.h"
#include "state/FloatValue.h"

#include <juce_events/juce_events.h>

#include <vector>

namespace vlmr::test
{

// Connects to both signals of one FloatValue and keeps what they carried, and how
// many calls arrived off the message thread.
struct FloatValueRecorder : Receiver
{
    explicit FloatValueRecorder(FloatValue& value)
    {
        value._on_value01_changed.connect(*this, [this](float v) {
            note_thread();
            values.push_back(v);
        });
        value._on_gesture_changed.connect(*this, [this](bool starting) {
            note_thread();
            gestures.push_back(starting);
        });
    }

    void note_thread()
    {
        if (! juce::MessageManager::existsAndIsCurrentThread())
            ++calls_off_message_thread;
    }

    std::vector<float> values;
    std::vector<bool> gestures;
    int calls_off_message_thread = 0;
};

} // namespace vlmr::test
