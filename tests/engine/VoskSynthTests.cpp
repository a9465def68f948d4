/*
 * Tests how VoskSynth turns its bound parameters, curves and wave sources into a rendered kick,
 * and how voices pick up the kicks it publishes. Rendering happens only in the timer callback,
 * which tick() calls directly. A tick renders when a change was announced or a parameter moved,
 * and only if the gathered inputs differ from the published kick's; each render raises the render
 * id by one. Published kicks sit in a shared slot guarded by a spin lock. A voice takes the newest
 * kick when its note starts, and old kicks are freed by the release pool's timer, not by the audio
 * side.
 */
#include "KickSynthRig.h"
#include "engine/VoskFadeConverter.h"
#include "support/MessagePump.h"
#include "support/QuickRate.h"

#include <gtest/gtest.h>

#include <thread>

namespace vlmr
{
// Reaches the slot's flag, to stand in for a publication in progress.
struct SharedSlotTestAccess
{
    // Returns a reference to the slot's own spin lock, so a test can hold it as a publication
    // would.
    template <typename T>
    static juce::SpinLock& lock_of(SharedSlot<T>& slot)
    {
        return slot.lock;
    }
};
} // namespace vlmr

namespace vlmr::test
{
namespace vosk_synth_tests_cpp
{

class VoskSynthTest : public testing::Test
{
protected:
    // Renders what is pending, as the timer's next tick would.
    void tick() { rig.synth->timerCallback(); }

    // Moves the parameter to another value.
    void change(const juce::String& id)
    {
        // Flips across the middle: below 0.5 it goes to 0.9, otherwise to 0.1, so the new value
        // always differs from the old one.
        auto& value = *rig.param(id).value;
        value.set_value01(value.get_value01() < 0.5f ? 0.9f : 0.1f);
    }

    std::shared_ptr<const RenderedKick> latest_kick() { return rig.synth->get_latest_kick(); }

    KickSynthRig rig;
};

TEST_F(VoskSynthTest, BeforeAnyRateTheKickIsEmptyAndNotesAreSilent)
{
    EXPECT_EQ(rig.synth->get_render_id(), 0);
    ASSERT_NE(latest_kick(), nullptr);
    EXPECT_EQ(latest_kick()->samples->size(), 0);
    EXPECT_FALSE(rig.synth->is_kick_dirty());

    // Plays 256 samples with a note-on for key 60 at the block's first sample.
    const auto out = rig.play(256, { { 0, KickSynthRig::note_on(60) } });
    EXPECT_EQ(rig.keeper->note_starts.load(), 1);
    EXPECT_FALSE(rig.voice(0).is_playing()) << "an empty kick stops its voice at the first sample";
    for (float x : out)
        ASSERT_EQ(x, 0.0f);
}

TEST_F(VoskSynthTest, TheFirstRateRendersARealKickAtTheNextTick)
{
    rig.synth->set_sample_rate(quick_rate);
    EXPECT_TRUE(rig.synth->is_kick_dirty());
    EXPECT_EQ(rig.synth->get_render_id(), 0) << "nothing renders before the tick";
    tick();
    EXPECT_EQ(rig.synth->get_render_id(), 1);
    // The kick is the renderer's kick_samples() plus static_cast<int>(quick_rate) samples, one
    // more second at that rate.
    EXPECT_EQ(latest_kick()->samples->size(), rig.synth->get_renderer().kick_samples() + static_cast<int>(quick_rate));
    EXPECT_FALSE(rig.synth->is_kick_dirty());
    tick();
    EXPECT_EQ(rig.synth->get_render_id(), 1) << "nothing changed, nothing renders";
}

// Which host parameters shape the kick: every bound one but master_gain and velocity_on, which
// the voices read themselves, and none of the display's.
struct BoundParameter
{
    // Host parameter id as the processor knows it.
    const char* id;
    // True when moving this parameter must give exactly one new render; false when it must give
    // none.
    bool renders;
};

constexpr BoundParameter bound_parameters[] {
    { "fade_1_center", true },   { "fade_1_length", true },    { "fade_2_center", true }, { "fade_2_length", true },
    { "fade_out_center", true }, { "fade_out_length", true },  { "master_gain", false },  { "crv_gain", true },
    { "crv_sat", true },         { "crv_pitch", true },        { "crv_cutoff", true },    { "crv_reso", true },
    { "crv_dirt", true },        { "punch_protect_on", true }, { "clip_on", true },       { "wave_1_gain", true },
    { "wave_2_gain", true },     { "wave_3_gain", true },      { "wave_1_phase", true },  { "wave_2_phase", true },
    { "wave_3_phase", true },    { "wave_1_offset", true },    { "wave_2_offset", true }, { "wave_3_offset", true },
    { "wave_1_pitch", true },    { "wave_2_pitch", true },     { "wave_3_pitch", true },  { "wave_1_mute", true },
    { "wave_2_mute", true },     { "wave_3_mute", true },      { "wave_1_solo", true },   { "wave_2_solo", true },
    { "wave_3_solo", true },     { "velocity_on", false },     { "wd_zoom", false },      { "wd_skew", false },
};

TEST_F(VoskSynthTest, EveryBoundParameterButMasterGainAndVelocityRendersAgain)
{
    rig.synth->set_sample_rate(quick_rate);
    tick();
    for (const auto& row : bound_parameters)
    {
        const int before = rig.synth->get_render_id();
        change(row.id);
        tick();
        // Each row is checked against the id reached just before it, so one wrong row fails only
        // itself.
        EXPECT_EQ(rig.synth->get_render_id(), before + (row.renders ? 1 : 0)) << row.id;
    }
}

// A host sets parameters on its own threads, where the non-automatable ones emit nothing at all
// and the automatable ones reach the message thread only later: the tick itself must notice.
TEST_F(VoskSynthTest, AChangeMadeOnAHostThreadRendersAtTheNextTickWithoutAnySignal)
{
    rig.synth->set_sample_rate(quick_rate);
    tick();
    for (const auto& row : bound_parameters)
    {
        juce::AudioProcessorParameter& parameter = rig.mod.host.processor.parameter(row.id);
        // Same flip as change(), but read and written on the host parameter rather than the
        // plugin-side value.
        const float target = parameter.getValue() < 0.5f ? 0.9f : 0.1f;
        // The value is set from a separate thread and joined before the tick, so the tick has to
        // find the change itself.
        std::thread host([&] { parameter.setValueNotifyingHost(target); });
        host.join();

        const int before = rig.synth->get_render_id();
        tick();
        EXPECT_EQ(rig.synth->get_render_id(), before + (row.renders ? 1 : 0)) << row.id;
        // The plugin-side value follows the host write even though no signal reached the message
        // thread.
        EXPECT_NEAR(rig.param(row.id).get_value01(), target, 1e-6f) << row.id;
        tick();
        // The second tick finds the inputs equal to the published kick's and renders nothing more.
        EXPECT_EQ(rig.synth->get_render_id(), before + (row.renders ? 1 : 0)) << row.id << ": once is enough";
    }
    const auto& in = rig.synth->get_renderer().inputs;
    // The renderer's inputs carry the values written from the host threads, not the ones from
    // before.
    EXPECT_FLOAT_EQ(in.parts[1].pitch, rig.param("wave_2_pitch").get_value());
    EXPECT_FLOAT_EQ(in.fade_out_length, rig.param("fade_out_length").get_value());
}

TEST_F(VoskSynthTest, ANewWaveSourceOrACurvePointRendersAgain)
{
    rig.synth->set_sample_rate(quick_rate);
    tick();
    int before = rig.synth->get_render_id();
    // The path names no file, yet the changed source alone is enough for one more render.
    rig.waves[1]->set_source_outside_history("/nonexistent/kick.wav");
    tick();
    EXPECT_EQ(rig.synth->get_render_id(), before + 1);

    before = rig.synth->get_render_id();
    rig.curves["crv_pitch"]->add_point(VoskCurve::make_point(0.1f, 0.7f));
    tick();
    EXPECT_EQ(rig.synth->get_render_id(), before + 1);
}

// The tick looks at the inputs only after an announced change or a moved parameter, and then
// still renders only when they differ from the published kick's.
TEST_F(VoskSynthTest, AChangeTakenBackWithinOneTickRendersNothing)
{
    rig.synth->set_sample_rate(quick_rate);
    tick();
    const int before = rig.synth->get_render_id();

    auto& curve = *rig.curves["crv_reso"];
    // Adding a point and then removing the one at index 0 is meant to leave the curve's points as
    // they were, while the curve still announces the change.
    curve.add_point(VoskCurve::make_point(0.3f, 0.6f));
    curve.remove_point(0);
    EXPECT_TRUE(rig.synth->is_kick_dirty()) << "a curve's points announce themselves";
    // The announced tick compares inputs with the published kick's, finds them equal, and only
    // clears the dirty flag.
    tick();
    EXPECT_FALSE(rig.synth->is_kick_dirty());

    const float cutoff = rig.param("crv_cutoff").get_value01();
    rig.set_value01("crv_cutoff", cutoff < 0.5f ? 0.9f : 0.1f);
    // The value returns to where it started before any tick, so the tick below sees no difference.
    rig.set_value01("crv_cutoff", cutoff);
    EXPECT_FALSE(rig.synth->is_kick_dirty()) << "parameters are compared, not announced";
    tick();
    EXPECT_EQ(rig.synth->get_render_id(), before);
}

TEST_F(VoskSynthTest, TenChangesWithinOneTickGiveOneRender)
{
    rig.synth->set_sample_rate(quick_rate);
    tick();
    const int before = rig.synth->get_render_id();
    int emitted = 0;
    Receiver listener;
    // Counts each emission and checks that the id passed is the synth's current render id at that
    // moment.
    rig.synth->_on_kick_rendered.connect(listener, [&](int id) {
        ++emitted;
        EXPECT_EQ(id, rig.synth->get_render_id());
    });
    for (int i = 0; i < 10; ++i)
        rig.set_value01("crv_dirt", 0.05f * static_cast<float>(i + 1));
    tick();
    // The second tick has nothing new, so both the render id and the emission count stay at one.
    tick();
    EXPECT_EQ(rig.synth->get_render_id(), before + 1);
    EXPECT_EQ(emitted, 1);
}

TEST_F(VoskSynthTest, TheTimerRendersWithinATickOfAChange)
{
    rig.synth->set_sample_rate(quick_rate);
    const int before = rig.synth->get_render_id();
    // No tick() here: the synth's own timer must fire while messages are pumped, within the limit
    // given to pump_until.
    EXPECT_TRUE(pump_until([&] { return rig.synth->get_render_id() == before + 1; }, 1000));
}

TEST_F(VoskSynthTest, TheRendererGetsTheParametersAsItsInputs)
{
    rig.set_plain("fade_1_center", 0.1f);
    rig.set_plain("fade_2_center", 0.3f);
    rig.set_plain("fade_out_length", 0.4f);
    rig.set_plain("wave_1_phase", 0.5f);
    rig.set_plain("wave_2_phase", -1.0f);
    rig.set_plain("wave_3_phase", 1.0f);
    rig.set_plain("wave_2_offset", 0.25f);
    rig.set_plain("wave_3_pitch", -12.0f);
    rig.set_plain("crv_reso", 0.6f);
    // 0.05 normalised lies below the switches' threshold, so punch protection ends up off.
    rig.set_value01("punch_protect_on", 0.05f);
    rig.set_value01("clip_on", 0.2f);
    rig.audible = { true, false, true };
    rig.synth->set_sample_rate(quick_rate);
    tick();

    const auto& in = rig.synth->get_renderer().inputs;
    const auto value = [&](const char* id) { return rig.param(id).get_value(); };
    EXPECT_FLOAT_EQ(in.fade_1_center, value("fade_1_center"));
    // The renderer gets the sum of center and offset plus a fixed 0.0001, the same value the
    // synth's fade converter reports.
    EXPECT_FLOAT_EQ(in.fade_2_position, value("fade_1_center") + value("fade_2_center") + 0.0001f);
    EXPECT_FLOAT_EQ(in.fade_2_position, rig.synth->get_fade_converter()->fade_2_position());
    EXPECT_FLOAT_EQ(in.fade_out_length, value("fade_out_length"));
    // The first part's phase is scaled by 0.002 and the other two by 0.02.
    EXPECT_FLOAT_EQ(in.parts[0].phase, value("wave_1_phase") * 0.002f);
    EXPECT_FLOAT_EQ(in.parts[1].phase, value("wave_2_phase") * 0.02f);
    EXPECT_FLOAT_EQ(in.parts[2].phase, value("wave_3_phase") * 0.02f);
    EXPECT_FLOAT_EQ(in.parts[1].offset, value("wave_2_offset"));
    EXPECT_FLOAT_EQ(in.parts[2].pitch, value("wave_3_pitch"));
    EXPECT_FLOAT_EQ(in.parts[0].gain_db, value("wave_1_gain"));
    // Each curve parameter's value becomes the level of its curve slot; crv_reso feeds
    // resonance_curve.
    EXPECT_FLOAT_EQ(in.curves[resonance_curve].level, value("crv_reso"));
    EXPECT_FLOAT_EQ(in.curves[gain_curve].level, value("crv_gain"));
    EXPECT_FLOAT_EQ(in.crossover_hz, 100.0f);
    EXPECT_FALSE(in.punch_protect) << "0.05 is below the switches' 0.1";
    EXPECT_TRUE(in.clip);
    // The audible flags reach the renderer as the rig set them.
    EXPECT_EQ(in.audible, (std::array<bool, num_wave_parts> { true, false, true }));
    for (size_t k = 0; k < num_wave_parts; ++k)
        EXPECT_EQ(in.playback[k], rig.waves[k]->get_playback()) << k;
}

TEST_F(VoskSynthTest, CurvePointsReachTheirSlots)
{
    rig.curves["crv_cutoff"]->add_point(VoskCurve::make_point(0.2f, 0.25f));
    rig.curves["crv_sat"]->add_point(VoskCurve::make_point(0.5f, 0.5f));
    // The later point has the earlier time, so it must come first after sorting.
    rig.curves["crv_sat"]->add_point(VoskCurve::make_point(0.1f, 0.75f));
    rig.synth->set_sample_rate(quick_rate);
    tick();
    const auto& curves = rig.synth->get_renderer().inputs.curves;
    ASSERT_EQ(curves[cutoff_curve].points.size(), 1);
    EXPECT_FLOAT_EQ(curves[cutoff_curve].points[0].t, 0.2f);
    // crv_sat's points end up in the glue_curve slot.
    ASSERT_EQ(curves[glue_curve].points.size(), 2);
    EXPECT_FLOAT_EQ(curves[glue_curve].points[0].t, 0.1f) << "sorted by time";
    EXPECT_EQ(curves[gain_curve].points.size(), 0);
}

TEST_F(VoskSynthTest, ANoteAdoptsTheNewestKickOnlyAtItsStart)
{
    rig.synth->set_sample_rate(quick_rate);
    tick();
    const auto first = latest_kick();
    rig.play(256, { { 0, KickSynthRig::note_on(60) } });
    EXPECT_EQ(rig.voice(0).get_kick(), first);

    rig.synth->set_sample_rate(quick_rate * 2); // stops voice 0
    rig.play(256, { { 0, KickSynthRig::note_on(62) } });
    // The rate change clears the kick, but nothing renders until the tick, so key 62 on voice 0
    // still gets the first kick.
    EXPECT_EQ(rig.voice(0).get_kick(), first) << "a note before the tick plays the old rate's kick";

    tick();
    const auto second = latest_kick();
    ASSERT_NE(second, first);
    // The new kick is kick_samples() plus one second at twice quick_rate.
    EXPECT_EQ(second->samples->size(), rig.synth->get_renderer().kick_samples() + static_cast<int>(quick_rate * 2));
    EXPECT_EQ(rig.voice(0).get_kick(), first) << "a sounding voice keeps its kick";
    rig.play(256, { { 0, KickSynthRig::note_on(64) } });
    // Voice 0 is still sounding, so key 64 goes to voice 1, which takes the newest kick at its
    // start.
    EXPECT_EQ(rig.voice(1).get_kick(), second);
}

TEST_F(VoskSynthTest, ANoteDuringAPublicationPlaysThePreviousKick)
{
    // Installs a kick of constant value 0.5 and returns it, so the test can compare voices against
    // it.
    const auto old_kick = rig.use_constant_kick(1000, 0.5f);
    rig.synth->set_sample_rate(quick_rate);
    rig.play(256, { { 0, KickSynthRig::note_on(60) } });
    const auto new_kick = rig.use_constant_kick(1000, 0.25f);

    auto& flag = SharedSlotTestAccess::lock_of(KickSlotAccess::slot(*rig.synth));
    // Holding the slot's lock stands in for a publication in progress; the voice must take the
    // previous kick instead of waiting.
    flag.enter();
    const auto out = rig.play(256, { { 0, KickSynthRig::note_on(62) } });
    flag.exit();
    EXPECT_EQ(rig.voice(1).get_kick(), old_kick);
    // Sample 100 carries the old kick's 0.5, not the new kick's 0.25.
    EXPECT_FLOAT_EQ(out[100], 0.5f);

    // Once the lock is free, the next note picks up the new kick.
    rig.play(256, { { 0, KickSynthRig::note_on(64) } });
    EXPECT_EQ(rig.voice(0).get_kick(), new_kick);
}

TEST_F(VoskSynthTest, PublishedKicksOutliveTheirLastVoiceInThePool)
{
    rig.synth->set_sample_rate(quick_rate);
    tick();
    // A weak pointer watches the first kick without keeping it alive.
    std::weak_ptr<const RenderedKick> first = latest_kick();
    rig.play(256, { { 0, KickSynthRig::note_on(60) } });
    rig.set_value01("crv_gain", 0.9f);
    tick();
    // A new kick was published and reset() stops the voices, so the next note leaves no voice
    // holding the first kick.
    rig.synth->reset();
    rig.play(256, { { 0, KickSynthRig::note_on(62) } });
    EXPECT_FALSE(first.expired()) << "the pool, not the audio side, frees it";
    ReleasePool::Handle pool;
    pool->timerCallback();
    pool->timerCallback();
    // The first kick is gone only after the pool's timer has run twice.
    EXPECT_TRUE(first.expired());
}

} // namespace vosk_synth_tests_cpp
} // namespace vlmr::test
