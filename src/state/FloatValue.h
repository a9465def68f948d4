#pragma once

#include "foundation/Signal.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>
#include <functional>

namespace vlmr
{

// One editable value seen as a real value in a range and as its normalised form in 0..1,
// with text conversion, change gestures and two change signals.
// Threads: get_value, get_value01 and get_default_value01 are called on the audio thread
// and on the message thread; the conversion cache is one 64-bit atomic that either thread
// may rewrite. Setters, gestures and both signals belong to the message thread.
class FloatValue
{
public:
    FloatValue();
    virtual ~FloatValue() = default;

    virtual float get_value01() const;
    virtual float get_value() const = 0;
    virtual float get_default_value01() const = 0;
    virtual void set_value01(float x) = 0;
    virtual void begin_gesture() = 0;
    virtual void end_gesture() = 0;
    virtual void set_value01_undoable(float x) = 0;
    virtual const juce::NormalisableRange<float>& get_range() const = 0;

    // n > 0 gives exactly n decimals, n <= 0 the general format (six significant digits).
    void set_text_decimals(int decimals);

    std::function<juce::String(float)> value_to_text;
    std::function<float(const juce::String&)> text_to_value;
    Signal<float> _on_value01_changed { "FloatValue::_on_value01_changed" };
    Signal<bool> _on_gesture_changed { "FloatValue::_on_gesture_changed" };
    juce::String undo_name;
    juce::String id;
    juce::String key;

private:
    // The last real value converted and its normalised form, packed so that a reader
    // never pairs one caller's real value with another caller's normalised value.
    mutable std::atomic<std::uint64_t> cache;
    static_assert(std::atomic<std::uint64_t>::is_always_lock_free);

    JUCE_DECLARE_NON_COPYABLE(FloatValue)
};

} // namespace vlmr
