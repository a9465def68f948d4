#pragma once

#include <juce_core/juce_core.h>

namespace vlmr
{

// The fundamental of a stretch of the kick, found from its zero crossings.
struct PitchEstimate
{
    double hz = 0.0;
    double reference_hz = 440.0;
    double note = 0.0; // MIDI note number, at most 128
    bool valid = false;

    juce::String note_name() const; // "?" when not valid
    juce::String hz_text() const;   // whole Hz, truncated; "???" when not valid
};

// Looks only at crossings between start and start + length seconds; a
// frequency outside 20..5000 Hz counts as not found.
PitchEstimate estimate_pitch(const juce::Array<float>& samples, double rate, double start_seconds,
                             double length_seconds);

} // namespace vlmr
