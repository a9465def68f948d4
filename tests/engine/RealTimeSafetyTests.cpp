#include "support/AudioThreadMeter.h"
#include "support/LockProbe.h"
#include "support/PlayingSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace vlmr::test
{
namespace real_time_safety_tests_cpp
{

TEST(LockProbe, CountsWaitsForAMutexAnotherThreadHoldsButNotFreeOnes)
{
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

// The probe must reach locks taken inside shared libraries too, which bind to the C library's entry
// point by name at load time: the C++ library's lock around an atomic shared_ptr access is one.
TEST(LockProbe, SeesALockTakenInsideTheSharedCppLibrary)
{
    const auto shared = std::make_shared<int>(1);
    ScopedLockProbe probe;
    const auto copy = std::atomic_load(&shared);
    const auto counts = probe.get_counts();

    EXPECT_EQ(*copy, 1);
    EXPECT_EQ(counts.acquisitions, 1u);
}

// The block road with fifteen voices under everything the message thread does to an instance
// while it plays, and host automation arriving on the audio thread before each block; the meter
// says what the audio thread may do.
TEST(RealTimeSafety, TheAudioThreadNeverAllocatesFreesOrWaitsWhileTheInstanceIsEdited)
{
    PlayingSession session;
    AudioThreadMeter meter(session.model());
    const int renders_before = session.model().get_synth()->get_render_id();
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

    testing::Test::RecordProperty("blocks", std::to_string(stats.blocks));
    testing::Test::RecordProperty("note_ons", std::to_string(stats.note_ons));
    meter.expect_real_time_safe();
}

} // namespace real_time_safety_tests_cpp
} // namespace vlmr::test
