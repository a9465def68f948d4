/*
 * Drives the kick synth through KickSynthRig at 48 kHz and checks several behaviours. These cover
 * how a block is cut at MIDI events, how often modulation values are read, how voices choke, ramp
 * their gain and stop, and that rendering allocates nothing. Each test plays blocks with timed
 * MIDI events, then reads the output buffer, the voice states and the counters of fake sources.
 * The keeper source's presence decides whether a voice sounds past its first block.
 */
#include "KickSynthRig.h"
#include "foundation/AllocationCounter.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace vlmr::test
{
namespace synth_tests_cpp
{

using Event = KickSynthRig::Event;

class SynthTest : public testing::Test
{
protected:
    // Each test starts at 48 kHz. TheSameRateAgainChangesNothing depends on that being the current
    // rate.
    void SetUp() override { rig.synth->set_sample_rate(48000.0); }

    KickSynthRig rig;
};

TEST_F(SynthTest, EveryStretchBetweenMidiEventsReachesEverySourceAndAdvancesTheCounter)
{
    // A counting source added to the provider sees every global and per-voice callback.
    auto counter = std::make_shared<FakeSource>("counter", *rig.synth);
    rig.mod.provider->add(counter);
    rig.use_constant_kick(10000);

    // A note at sample 100 of 256 splits the block into 0–100 and 100–256: two block ends that
    // together cover 256 samples.
    rig.play(256, { { 100, KickSynthRig::note_on(60) } });
    EXPECT_EQ(counter->block_ends.load(), 2) << "the stretch before the note and the rest of the block";
    EXPECT_EQ(counter->block_samples.load(), 256);
    EXPECT_EQ(counter->note_starts.load(), 1);
    EXPECT_EQ(counter->voice_block_samples.load(), 10 + 156) << "a 10-sample priming block, then the voice's part";
    EXPECT_EQ(counter->voice_block_ends.load(), 2);

    rig.play(256);
    EXPECT_EQ(counter->block_ends.load(), 3);
    EXPECT_EQ(counter->voice_block_samples.load(), 10 + 156 + 256);
    // The provider's sample count is the 256 + 256 samples played so far.
    EXPECT_EQ(rig.mod.provider->get_sample_count(), 512);
}

TEST_F(SynthTest, StretchesShorterThan32SamplesAreNotSplitOff)
{
    auto counter = std::make_shared<FakeSource>("counter", *rig.synth);
    rig.mod.provider->add(counter);
    // The stretch 0–1 is split off, but sample 20 lies within 32 of sample 1, so 1–256 stays one
    // stretch and there are two block ends.
    rig.play(256, { { 1, KickSynthRig::note_on(60) }, { 20, KickSynthRig::note_on(62) } });
    // The first stretch may be as short as one sample; the next one waits for 32.
    EXPECT_EQ(counter->block_ends.load(), 2);
    EXPECT_EQ(counter->block_samples.load(), 256);
}

TEST_F(SynthTest, ParameterModulationIsRefreshedEvery512SamplesGloballyAndPerVoice)
{
    auto source = rig.mod.add_source(0.5f);
    rig.mod.add_routing(source->get_object_id(), "master_gain", 0.5);
    rig.use_constant_kick(100000);

    // Ten 256-sample blocks are 2560 samples. Reads come at the first block, then once per 512
    // samples, for 5 in all.
    rig.play(256 * 10);
    // The first block refreshes at once, then every 512 samples of the sub-block stream.
    EXPECT_EQ(source->value_reads.load(), 5);

    // With 100-sample sub-blocks the refresh comes at the first block that reaches 512.
    rig.play(100 * 13, {}, 100);
    EXPECT_EQ(source->value_reads.load(), 5 + 2);

    const int reads_before_note = source->voice_value_reads.load();
    rig.play(256 * 4, { { 0, KickSynthRig::note_on(60) } });
    // Two at note start, then the voice's first block and every 512 of its samples.
    EXPECT_EQ(source->voice_value_reads.load() - reads_before_note, 2 + 2);
}

TEST_F(SynthTest, VoicesRenderUnderTheVoicesLock)
{
    auto counter = std::make_shared<FakeSource>("counter", *rig.synth);
    rig.mod.provider->add(counter);
    rig.use_constant_kick(100000);
    rig.play(256, { { 0, KickSynthRig::note_on(60) } });
    const long voice_samples = counter->voice_block_samples.load();

    // Holding the voices lock from the test thread lets the global part of the block run while the
    // voice's render waits.
    rig.synth->get_voices_lock().enter();
    std::thread audio([&] { rig.play(256); });
    // Global samples reaching 512 proves the audio thread is inside the second block before the
    // voice count is checked.
    ASSERT_TRUE(pump_until([&] { return counter->block_samples.load() == 512; }));
    pump_messages(20);
    EXPECT_EQ(counter->voice_block_samples.load(), voice_samples) << "the voice waits for the lock";
    rig.synth->get_voices_lock().exit();
    audio.join();
    EXPECT_EQ(counter->voice_block_samples.load(), voice_samples + 256);
}

TEST_F(SynthTest, ANewNoteChokesTheSoundingVoiceOver50Samples)
{
    rig.use_constant_kick(20000);
    // The first voice, choked at sample 1000, fades by 0.02 per sample: factor 1 − 0.02·j, so j =
    // 25 gives 0.5 and j = 50 gives 0.
    const auto out = rig.play(1200, { { 0, KickSynthRig::note_on(60) }, { 1000, KickSynthRig::note_on(62) } });

    // The second voice adds 1.0; the first is scaled by its fade.
    const struct
    {
        int sample;
        float factor;
    } table[] { { 0, 1.0f },   { 1, 0.98f }, { 2, 0.96f }, { 10, 0.8f }, { 25, 0.5f },
                { 49, 0.02f }, { 50, 0.0f }, { 51, 0.0f }, { 199, 0.0f } };
    for (const auto& row : table)
        EXPECT_NEAR(out[static_cast<size_t>(1000 + row.sample)], 1.0f + row.factor, 2.0e-6f) << row.sample;
    // Just before the second note, only the first voice sounds, at full level.
    EXPECT_FLOAT_EQ(out[999], 1.0f);
    EXPECT_FALSE(rig.voice(0).is_playing()) << "the choked voice stops at its 51st sample";
    EXPECT_TRUE(rig.voice(1).is_playing());
    EXPECT_EQ(rig.synth->active_voice_count.load(), 1);
}

TEST_F(SynthTest, AChokeThatRunsGoesOnWhenAThirdNoteStarts)
{
    rig.use_constant_kick(20000);
    const auto out = rig.play(
        1300,
        { { 0, KickSynthRig::note_on(60) }, { 1000, KickSynthRig::note_on(62) }, { 1040, KickSynthRig::note_on(64) } });
    // The third note comes 40 samples into the first fade: 20 would fall in the same
    // 32-sample stretch as the second note, which the framework does not split.
    for (int j = 0; j < 60; ++j)
    {
        // At sample 1040 the first voice is 40 samples into its fade, so it starts at 0.2 and
        // reaches 0 after 10 more. The second voice begins its own 50-sample fade there, and the
        // third adds 1.0.
        const float first = j < 10 ? 0.2f - 0.02f * static_cast<float>(j) : 0.0f;
        const float second = j < 50 ? 1.0f - 0.02f * static_cast<float>(j) : 0.0f;
        EXPECT_NEAR(out[static_cast<size_t>(1040 + j)], 1.0f + first + second, 1.0e-5f) << j;
    }
    // Both choked voices have stopped, leaving only the third.
    EXPECT_EQ(rig.synth->active_voice_count.load(), 1);
}

TEST_F(SynthTest, VelocityGainFollowsTheNoteWhenVelocityIsOn)
{
    const struct
    {
        float velocity_on;
        int velocity;
        float gain;
    } table[] {
        { 0.0f, 64, 1.0f },
        { 0.5f, 64, 1.0f }, // exactly 0.5 is off
        { 1.0f, 127, 1.0f },
        { 1.0f, 64, 8192.0f / 16383.0f },
        { 1.0f, 100, 12872.0f / 16383.0f },
        { 1.0f, 1, 128.0f / 16383.0f },
    };
    // A voice that has never started a note reports a gain of −1.
    EXPECT_EQ(rig.voice(0).get_velocity_gain(), -1.0f) << "before the first note";
    for (const auto& row : table)
    {
        // Resetting before each row makes every row's note start on voice 0.
        rig.synth->reset();
        rig.set_value01("velocity_on", row.velocity_on);
        rig.use_constant_kick(1000);
        const auto out = rig.play(256, { { 0, KickSynthRig::note_on(60, row.velocity) } });
        EXPECT_NEAR(rig.voice(0).get_velocity_gain(), row.gain, 1.0e-6f) << row.velocity_on << " " << row.velocity;
        // The constant kick is 1.0, so the output sample equals the velocity gain.
        EXPECT_NEAR(out[5], row.gain, 1.0e-6f);
    }
}

TEST(VoiceGainRamp, IsTheSinglePrecisionTenMillisecondsRoundedDown)
{
    const struct
    {
        double rate;
        int samples;
    } table[] { { 44100.0, 440 }, { 48000.0, 479 }, { 96000.0, 959 }, { 22050.0, 220 } };
    KickSynthRig rig;
    // Until a rate is set, the ramp has zero length.
    EXPECT_EQ(rig.voice(0).get_gain_ramp_length(), 0) << "no ramp before the rate is known";
    for (const auto& row : table)
    {
        rig.synth->set_sample_rate(row.rate);
        for (auto* voice : rig.synth->get_vosk_voices())
            EXPECT_EQ(voice->get_gain_ramp_length(), row.samples) << row.rate;
    }
}

TEST(VoiceGainRamp, MasterGainRampsLinearlyFromTheNextSubBlockAndANewNoteStartsWithoutRamp)
{
    KickSynthRig rig;
    rig.synth->set_sample_rate(44100.0);
    rig.set_plain("master_gain", 0.25f);
    const float from = rig.param("master_gain").get_value();
    rig.use_constant_kick(100000);
    rig.play(256, { { 0, KickSynthRig::note_on(60) } });

    rig.set_plain("master_gain", 1.0f);
    const float to = rig.param("master_gain").get_value();
    // The ramp starts in the block after the change: out[i] = from + (to − from)·(i + 1)/440,
    // which reaches `to` at i = 439.
    const auto out = rig.play(512);
    for (int i : { 0, 1, 100, 438 })
        EXPECT_NEAR(out[static_cast<size_t>(i)], from + (to - from) * static_cast<float>(i + 1) / 440.0f, 1.0e-5f) << i;
    EXPECT_FLOAT_EQ(out[439], to);
    EXPECT_FLOAT_EQ(out[511], to);

    // The new voice's smoother was never used; it starts at the master gain, not at 0.
    const auto next = rig.play(10, { { 0, KickSynthRig::note_on(62) } });
    // Voice 1 starts at the master gain rather than 0. Voice 0 adds `to`, since its choke fade is
    // still at factor 1 on its first sample.
    EXPECT_FLOAT_EQ(next[0], to + to * 1.0f) << "the new voice plus the first at fade factor 1";
    // The newly started voice carries no choke fade of its own.
    EXPECT_EQ(rig.voice(1).get_choke_fade(), -1.0f);
}

TEST_F(SynthTest, ANoteOffNeverShortensAKick)
{
    rig.use_constant_kick(3000);
    const int releases_before = rig.keeper->note_releases.load();
    const auto out = rig.play(3200, { { 0, KickSynthRig::note_on(60) }, { 100, KickSynthRig::note_off(60) } });
    // The note-off reaches the keeper, yet the kick still sounds to its end.
    EXPECT_EQ(rig.keeper->note_releases.load(), releases_before + 1);
    EXPECT_FLOAT_EQ(out[2000], 1.0f);
    EXPECT_FLOAT_EQ(out[2998], 1.0f);
    // A 3000-sample kick is audible through index 2998 and silent from 2999.
    EXPECT_EQ(out[2999], 0.0f) << "a kick of m samples sounds for m - 1";
    EXPECT_FALSE(rig.voice(0).is_playing());
}

TEST_F(SynthTest, WithoutAKeeperEveryVoiceStopsAfterItsFirstBlock)
{
    // Without the keeper, the voice sounds only for the first 256-sample sub-block.
    rig.mod.provider->remove("keeper");
    rig.use_constant_kick(3000);
    const auto out = rig.play(512, { { 0, KickSynthRig::note_on(60) } });
    EXPECT_FLOAT_EQ(out[255], 1.0f);
    EXPECT_EQ(out[256], 0.0f);
    EXPECT_FALSE(rig.voice(0).is_playing());
}

// A state without a main ADSR may be loaded while a voice sounds: the envelope that the leaving
// source put into attack must not keep that voice's later notes alive.
TEST_F(SynthTest, AVoiceThatSoundedWhenItsKeeperLeftPlaysItsNextNotesForOneBlock)
{
    rig.use_constant_kick(3000);
    // The keeper is removed only after voice 0 is already sounding.
    rig.play(512, { { 0, KickSynthRig::note_on(60) } });
    ASSERT_TRUE(rig.voice(0).is_playing());
    rig.mod.provider->remove("keeper");

    // The second note takes voice 1 and chokes voice 0; the later ones find voice 0 free again.
    for (int note = 62; note < 66; ++note)
    {
        const auto out = rig.play(512, { { 0, KickSynthRig::note_on(note) } });
        EXPECT_GT(out[200], 0.0f) << note;
        EXPECT_EQ(out[300], 0.0f) << note << ": only the first sub-block sounds";
    }
    for (int i = 0; i < KickSynthRig::num_voices; ++i)
        EXPECT_FALSE(rig.voice(i).is_playing()) << i;
}

TEST_F(SynthTest, SixteenNotesWithinFiftySamplesLeaveTheLastOneUnplayed)
{
    rig.use_constant_kick(3000);
    std::vector<Event> events;
    for (int i = 0; i < 16; ++i)
        events.push_back({ i * 3, KickSynthRig::note_on(40 + i) });
    rig.play(256, events);
    // Sixteen notes 3 samples apart span 45 samples, and the keeper sees just 15 of them start.
    EXPECT_EQ(rig.keeper->note_starts.load(), 15);
}

TEST_F(SynthTest, AKickOfMSamplesSoundsForMMinusOne)
{
    for (int m : { 0, 1, 2, 5, 300 })
    {
        rig.synth->reset();
        std::vector<float> kick;
        // Values i + 1 are never zero, so counting non-zero outputs counts how many samples
        // sounded. For m = 5, four are heard, and out[3] is 4.
        for (int i = 0; i < m; ++i)
            kick.push_back(static_cast<float>(i + 1));
        rig.use_kick(kick);
        const auto out = rig.play(512, { { 0, KickSynthRig::note_on(60) } });
        int heard = 0;
        for (float x : out)
            heard += x != 0.0f ? 1 : 0;
        EXPECT_EQ(heard, std::max(0, m - 1)) << m;
        if (m > 1)
        {
            EXPECT_FLOAT_EQ(out[static_cast<size_t>(m - 2)], static_cast<float>(m - 1));
        }
        EXPECT_FALSE(rig.voice(0).is_playing()) << m;
        // Once cleared, the voice's position is back at 0.
        EXPECT_EQ(rig.voice(0).get_position(), 0) << "a cleared voice rewinds";
    }
}

TEST_F(SynthTest, OnlyChannelOnesPitchWheelIsTheMasterPitchBend)
{
    // The channel-2 wheel is ignored. On channel 1, 16383 maps to 8191/8192, 0 to −1 and 8192 to
    // 0.
    rig.play(256, { { 0, juce::MidiMessage::pitchWheel(2, 0) },
                    { 40, juce::MidiMessage::pitchWheel(1, 16383) },
                    { 80, juce::MidiMessage::pitchWheel(1, 0) },
                    { 120, juce::MidiMessage::pitchWheel(1, 8192) } });
    ASSERT_EQ(rig.keeper->master_bends.size(), 3u);
    EXPECT_FLOAT_EQ(rig.keeper->master_bends[0], 8191.0f / 8192.0f);
    EXPECT_FLOAT_EQ(rig.keeper->master_bends[1], -1.0f);
    EXPECT_FLOAT_EQ(rig.keeper->master_bends[2], 0.0f);
}

TEST_F(SynthTest, ControllersReachTheSources)
{
    auto counter = std::make_shared<FakeSource>("counter", *rig.synth);
    rig.mod.provider->add(counter);
    // A controller on channel 1 reaches the sources as an event other than a note.
    rig.play(64, { { 0, juce::MidiMessage::controllerEvent(1, 74, 10) } });
    EXPECT_EQ(counter->other_events.load(), 1);
}

TEST_F(SynthTest, ARateChangeStopsAPlayingVoiceAndLetsAReleasedOnePlayOn)
{
    rig.use_constant_kick(20000);
    rig.play(256, { { 0, KickSynthRig::note_on(60) } });
    ASSERT_TRUE(rig.voice(0).is_playing());
    // A new rate stops the playing voice and recomputes its ramp: 440 samples at 44.1 kHz.
    rig.synth->set_sample_rate(44100.0);
    EXPECT_FALSE(rig.voice(0).is_playing());
    EXPECT_EQ(rig.synth->active_voice_count.load(), 0);
    EXPECT_EQ(rig.voice(0).get_gain_ramp_length(), 440);
    EXPECT_EQ(rig.play(256)[10], 0.0f);

    // The note-off at sample 50 leaves voice 0 released. The later rate change keeps it sounding
    // at 1.0.
    rig.play(256, { { 0, KickSynthRig::note_on(62) }, { 50, KickSynthRig::note_off(62) } });
    ASSERT_EQ(rig.voice(0).state.load(), Voice::released);
    rig.synth->set_sample_rate(96000.0);
    EXPECT_EQ(rig.voice(0).state.load(), Voice::released) << "a released voice ignores a stop without tail-off";
    EXPECT_FLOAT_EQ(rig.play(256)[10], 1.0f);
}

TEST_F(SynthTest, TheSameRateAgainChangesNothing)
{
    rig.use_constant_kick(20000);
    rig.play(256, { { 0, KickSynthRig::note_on(60) } });
    // 48 kHz is the rate SetUp already set, so nothing is stopped.
    rig.synth->set_sample_rate(48000.0);
    EXPECT_TRUE(rig.voice(0).is_playing());
}

TEST_F(SynthTest, ResetStopsEveryVoiceEvenAReleasedOne)
{
    rig.use_constant_kick(20000);
    rig.play(256, { { 0, KickSynthRig::note_on(60) }, { 10, KickSynthRig::note_off(60) } });
    ASSERT_EQ(rig.voice(0).state.load(), Voice::released);
    // A reset stops voices in every state, and the keeper is told of the one stop.
    rig.synth->reset();
    EXPECT_FALSE(rig.voice(0).is_playing());
    EXPECT_EQ(rig.synth->active_voice_count.load(), 0);
    EXPECT_EQ(rig.keeper->voice_stops.load(), 1);
    EXPECT_EQ(rig.play(256)[0], 0.0f);
}

TEST_F(SynthTest, RenderingNotesChokesAndRampsAllocatesNothingOnTheRenderingThread)
{
    rig.set_value01("velocity_on", 1.0f);
    rig.use_constant_kick(5000);
    const std::vector<Event> pattern {
        { 0, KickSynthRig::note_on(60, 100) },           { 300, KickSynthRig::note_off(60) },
        { 700, KickSynthRig::note_on(62, 40) },          { 900, KickSynthRig::note_off(62) },
        { 1500, juce::MidiMessage::pitchWheel(3, 100) }, { 1600, juce::MidiMessage::controllerEvent(1, 1, 3) }
    };
    // The framework sizes its note list during the first notes.
    rig.play(2048, pattern);
    const int starts_before = rig.keeper->note_starts.load();

    // The next rounds must adopt this 4000-sample kick without allocating; the last check confirms
    // voice 0 holds it.
    rig.use_constant_kick(4000); // a new kick to adopt
    size_t allocations = 0;
    std::thread audio([&] {
        juce::MidiBuffer midi;
        // The MIDI buffer is reserved before the counter starts, so adding events later stays
        // within its storage.
        midi.ensureSize(4096);
        ScopedAllocationCounter counter;
        for (int round = 0; round < 3; ++round)
            for (int start = 0; start < 2048; start += 256)
            {
                midi.clear();
                // Each pattern event falls in one 256-sample window and is added at its offset
                // inside that window.
                for (const auto& event : pattern)
                    if (event.at >= start && event.at < start + 256)
                        midi.addEvent(event.message, event.at - start);
                rig.synth->render(rig.output, midi, 256);
            }
        allocations = counter.get_count();
    });
    // Master gain moves while it plays.
    rig.set_plain("master_gain", 2.0f);
    audio.join();
    EXPECT_EQ(allocations, 0u);
    // Three rounds of two note-ons each make six more starts.
    EXPECT_EQ(rig.keeper->note_starts.load(), starts_before + 6);
    EXPECT_EQ(rig.voice(0).get_kick()->samples->size(), 4000);
}

} // namespace synth_tests_cpp
} // namespace vlmr::test
