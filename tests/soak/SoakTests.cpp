#include "support/PlayingSession.h"

#include "foundation/ReleasePool.h"
#include "state/VlmrUndoManager.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>

namespace vlmr::test
{
namespace soak_tests_cpp
{

struct MemoryFigures
{
    size_t heap_in_use = 0; // bytes the allocator has handed out and not got back
    size_t resident = 0;    // bytes of the process in RAM
};

MemoryFigures measure_memory()
{
    MemoryFigures figures;
    const auto info = mallinfo2();
    figures.heap_in_use = info.uordblks + info.hblkhd;
    if (FILE* statm = std::fopen("/proc/self/statm", "r"))
    {
        unsigned long size = 0, resident_pages = 0;
        if (std::fscanf(statm, "%lu %lu", &size, &resident_pages) == 2)
            figures.resident = resident_pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
        std::fclose(statm);
    }
    return figures;
}

// What the instance holds depends on what it plays: the kick's length follows the parameters
// and the rate, and the wave parts hold their samples. So both measurements are taken in the
// same condition: the reference state restored at one rate, its kick rendered. What the
// instance holds for a while by design is let go next: the undo history (bounded, but it fills
// with every edit and restore) and the retired objects that wait for the release pool's next
// sweeps. A sounding voice still keeps the kick it started with, and a render may be under way,
// so the smallest of a few readings counts. What is left must not grow. The allocator gives its
// free pages back before the resident size is read, so that it shows what is in use rather than
// the allocator's caching.
MemoryFigures settle_and_measure(PlayingSession& session, const juce::MemoryBlock& reference_state)
{
    session.change_rate(48000.0);
    session.rig.processor->setStateInformation(reference_state.getData(), static_cast<int>(reference_state.getSize()));
    session.model().get_synth()->mark_dirty();
    session.model().get_synth()->update_kick();
    session.model().undo_manager->clearUndoHistory();
    const ReleasePool::Handle pool;
    MemoryFigures smallest { std::numeric_limits<size_t>::max(), std::numeric_limits<size_t>::max() };
    for (int reading = 0; reading < 5; ++reading)
    {
        pump_messages(100);
        for (int sweep = 0; sweep < 4; ++sweep)
            pool->timerCallback();
        malloc_trim(0);
        const auto figures = measure_memory();
        smallest.heap_in_use = std::min(smallest.heap_in_use, figures.heap_in_use);
        smallest.resident = std::min(smallest.resident, figures.resident);
    }
    return smallest;
}

// A sanitizer's allocator holds freed memory back in a quarantine and keeps its own books, so
// what the instance holds is judged in the plain build only.
constexpr bool judges_memory = BRIMVALE_SANITIZER_ALLOCATOR == 0;

int soak_seconds()
{
    const char* text = std::getenv("BRIMVALE_SOAK_SECONDS");
    const int seconds = text != nullptr ? std::atoi(text) : 0;
    return seconds > 0 ? seconds : 25;
}

double mebibytes(size_t bytes)
{
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// Minutes of playing: notes, host and editor automation, curve and wave edits, kick re-renders,
// state restores and sample-rate changes. The output stays finite throughout and the memory the
// instance holds at the end is what it held after warming up (judged in the plain build).
TEST(Soak, PlaysForMinutesWithoutGrowingOrLeavingFiniteOutput)
{
    const int seconds = soak_seconds();
    const juce::uint32 warm_up_ms = static_cast<juce::uint32>(juce::jlimit(3, 30, seconds / 5)) * 1000;
    const juce::uint32 rate_change_ms = static_cast<juce::uint32>(juce::jlimit(2, 30, seconds / 10)) * 1000;
    const double rates[] { 44100.0, 96000.0, 48000.0, 88200.0 };

    PlayingSession session;
    juce::MemoryBlock reference_state;
    session.rig.processor->getStateInformation(reference_state);
    session.start_audio();
    int rate_changes = 0;
    auto play_until = [&](juce::uint32 end) {
        auto next_rate_change = juce::Time::getMillisecondCounter() + rate_change_ms;
        while (juce::Time::getMillisecondCounter() < end)
        {
            session.message_step();
            if (juce::Time::getMillisecondCounter() >= next_rate_change)
            {
                session.change_rate(rates[rate_changes++ % 4]);
                next_rate_change = juce::Time::getMillisecondCounter() + rate_change_ms;
            }
        }
    };

    const auto started = juce::Time::getMillisecondCounter();
    play_until(started + warm_up_ms);
    const auto at_start = settle_and_measure(session, reference_state);
    play_until(started + static_cast<juce::uint32>(seconds) * 1000);
    const auto at_end = settle_and_measure(session, reference_state);
    session.stop_audio();

    const auto stats = session.get_audio_stats();
    const auto& done = session.message_stats;
    std::cout << "soak: " << seconds << " s, " << stats.blocks << " blocks, " << stats.samples << " samples, "
              << stats.note_ons << " note-ons, " << done.restores << " state restores, " << rate_changes
              << " rate changes, " << done.automations << " editor automations, " << done.curve_edits
              << " curve edits, " << done.wave_loads << " wave loads, " << done.forced_renders << " forced renders, "
              << stats.non_finite_samples << " non-finite samples\n"
              << "soak: heap in use " << mebibytes(at_start.heap_in_use) << " MiB after warm-up, "
              << mebibytes(at_end.heap_in_use) << " MiB at the end; resident " << mebibytes(at_start.resident)
              << " MiB, then " << mebibytes(at_end.resident) << " MiB" << std::endl;

    EXPECT_EQ(stats.non_finite_samples, 0);
    EXPECT_GT(stats.blocks, 1000);
    EXPECT_GT(done.restores, 0);
    EXPECT_GT(rate_changes, 0);
    if constexpr (judges_memory)
    {
        // Slack for allocator bookkeeping and the log file's buffers.
        constexpr size_t heap_slack = 2 * 1024 * 1024;
        EXPECT_LE(at_end.heap_in_use, at_start.heap_in_use + heap_slack);
        EXPECT_LE(at_end.resident, at_start.resident + 4 * heap_slack);
    }
}

} // namespace soak_tests_cpp
} // namespace vlmr::test
