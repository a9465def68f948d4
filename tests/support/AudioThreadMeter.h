#pragma once

#include "foundation/AllocationCounter.h"
#include "support/LockProbe.h"
#include "support/PlayingSession.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace vlmr::test
{
// What the audio thread did inside one kind of host call, summed over every block.
struct CallTally
{
    size_t allocations = 0, frees = 0;
    size_t acquisitions = 0, contended = 0, yields = 0, sleeps = 0;
    // The distinct mutexes acquired in these calls.
    std::vector<const void*> mutexes;
};

// Splits a playing session's audio thread into the host's automation delivery and processBlock,
// tallies each, and judges them as a host's audio thread needs them; the session's own
// bookkeeping between blocks is left out. Made on the message thread before the audio thread
// starts (it learns the synthesiser's locks there); the counters are made on the audio thread at
// its first block, and the results are read after that thread has ended.
class AudioThreadMeter
{
public:
    explicit AudioThreadMeter(VoskModel& model);
    ~AudioThreadMeter();

    AudioThreadMeter(const AudioThreadMeter&) = delete;
    AudioThreadMeter& operator=(const AudioThreadMeter&) = delete;

    // The session's block hook.
    void on_phase(PlayingSession::Phase phase);

    // processBlock: not a single allocation, free, wait for a lock, yield or sleep. Its only
    // blocking locks are the framework synthesiser's voices and note-state locks, and every
    // acquisition finds them free (the probe tries each one first): the message thread takes
    // them only to build the voices and in prepare and reset, never while blocks run. The shared
    // slots' spin flags are only tried on the audio side, which is no acquisition and never waits.
    // The automation delivery (the VST3 wrapper's setValue and listener call): no allocation or
    // free either; it takes the framework's per-parameter listener locks, which the message
    // thread also takes while it changes the same parameter, so a wait there is possible by the
    // framework's design and is only reported.
    void expect_real_time_safe() const;

    CallTally automation, block;
    // Mutexes past the probe's list, whose addresses the checks could not see.
    size_t untracked = 0;

private:
    void start_counting();
    void mark();
    void add(CallTally& tally);

    const void* voices_lock;
    const void* note_state_lock;
    std::optional<ScopedAllocationCounter> allocations;
    std::optional<ScopedLockProbe> locks;
    size_t at_allocations = 0, at_frees = 0;
    ScopedLockProbe::Counts at_locks;
};

} // namespace vlmr::test
