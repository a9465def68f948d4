#include "LockProbe.h"
#include "PlayingSession.h"
#include "foundation/AllocationCounter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace vlmr::test
{
namespace
{

TEST(LockProbe, CountsWaitsForAMutexAnotherThreadHoldsButNotFreeOnes)
{
    if (! ScopedLockProbe::is_available())
        GTEST_SKIP() << "a sanitizer intercepts the mutex calls itself";
    std::mutex free_mutex, held_mutex;
    std::atomic<bool> holding { false };
    std::thread holder([&] {
        const std::lock_guard<std::mutex> guard(held_mutex);
        holding = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    });
    while (! holding)
        std::this_thread::yield();

    ScopedLockProbe probe;
    free_mutex.lock();
    free_mutex.unlock();
    held_mutex.lock();
    held_mutex.unlock();
    std::this_thread::yield();
    const auto counts = probe.get_counts();
    holder.join();

    EXPECT_EQ(counts.acquisitions, 2u);
    EXPECT_EQ(counts.contended, 1u);
    EXPECT_EQ(counts.yields, 1u);
    ASSERT_EQ(counts.num_mutexes, 2u);
    EXPECT_EQ(counts.mutexes[0], static_cast<const void*>(&free_mutex));
    EXPECT_EQ(counts.mutexes[1], static_cast<const void*>(&held_mutex));
}

// What the audio thread did inside one kind of host call, summed over every block.
struct CallTally
{
    size_t allocations = 0, frees = 0;
    size_t acquisitions = 0, contended = 0, yields = 0, sleeps = 0;
    // The distinct mutexes acquired in these calls.
    std::vector<const void*> mutexes;
};

// Splits the audio thread's work into the host's automation delivery and processBlock, and
// tallies each; the session's own bookkeeping between blocks is left out. The counters are
// made on the audio thread at its first block; the results are read after it has ended.
class AudioThreadMeter
{
public:
    void on_phase(PlayingSession::Phase phase)
    {
        if (! allocations)
        {
            allocations.emplace();
            locks.emplace();
            // Room for every mutex the probe can tell apart: no allocation while measuring.
            automation.mutexes.reserve(ScopedLockProbe::max_mutexes);
            block.mutexes.reserve(ScopedLockProbe::max_mutexes);
        }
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

    CallTally automation, block;
    // Mutexes past the probe's list, whose addresses the checks could not see.
    size_t untracked = 0;

private:
    void mark()
    {
        at_allocations = allocations->get_count();
        at_frees = allocations->get_free_count();
        at_locks = locks->get_counts();
    }

    void add(CallTally& tally)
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
        untracked = now.untracked_mutexes;
    }

    std::optional<ScopedAllocationCounter> allocations;
    std::optional<ScopedLockProbe> locks;
    size_t at_allocations = 0, at_frees = 0;
    ScopedLockProbe::Counts at_locks;
};

// The framework keeps its note-state lock to itself; it is the first lock a render takes.
const void* find_note_state_lock(VoskModel& model)
{
    juce::MidiBuffer no_midi;
    ScopedLockProbe probe;
    model.get_synth()->render(model.output, no_midi, 16);
    const auto counts = probe.get_counts();
    return counts.num_mutexes > 0 ? counts.mutexes[0] : nullptr;
}

// The block road with fifteen voices under everything the message thread does to an instance
// while it plays, and host automation arriving on the audio thread before each block.
// processBlock: not a single allocation, free, wait for a lock, yield or sleep. Its only
// blocking locks are the framework synthesiser's voices and note-state locks, and every
// acquisition finds them free (the probe tries each one first): the message thread takes them
// only to build the voices and in prepare and reset, never while blocks run. The shared slots'
// spin flags are only tried on the audio side, which is no acquisition and never waits.
// The automation delivery (the VST3 wrapper's setValue and listener call): no allocation or
// free either; it takes the framework's per-parameter listener locks, which the message thread
// also takes while it changes the same parameter, so a wait there is possible by the
// framework's design and is only reported.
TEST(RealTimeSafety, TheAudioThreadNeverAllocatesFreesOrWaitsWhileTheInstanceIsEdited)
{
    PlayingSession session;
    const void* note_state_lock = ScopedLockProbe::is_available() ? find_note_state_lock(session.model()) : nullptr;
    const int renders_before = session.model().get_synth()->get_render_id();
    AudioThreadMeter meter;
    session.start_audio([&meter](PlayingSession::Phase phase) { meter.on_phase(phase); });

    const auto until = juce::Time::getMillisecondCounter() + 3000;
    while (juce::Time::getMillisecondCounter() < until || session.message_stats.restores < 12)
        session.message_step();
    session.stop_audio();

    const auto stats = session.get_audio_stats();
    const auto& done = session.message_stats;
    EXPECT_GT(stats.blocks, 1000);
    EXPECT_EQ(stats.max_active_voices, 15) << "a burst sounds on every voice";
    EXPECT_EQ(stats.non_finite_samples, 0);
    EXPECT_GE(done.restores, 12);
    EXPECT_GT(done.curve_edits, 5);
    EXPECT_GT(done.wave_loads, 5);
    EXPECT_GT(session.model().get_synth()->get_render_id(), renders_before + 10)
        << "kicks were re-rendered while playing";

    const auto& block = meter.block;
    EXPECT_EQ(block.allocations, 0u);
    EXPECT_EQ(block.frees, 0u);
    EXPECT_EQ(meter.automation.allocations, 0u);
    EXPECT_EQ(meter.automation.frees, 0u);
    testing::Test::RecordProperty("blocks", std::to_string(stats.blocks));
    testing::Test::RecordProperty("note_ons", std::to_string(stats.note_ons));
    testing::Test::RecordProperty("automation_lock_acquisitions", std::to_string(meter.automation.acquisitions));
    testing::Test::RecordProperty("automation_lock_waits", std::to_string(meter.automation.contended));
    if (! ScopedLockProbe::is_available())
        return;

    EXPECT_EQ(block.contended, 0u);
    EXPECT_EQ(block.yields, 0u);
    EXPECT_EQ(block.sleeps, 0u);
    EXPECT_GT(block.acquisitions, 0u);
    EXPECT_EQ(meter.untracked, 0u);
    const void* voices_lock = &session.model().get_synth()->get_voices_lock();
    for (const void* mutex : block.mutexes)
        EXPECT_TRUE(mutex == voices_lock || mutex == note_state_lock)
            << "processBlock took a lock other than the synthesiser's: " << mutex;
}

} // namespace
} // namespace vlmr::test
