#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace vlmr
{

// The synthesiser's MPE note bookkeeping: MIDI in, note events out to a listener, by the rules of
// the framework's MPE instrument (zones set by MPE configuration messages, per-channel and
// master-channel expression, sustain and sostenuto pedals, retriggered notes, velocity-0
// note-offs) but with the held notes in fixed storage. The framework's instrument keeps them in a
// list that grows and shrinks as notes come and go, which allocates and frees on the audio thread.
// A channel holds a note number once at most, so 16 x 128 places are enough for any MIDI stream.
// Threads: process and the note operations run on the audio thread under the synthesiser's
// note-state lock; release_all runs there or on the prepare/reset thread under the same lock.
class NoteTracker
{
public:
    using TrackingMode = juce::MPEInstrument::TrackingMode;
    using Listener = juce::MPEInstrument::Listener;

    static constexpr int capacity = 16 * 128;

    // Starts with one lower zone of 15 member channels, as the framework's synthesiser does.
    explicit NoteTracker(Listener& listener) noexcept;

    void set_pressure_tracking_mode(TrackingMode mode) noexcept { pressure.tracking = mode; }
    void set_pitchbend_tracking_mode(TrackingMode mode) noexcept { pitchbend.tracking = mode; }
    void set_timbre_tracking_mode(TrackingMode mode) noexcept { timbre.tracking = mode; }
    juce::MPEZoneLayout get_zone_layout() const noexcept { return zone_layout; }

    void process(const juce::MidiMessage& message) noexcept;

    void note_on(int channel, int note, juce::MPEValue velocity) noexcept;
    void note_off(int channel, int note, juce::MPEValue velocity) noexcept;
    void pitchbend_changed(int channel, juce::MPEValue value) noexcept;
    void pressure_changed(int channel, juce::MPEValue value) noexcept;
    void timbre_changed(int channel, juce::MPEValue value) noexcept;
    void poly_aftertouch(int channel, int note, juce::MPEValue value) noexcept;
    void sustain_pedal(int channel, bool down) noexcept;
    void sostenuto_pedal(int channel, bool down) noexcept;
    // Every held note is released, newest first.
    void release_all() noexcept;

    int get_num_notes() const noexcept { return num_notes; }
    // In order of arrival; an invalid note out of range.
    juce::MPENote get_note(int index) const noexcept;

private:
    // One expression dimension: how notes follow it and the last value each channel sent.
    struct Dimension
    {
        TrackingMode tracking = juce::MPEInstrument::lastNotePlayedOnChannel;
        std::array<juce::MPEValue, 16> last_received {};
        juce::MPEValue juce::MPENote::*value = nullptr;
    };

    bool is_member_channel(int channel) const noexcept;
    bool is_master_channel(int channel) const noexcept;
    bool is_using_channel(int channel) const noexcept;

    void reset_all_controllers(int channel) noexcept;
    void pedal(int channel, bool down, bool sostenuto) noexcept;
    void handle_msb(Dimension& dimension, std::array<juce::uint8, 16>& lsb, int channel, int value) noexcept;
    void update_dimension(int channel, Dimension& dimension, juce::MPEValue value) noexcept;
    void update_dimension_master(bool lower_zone, Dimension& dimension, juce::MPEValue value) noexcept;
    void update_dimension_for_note(juce::MPENote& note, Dimension& dimension, juce::MPEValue value) noexcept;
    void notify_dimension_changed(const juce::MPENote& note, const Dimension& dimension) noexcept;
    void update_total_pitchbend(juce::MPENote& note) noexcept;
    juce::MPEValue initial_value(int channel, const Dimension& dimension) const noexcept;

    int find(int channel, int note) const noexcept;
    int find_tracked(int channel, TrackingMode mode) const noexcept;
    // Closes the gap, keeping the order of arrival.
    void remove(int index) noexcept;
    void release(int index, juce::MPEValue velocity) noexcept;

    Listener& listener;
    juce::MPEZoneLayout zone_layout;
    Dimension pitchbend, pressure, timbre;
    std::array<juce::uint8, 16> pressure_lsb {}, timbre_lsb {};
    std::array<bool, 16> channel_sustained {};
    std::array<juce::MPENote, capacity> notes {};
    int num_notes = 0;
};

} // namespace vlmr
