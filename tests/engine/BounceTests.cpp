#include "InstanceRig.h"
#include "engine/HostStateTree.h"
#include "engine/VoskVoice.h"
#include "support/QuickRate.h"
#include "support/StereoBuffers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace vlmr::test
{
namespace bounce_tests_cpp
{

constexpr int note_length = 2048;

// A host automation step: the parameter's normalised value, set as the host sets it before a block.
struct Step
{
    const char* id;
    float value01;
};

// Kick-shaping parameters of every kind: a part's pitch, a curve level, a switch, a gain.
constexpr Step steps[] {
    { "wave_2_pitch", 0.8f }, { "crv_cutoff", 0.3f }, { "wave_1_mute", 1.0f },
    { "wave_2_gain", 0.3f },  { "crv_pitch", 0.2f },  { "wave_2_pitch", 0.35f },
};

void automate(InstanceRig& rig, const Step& step)
{
    rig.model().host_state->getParameter(step.id)->setValueNotifyingHost(step.value01);
}

VoskSynth& synth_of(InstanceRig& rig)
{
    return *rig.model().get_synth();
}

// One note from silence.
juce::AudioBuffer<float> play_note(InstanceRig& rig)
{
    rig.processor->reset();
    return rig.play(note_length, InstanceRig::note(0));
}

// Whether two notes' first note_length samples are the same to the bit.
bool same_note(const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    return same_samples(a, 0, b, 0, note_length);
}

// What a note plays after the step once the message thread has rendered it, as in real time.
std::vector<juce::AudioBuffer<float>> real_time_references()
{
    InstanceRig rig;
    std::vector<juce::AudioBuffer<float>> references;
    for (const auto& step : steps)
    {
        automate(rig, step);
        synth_of(rig).update_kick();
        references.push_back(play_note(rig));
    }
    return references;
}

// In a bounce a note starts right after its automation step, with no tick in between: it still
// plays the kick of the new values, the very samples that the message thread's render gives, and
// the kick is published, so the tick has nothing left to render.
TEST(Bounce, ANoteRightAfterAStepPlaysTheKickTheMessageThreadWouldRender)
{
    const auto references = real_time_references();
    InstanceRig rig;
    rig.processor->setNonRealtime(true);
    auto& synth = synth_of(rig);
    auto previous = play_note(rig);
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        automate(rig, steps[i]);
        const int renders_before = synth.get_render_id();
        const auto out = play_note(rig);
        EXPECT_TRUE(same_note(out, references[i])) << i;
        EXPECT_FALSE(same_note(out, previous)) << i << ": the step changes the kick";
        EXPECT_EQ(synth.get_render_id(), renders_before + 1) << i;
        synth.update_kick();
        EXPECT_EQ(synth.get_render_id(), renders_before + 1) << i << ": the published kick has these inputs";
        previous = out;
    }
}

// The mode follows the host at every block: in real time a note before the tick keeps the
// published kick, a non-real-time block renders for its note, and real time then goes on with
// the kick that block published.
TEST(Bounce, AHostThatSwitchesModeMidSongGetsEachModesBehaviour)
{
    InstanceRig rig;
    auto& synth = synth_of(rig);
    const auto first = play_note(rig);

    automate(rig, steps[0]);
    EXPECT_TRUE(same_note(play_note(rig), first)) << "real time: the tick has not come yet";

    rig.processor->setNonRealtime(true);
    const auto bounced = play_note(rig);
    EXPECT_FALSE(same_note(bounced, first));
    const auto published = synth.get_latest_kick();

    rig.processor->setNonRealtime(false);
    EXPECT_TRUE(same_note(play_note(rig), bounced)) << "real time adopts what the bounce published";
    automate(rig, steps[1]);
    EXPECT_TRUE(same_note(play_note(rig), bounced));
    EXPECT_EQ(synth.get_latest_kick(), published) << "a real-time block renders nothing";
    synth.update_kick();
    EXPECT_FALSE(same_note(play_note(rig), bounced));
}

// The host bounces on its own thread while the message thread's timer renders the changes the
// host's parameter notifications bring it: every note still plays exactly its step, the
// published kick only ever moves on to newer renders, and the bounce comes out the same each time.
TEST(Bounce, ABounceOnAHostThreadIsExactWhileTheMessageThreadRendersToo)
{
    const auto references = real_time_references();
    InstanceRig rig;
    rig.processor->setNonRealtime(true);
    auto& synth = synth_of(rig);
    constexpr int rounds = 3;
    const int notes = static_cast<int>(std::size(steps));
    std::vector<Step> start_values;
    for (const auto& step : steps)
        start_values.push_back({ step.id, rig.model().host_state->getParameter(step.id)->getValue() });

    std::vector<juce::AudioBuffer<float>> bounces;
    for (int round = 0; round < rounds; ++round)
    {
        for (const auto& step : start_values)
            automate(rig, step);
        rig.processor->reset();
        std::atomic<bool> done { false };
        juce::AudioBuffer<float> bounce;
        std::thread host([&] {
            juce::MidiBuffer song;
            for (int i = 0; i < notes; ++i)
                song.addEvents(InstanceRig::note(i * note_length), 0, -1, 0);
            bounce.setSize(2, notes * note_length);
            for (int i = 0; i < notes; ++i)
            {
                automate(rig, steps[static_cast<size_t>(i)]);
                juce::MidiBuffer block_song;
                block_song.addEvents(song, i * note_length, note_length, -i * note_length);
                const auto out = rig.play(note_length, block_song);
                for (int channel = 0; channel < 2; ++channel)
                    bounce.copyFrom(channel, i * note_length, out, channel, 0, note_length);
            }
            done = true;
        });
        int last_seen = synth.get_render_id();
        while (! done)
        {
            pump_messages(1);
            const int now = synth.get_render_id();
            EXPECT_GE(now, last_seen) << "the published kick never goes back to an older render";
            last_seen = now;
        }
        host.join();
        // The choke of the note before fades out within 50 samples.
        for (int i = 0; i < notes; ++i)
            EXPECT_TRUE(
                same_samples(bounce, i * note_length + 50, references[static_cast<size_t>(i)], 50, note_length - 50))
                << "round " << round << ", note " << i;
        bounces.push_back(bounce);
    }
    for (int round = 1; round < rounds; ++round)
        EXPECT_TRUE(same_samples(bounces[0], 0, bounces[static_cast<size_t>(round)], 0, notes * note_length)) << round;
}

// Bounces automated notes on a host thread, each note after a step of BODY's pitch, while the
// message thread runs `meanwhile` over and over; returns the kick published after each note.
std::vector<std::weak_ptr<const RenderedKick>> bounce_automated_notes(InstanceRig& rig, int notes,
                                                                      const std::function<void()>& meanwhile)
{
    std::vector<std::weak_ptr<const RenderedKick>> kicks;
    std::atomic<bool> done { false };
    std::thread host([&] {
        for (int i = 0; i < notes; ++i)
        {
            automate(rig, { "wave_2_pitch", 0.3f + 0.4f * static_cast<float>(i) / static_cast<float>(notes) });
            rig.play(InstanceRig::block_size, InstanceRig::note(0));
            kicks.push_back(synth_of(rig).get_latest_kick());
        }
        done = true;
    });
    while (meanwhile != nullptr && ! done)
        meanwhile();
    host.join();
    return kicks;
}

long count_alive(const std::vector<std::weak_ptr<const RenderedKick>>& kicks)
{
    return std::count_if(kicks.begin(), kicks.end(), [](const auto& kick) { return ! kick.expired(); });
}

constexpr int automated_notes = 300;

// A host that exports on its own thread may keep its message thread waiting until the export ends,
// and with it the release pool's sweep. The processing thread frees the kicks it rendered for
// earlier notes itself, or every automated note would keep its kick to the end.
TEST(Bounce, ABounceWhileTheMessageThreadWaitsKeepsOnlyTheKicksItStillPlays)
{
    InstanceRig rig(quick_rate);
    rig.processor->setNonRealtime(true);
    const int renders_before = synth_of(rig).get_render_id();
    const auto kicks = bounce_automated_notes(rig, automated_notes, nullptr);

    EXPECT_EQ(synth_of(rig).get_render_id(), renders_before + automated_notes) << "every note rendered its kick";
    // The last note's kick, and the one before, which the choked voice still holds.
    EXPECT_EQ(count_alive(kicks), 2);
    EXPECT_FALSE(kicks.back().expired());
}

// The same bounce while the message thread renders, sweeps the pool and holds the newest kick as
// the editor does: the processing thread frees only what nobody else holds any more.
TEST(Bounce, ABounceFreesItsKicksBesideAnEditorThatHoldsThemAndThePoolsSweep)
{
    InstanceRig rig(quick_rate);
    rig.processor->setNonRealtime(true);
    const ReleasePool::Handle pool;
    std::shared_ptr<const RenderedKick> shown;
    double level = 0.0;
    const auto kicks = bounce_automated_notes(rig, automated_notes, [&] {
        shown = synth_of(rig).get_latest_kick();
        for (const float x : *shown->samples)
            level = juce::jmax(level, static_cast<double>(std::abs(x)));
        pool->timerCallback();
        pump_messages(1);
    });
    shown = nullptr;
    pool->timerCallback();

    EXPECT_GT(level, 0.0) << "the editor read the kicks";
    EXPECT_LE(count_alive(kicks), 2);
    EXPECT_FALSE(kicks.back().expired());
}

} // namespace bounce_tests_cpp
} // namespace vlmr::test
