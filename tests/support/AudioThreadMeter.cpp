/*
 * Measures what a playing session's audio thread does. Phase callbacks split each block into the
 * host's automation delivery and processBlock. At each phase the meter snapshots the allocation
 * and lock counters, and adds the difference to the matching tally. On the first phase it creates
 * those counters on the calling thread, because the lock probe counts only its own thread. The
 * addresses of the synthesiser's two locks are found beforehand, so that expect_real_time_safe can
 * check that they are the only mutexes processBlock took.
 */
#include "support/AudioThreadMeter.h"

#include <gtest/gtest.h>

#include <string>

namespace vlmr::test
{
namespace audio_thread_meter_cpp
{
// The framework keeps its note-state lock to itself; it is the first lock a render takes.
const void* find_note_state_lock(VoskModel& model)
{
    // Renders 16 samples with no MIDI under a fresh probe. The first mutex recorded is taken as
    // the note-state lock, or nullptr if the render took none.
    juce::MidiBuffer no_midi;
    ScopedLockProbe probe;
    model.get_synth()->render(model.output, no_midi, 16);
    const auto counts = probe.get_counts();
    return counts.num_mutexes > 0 ? counts.mutexes[0] : nullptr;
}
} // namespace audio_thread_meter_cpp

// Runs on the message thread, where the render used to find the note-state lock is allowed.
AudioThreadMeter::AudioThreadMeter(VoskModel& model)
    : voices_lock(&model.get_synth()->get_voices_lock()),
      note_state_lock(audio_thread_meter_cpp::find_note_state_lock(model))
{}

AudioThreadMeter::~AudioThreadMeter() = default;

// The first call creates the counters, whichever phase it is. The span from after_block to the
// next before_automation is marked nowhere, so it is counted in neither tally.
void AudioThreadMeter::on_phase(PlayingSession::Phase phase)
{
    if (! allocations)
        start_counting();
    switch (phase)
    {
        case PlayingSession::Phase::before_automation:
            mark();
            break;
        case PlayingSession::Phase::before_block:
            add(automation);
            mark();
            break;
        case PlayingSession::Phase::after_block:
            add(block);
            break;
    }
}

void AudioThreadMeter::start_counting()
{
    // Constructing the probe resets this thread's counts and starts probing.
    allocations.emplace();
    locks.emplace();
    // Room for every mutex the probe can tell apart: no allocation while measuring.
    automation.mutexes.reserve(ScopedLockProbe::max_mutexes);
    block.mutexes.reserve(ScopedLockProbe::max_mutexes);
}

void AudioThreadMeter::mark()
{
    at_allocations = allocations->get_count();
    at_frees = allocations->get_free_count();
    at_locks = locks->get_counts();
}

// The counters are cumulative, so only the differences since mark are added.
void AudioThreadMeter::add(CallTally& tally)
{
    const auto now = locks->get_counts();
    tally.allocations += allocations->get_count() - at_allocations;
    tally.frees += allocations->get_free_count() - at_frees;
    tally.acquisitions += now.acquisitions - at_locks.acquisitions;
    tally.contended += now.contended - at_locks.contended;
    tally.yields += now.yields - at_locks.yields;
    tally.sleeps += now.sleeps - at_locks.sleeps;
    // A mutex first seen in this call is new in the probe's list.
    for (size_t i = at_locks.num_mutexes; i < now.num_mutexes; ++i)
        if (tally.mutexes.size() < tally.mutexes.capacity())
            tally.mutexes.push_back(now.mutexes[i]);
    // Assigned rather than summed because the probe's count is already a running total.
    untracked = now.untracked_mutexes;
}

void AudioThreadMeter::expect_real_time_safe() const
{
    EXPECT_EQ(block.allocations, 0u);
    EXPECT_EQ(block.frees, 0u);
    EXPECT_EQ(automation.allocations, 0u);
    EXPECT_EQ(automation.frees, 0u);
    // Automation lock use is only reported as test properties, because waits there are possible.
    testing::Test::RecordProperty("automation_lock_acquisitions", std::to_string(automation.acquisitions));
    testing::Test::RecordProperty("automation_lock_waits", std::to_string(automation.contended));
    EXPECT_EQ(block.contended, 0u);
    EXPECT_EQ(block.yields, 0u);
    EXPECT_EQ(block.sleeps, 0u);
    // At least one acquisition shows the probe really saw the render take the synthesiser's locks.
    EXPECT_GT(block.acquisitions, 0u);
    EXPECT_EQ(untracked, 0u);
    for (const void* mutex : block.mutexes)
        EXPECT_TRUE(mutex == voices_lock || mutex == note_state_lock)
            << "processBlock took a lock other than the synthesiser's: " << mutex;
}

} // namespace vlmr::test
