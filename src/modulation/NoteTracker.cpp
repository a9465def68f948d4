/*
 * Turns a stream of MIDI messages into a list of held notes, MPE style, and reports every change
 * to a listener: note added, released, key state, pitchbend, pressure and timbre. process sorts
 * each message by kind. Per-channel state remembers the last received pitchbend, pressure and
 * timbre, so a new note can start from them. Notes sit in a fixed array in order of arrival, and a
 * removal shifts later notes down, so an index is valid only until the next change. Expression on
 * a member channel goes to one tracked note or to every note of that channel; on a master channel
 * it goes to the whole zone's notes.
 */
#include "modulation/NoteTracker.h"

#include <algorithm>

namespace vlmr
{

namespace note_tracker_cpp
{
// The MPE convention for a note-off whose velocity is unknown (note-on with velocity 0,
// controller resets, retriggers).
const juce::MPEValue default_off_velocity = juce::MPEValue::from7BitInt(64);
// Marks a channel whose low 7 bits have not arrived. Data bytes are clamped to 0..127, so a stored
// byte never equals this value.
constexpr juce::uint8 no_lsb_received = 0xff;

// A data byte of a malformed message may have its top bit set; the value scales assume 7 bits.
int data_byte(int value) noexcept
{
    // For example, 200 becomes 127 and a negative value becomes 0.
    return juce::jlimit(0, 127, value);
}

bool is_key_down(const juce::MPENote& note) noexcept
{
    // A note held only by the pedal (sustained) does not count as key down.
    return note.keyState == juce::MPENote::keyDown || note.keyState == juce::MPENote::keyDownAndSustained;
}
} // namespace note_tracker_cpp

NoteTracker::NoteTracker(Listener& listener_) noexcept : listener(listener_)
{
    // One lower zone with 15 member channels: channel 1 is its master and channels 2 to 16 are
    // members, with no upper zone.
    zone_layout.setLowerZone(15);
    // Each Dimension points at the MPENote member it writes, so the shared update code reaches the
    // field through note.*(dimension.value).
    pitchbend.value = &juce::MPENote::pitchbend;
    pressure.value = &juce::MPENote::pressure;
    timbre.value = &juce::MPENote::timbre;
    pitchbend.last_received.fill(juce::MPEValue::centreValue());
    // Pressure rests at its minimum, and bend and timbre at their centre. A note starts from these
    // until expression arrives.
    pressure.last_received.fill(juce::MPEValue::minValue());
    timbre.last_received.fill(juce::MPEValue::centreValue());
    pressure_lsb.fill(note_tracker_cpp::no_lsb_received);
    timbre_lsb.fill(note_tracker_cpp::no_lsb_received);
}

juce::MPENote NoteTracker::get_note(int index) const noexcept
{
    // An index outside 0..num_notes-1 yields a default MPENote instead of a stale slot.
    return index >= 0 && index < num_notes ? notes[static_cast<size_t>(index)] : juce::MPENote();
}

void NoteTracker::process(const juce::MidiMessage& message) noexcept
{
    using namespace note_tracker_cpp;
    // The layout sees every message first, so any zone change it takes from this message applies
    // before the message's own handling.
    zone_layout.processNextMidiEvent(message);
    const int channel = message.getChannel();
    // The per-channel arrays below are indexed by channel - 1, so only channels 1 to 16 go
    // further.
    if (channel < 1 || channel > 16)
        return;

    // isNoteOn(true) also matches velocity 0, which is then treated as a note-off.
    // isNoteOff(false) excludes those, so no message is handled twice.
    if (message.isNoteOn(true))
    {
        if (message.getVelocity() == 0)
            note_off(channel, message.getNoteNumber(), default_off_velocity);
        else
            note_on(channel, message.getNoteNumber(), juce::MPEValue::from7BitInt(data_byte(message.getVelocity())));
    }
    else if (message.isNoteOff(false))
        note_off(channel, message.getNoteNumber(), juce::MPEValue::from7BitInt(data_byte(message.getVelocity())));
    else if (message.isResetAllControllers() || message.isAllNotesOff())
        reset_all_controllers(channel);
    else if (message.isPitchWheel())
        pitchbend_changed(channel, juce::MPEValue::from14BitInt(juce::jlimit(0, 16383, message.getPitchWheelValue())));
    else if (message.isChannelPressure())
        pressure_changed(channel, juce::MPEValue::from7BitInt(data_byte(message.getChannelPressureValue())));
    else if (message.isController())
    {
        const int value = data_byte(message.getControllerValue());
        switch (message.getControllerNumber())
        {
            case 64:
                sustain_pedal(channel, message.isSustainPedalOn());
                break;
            case 66:
                sostenuto_pedal(channel, message.isSostenutoPedalOn());
                break;
            case 70:
                // Controllers 70 and 74 carry the high 7 bits of pressure and timbre. Controllers
                // 102 and 106 store the matching low bits per channel, ready for the next high
                // part.
                handle_msb(pressure, pressure_lsb, channel, value);
                break;
            case 74:
                handle_msb(timbre, timbre_lsb, channel, value);
                break;
            case 102:
                // Only stored, with nothing sent. The low part stays in place for every later high
                // part on this channel.
                pressure_lsb[static_cast<size_t>(channel - 1)] = static_cast<juce::uint8>(value);
                break;
            case 106:
                timbre_lsb[static_cast<size_t>(channel - 1)] = static_cast<juce::uint8>(value);
                break;
            default:
                break;
        }
    }
    else if (message.isAftertouch() && is_master_channel(channel))
        poly_aftertouch(channel, message.getNoteNumber(),
                        juce::MPEValue::from7BitInt(data_byte(message.getAfterTouchValue())));
}

void NoteTracker::handle_msb(Dimension& dimension, std::array<juce::uint8, 16>& lsb, int channel, int value) noexcept
{
    // Without a low part, the high part alone is a 7-bit value. Otherwise low + high * 128 gives
    // 14 bits: low 5 and high 64 give 5 + 8192 = 8197.
    const auto low = lsb[static_cast<size_t>(channel - 1)];
    update_dimension(channel, dimension,
                     low == note_tracker_cpp::no_lsb_received ? juce::MPEValue::from7BitInt(value)
                                                              : juce::MPEValue::from14BitInt(low + (value << 7)));
}

void NoteTracker::note_on(int channel, int note_number, juce::MPEValue velocity) noexcept
{
    // A note number of a malformed message would make a note no voice can ever end.
    if (! is_using_channel(channel) || note_number < 0 || note_number > 127)
        return;

    // The note starts from the channel's remembered expression (see initial_value). It starts
    // already sustained if the channel's sustain pedal is down.
    juce::MPENote note(channel, note_number, velocity, initial_value(channel, pitchbend),
                       initial_value(channel, pressure), initial_value(channel, timbre),
                       channel_sustained[static_cast<size_t>(channel - 1)] ? juce::MPENote::keyDownAndSustained
                                                                           : juce::MPENote::keyDown);
    // Computed before storing, so noteAdded already sees the total that includes the zone master's
    // bend.
    update_total_pitchbend(note);

    // A second note-on for a held note retriggers it.
    if (const int held = find(channel, note_number); held >= 0)
        release(held, note_tracker_cpp::default_off_velocity);

    jassert(num_notes < capacity);
    // Appended at the end to keep arrival order. find_tracked relies on this when it scans from
    // the end for the newest note.
    notes[static_cast<size_t>(num_notes++)] = note;
    // The retrigger above releases and removes the old note first, so the listener hears the
    // release before the new note.
    listener.noteAdded(note);
}

void NoteTracker::note_off(int channel, int note_number, juce::MPEValue velocity) noexcept
{
    if (num_notes == 0 || ! is_using_channel(channel))
        return;
    const int index = find(channel, note_number);
    if (index < 0)
        return;

    auto& note = notes[static_cast<size_t>(index)];
    // If the pedal holds the note, it becomes sustained and stays in the list. Otherwise it is
    // off.
    note.keyState = note.keyState == juce::MPENote::keyDownAndSustained ? juce::MPENote::sustained : juce::MPENote::off;
    note.noteOffVelocity = velocity;

    // The channel's expression starts afresh once no key is down on it.
    if (find_tracked(channel, juce::MPEInstrument::lastNotePlayedOnChannel) < 0)
    {
        // The key state was already changed above, so this note no longer counts as down in that
        // search.
        const auto slot = static_cast<size_t>(channel - 1);
        pressure.last_received[slot] = juce::MPEValue::minValue();
        pitchbend.last_received[slot] = juce::MPEValue::centreValue();
        timbre.last_received[slot] = juce::MPEValue::centreValue();
    }

    if (note.keyState == juce::MPENote::off)
    {
        // The listener gets the note before removal, while its slot still holds it.
        listener.noteReleased(note);
        remove(index);
    }
    else
        listener.noteKeyStateChanged(note);
}

void NoteTracker::pitchbend_changed(int channel, juce::MPEValue value) noexcept
{
    update_dimension(channel, pitchbend, value);
}

void NoteTracker::pressure_changed(int channel, juce::MPEValue value) noexcept
{
    update_dimension(channel, pressure, value);
}

void NoteTracker::timbre_changed(int channel, juce::MPEValue value) noexcept
{
    update_dimension(channel, timbre, value);
}

void NoteTracker::poly_aftertouch(int channel, int note_number, juce::MPEValue value) noexcept
{
    for (int i = num_notes; --i >= 0;)
    {
        auto& note = notes[static_cast<size_t>(i)];
        // Unchanged values send no notification. Every note matching channel and number is
        // updated.
        if (note.midiChannel == channel && note.initialNote == note_number && note.*(pressure.value) != value)
        {
            note.*(pressure.value) = value;
            notify_dimension_changed(note, pressure);
        }
    }
}

void NoteTracker::sustain_pedal(int channel, bool down) noexcept
{
    pedal(channel, down, false);
}

void NoteTracker::sostenuto_pedal(int channel, bool down) noexcept
{
    pedal(channel, down, true);
}

void NoteTracker::release_all() noexcept
{
    for (int i = num_notes; --i >= 0;)
    {
        auto& note = notes[static_cast<size_t>(i)];
        // Each note is reported released, newest first. The count is then cleared at once instead
        // of shifting each note out.
        note.keyState = juce::MPENote::off;
        note.noteOffVelocity = note_tracker_cpp::default_off_velocity;
        listener.noteReleased(note);
    }
    num_notes = 0;
}

// In MPE a reset is per zone and comes on the zone's master channel.
void NoteTracker::reset_all_controllers(int channel) noexcept
{
    if (! is_master_channel(channel))
        return;
    // Channel 1 is the lower zone's master, and any other master channel is taken as the upper
    // zone's.
    const auto zone = channel == 1 ? zone_layout.getLowerZone() : zone_layout.getUpperZone();
    // Walked from the end, so remove's shift moves only notes that have already been visited.
    for (int i = num_notes; --i >= 0;)
        if (zone.isUsing(notes[static_cast<size_t>(i)].midiChannel))
            release(i, note_tracker_cpp::default_off_velocity);
}

// In MPE the pedals are per zone and come on the zone's master channel.
void NoteTracker::pedal(int channel, bool down, bool sostenuto) noexcept
{
    if (! is_master_channel(channel))
        return;
    const auto zone = channel == 1 ? zone_layout.getLowerZone() : zone_layout.getUpperZone();

    for (int i = num_notes; --i >= 0;)
    {
        auto& note = notes[static_cast<size_t>(i)];
        if (! zone.isUsing(note.midiChannel))
            continue;
        // Pedal down turns keys that are down into keyDownAndSustained. Pedal up turns sustained
        // notes off and drops the sustain from keys still down. Sostenuto follows the same
        // transitions here.
        if (note.keyState == juce::MPENote::keyDown && down)
            note.keyState = juce::MPENote::keyDownAndSustained;
        else if (note.keyState == juce::MPENote::sustained && ! down)
            note.keyState = juce::MPENote::off;
        else if (note.keyState == juce::MPENote::keyDownAndSustained && ! down)
            note.keyState = juce::MPENote::keyDown;

        if (note.keyState == juce::MPENote::off)
        {
            listener.noteReleased(note);
            remove(i);
        }
        else
            listener.noteKeyStateChanged(note);
    }

    // Only the sustain pedal is remembered per channel, so later note-ons start sustained.
    // Sostenuto affects only notes already held.
    if (sostenuto)
        return;
    channel_sustained[static_cast<size_t>(channel - 1)] = down;
    const int first = zone.getFirstMemberChannel(), last = zone.getLastMemberChannel();
    // min and max cover zones numbered in either direction, since an upper zone's members count
    // downwards from channel 15.
    for (int member = std::min(first, last); member <= std::max(first, last); ++member)
        channel_sustained[static_cast<size_t>(member - 1)] = down;
}

void NoteTracker::update_dimension(int channel, Dimension& dimension, juce::MPEValue value) noexcept
{
    // Stored even when no notes are held, so the next note on this channel starts from it.
    dimension.last_received[static_cast<size_t>(channel - 1)] = value;
    if (num_notes == 0)
        return;

    if (is_member_channel(channel))
    {
        // allNotesOnChannel updates every note on the channel. The other modes pick a single
        // key-down note through find_tracked.
        if (dimension.tracking == juce::MPEInstrument::allNotesOnChannel)
        {
            for (int i = num_notes; --i >= 0;)
            {
                auto& note = notes[static_cast<size_t>(i)];
                if (note.midiChannel == channel)
                    update_dimension_for_note(note, dimension, value);
            }
        }
        else if (const int tracked = find_tracked(channel, dimension.tracking); tracked >= 0)
            update_dimension_for_note(notes[static_cast<size_t>(tracked)], dimension, value);
    }
    else if (is_master_channel(channel))
        update_dimension_master(channel == 1, dimension, value);
}

void NoteTracker::update_dimension_master(bool lower_zone, Dimension& dimension, juce::MPEValue value) noexcept
{
    const auto zone = lower_zone ? zone_layout.getLowerZone() : zone_layout.getUpperZone();
    // An inactive zone has no notes to update.
    if (! zone.isActive())
        return;

    for (int i = num_notes; --i >= 0;)
    {
        auto& note = notes[static_cast<size_t>(i)];
        if (! zone.isUsing(note.midiChannel))
            continue;
        if (&dimension == &pitchbend)
        {
            // The master bend adds to each note's own bend rather than replacing it.
            update_total_pitchbend(note);
            // Notified without a change check, because the total moves with the master bend even
            // when the note's own bend does not.
            listener.notePitchbendChanged(note);
        }
        else if (note.*(dimension.value) != value)
        {
            note.*(dimension.value) = value;
            notify_dimension_changed(note, dimension);
        }
    }
}

void NoteTracker::update_dimension_for_note(juce::MPENote& note, Dimension& dimension, juce::MPEValue value) noexcept
{
    // Equal values return early, so listeners hear only real changes.
    if (note.*(dimension.value) == value)
        return;
    note.*(dimension.value) = value;
    if (&dimension == &pitchbend)
        update_total_pitchbend(note);
    notify_dimension_changed(note, dimension);
}

void NoteTracker::notify_dimension_changed(const juce::MPENote& note, const Dimension& dimension) noexcept
{
    // The Dimension object's identity picks the listener method. Anything that is not pressure or
    // timbre is pitchbend.
    if (&dimension == &pressure)
        listener.notePressureChanged(note);
    else if (&dimension == &timbre)
        listener.noteTimbreChanged(note);
    else
        listener.notePitchbendChanged(note);
}

void NoteTracker::update_total_pitchbend(juce::MPENote& note) noexcept
{
    // Tries the lower zone first, then the upper zone. A note in neither keeps its old total.
    auto zone = zone_layout.getLowerZone();
    if (! zone.isActive() || ! zone.isUsing(note.midiChannel))
    {
        zone = zone_layout.getUpperZone();
        if (! zone.isActive() || ! zone.isUsing(note.midiChannel))
            return;
    }
    // Take a per-note range of 48 and a master range of 2. A note bend of +0.5 and a master bend
    // of -0.25 give 24 - 0.5 = 23.5 semitones. A note on the master channel itself has no own
    // part.
    const float own = zone.isUsingChannelAsMemberChannel(note.midiChannel)
                          ? note.pitchbend.asSignedFloat() * static_cast<float>(zone.perNotePitchbendRange)
                          : 0.0f;
    const float master = pitchbend.last_received[static_cast<size_t>(zone.getMasterChannel() - 1)].asSignedFloat() *
                         static_cast<float>(zone.masterPitchbendRange);
    note.totalPitchbendInSemitones = own + master;
}

juce::MPEValue NoteTracker::initial_value(int channel, const Dimension& dimension) const noexcept
{
    // A note that joins others held on its channel starts neutral instead of inheriting theirs.
    if (find_tracked(channel, juce::MPEInstrument::lastNotePlayedOnChannel) >= 0)
        return &dimension == &pressure ? juce::MPEValue::minValue() : juce::MPEValue::centreValue();
    return dimension.last_received[static_cast<size_t>(channel - 1)];
}

bool NoteTracker::is_member_channel(int channel) const noexcept
{
    return zone_layout.getLowerZone().isUsingChannelAsMemberChannel(channel) ||
           zone_layout.getUpperZone().isUsingChannelAsMemberChannel(channel);
}

bool NoteTracker::is_master_channel(int channel) const noexcept
{
    const auto lower = zone_layout.getLowerZone();
    const auto upper = zone_layout.getUpperZone();
    // A channel counts as master only for an active zone.
    return (lower.isActive() && channel == lower.getMasterChannel()) ||
           (upper.isActive() && channel == upper.getMasterChannel());
}

bool NoteTracker::is_using_channel(int channel) const noexcept
{
    return zone_layout.getLowerZone().isUsing(channel) || zone_layout.getUpperZone().isUsing(channel);
}

int NoteTracker::find(int channel, int note_number) const noexcept
{
    // Searches oldest first. Because note_on retriggers, each channel and note number pair occurs
    // at most once.
    for (int i = 0; i < num_notes; ++i)
    {
        const auto& note = notes[static_cast<size_t>(i)];
        if (note.midiChannel == channel && note.initialNote == note_number)
            return i;
    }
    return -1;
}

// The note of a channel that a tracked expression goes to: the newest, the lowest or the highest
// of those whose key is down.
int NoteTracker::find_tracked(int channel, TrackingMode mode) const noexcept
{
    int found = -1;
    for (int i = num_notes; --i >= 0;)
    {
        const auto& note = notes[static_cast<size_t>(i)];
        if (note.midiChannel != channel || ! note_tracker_cpp::is_key_down(note))
            continue;
        // Scanning from the newest, lastNotePlayedOnChannel returns at the first key-down note.
        if (mode == juce::MPEInstrument::lastNotePlayedOnChannel)
            return i;
        const auto& best = notes[static_cast<size_t>(found < 0 ? i : found)];
        // Strict comparisons, so on equal note numbers the newer note found first is kept.
        if (found < 0 || (mode == juce::MPEInstrument::lowestNoteOnChannel ? note.initialNote < best.initialNote
                                                                           : note.initialNote > best.initialNote))
            found = i;
    }
    return found;
}

void NoteTracker::release(int index, juce::MPEValue velocity) noexcept
{
    auto& note = notes[static_cast<size_t>(index)];
    note.keyState = juce::MPENote::off;
    note.noteOffVelocity = velocity;
    listener.noteReleased(note);
    remove(index);
}

void NoteTracker::remove(int index) noexcept
{
    auto* first = notes.data() + index;
    // Later notes shift down one place, keeping arrival order, so every index above this one now
    // points one lower.
    std::move(first + 1, notes.data() + num_notes, first);
    --num_notes;
}

} // namespace vlmr
