#pragma once

#include <juce_core/juce_core.h>

namespace vlmr
{
// One octave from C; sharps everywhere but "Bb", as musicians read them on the display.
inline const juce::StringArray NoteNames { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "Bb", "B" };

// The name of a MIDI note's pitch class; notes below 0 wrap like those above.
inline juce::String note_name(int midi_note)
{
    return NoteNames[((midi_note % 12) + 12) % 12];
}
} // namespace vlmr
