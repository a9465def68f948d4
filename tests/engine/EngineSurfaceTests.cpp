#include "InstanceRig.h"
#include "engine/EngineSurface.h"
#include "engine/Playhead.h"
#include "foundation/PeakMeter.h"

#include <gtest/gtest.h>

namespace vlmr::test
{
namespace engine_surface_tests_cpp
{

// A kick's samples are only meaningful at the rate they were rendered at: the record must
// never pair one render's samples with another's rate, across a host's change of rate too.
TEST(EngineSurface, TheLatestKickCarriesTheRateItsSamplesWereRenderedAt)
{
    InstanceRig rig(44100.0);
    const EngineSurface surface(*rig.processor);
    const auto first = surface.latest_kick();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->sample_rate, 44100.0);
    EXPECT_EQ(first->render_id, surface.synth().get_render_id());

    rig.prepare(48000.0);
    const auto second = surface.latest_kick();
    EXPECT_EQ(second->sample_rate, 48000.0);
    EXPECT_GT(second->render_id, first->render_id);
    // The length rule: the parts' longest plus the tail, plus one more second at the rate.
    const int extra_first = first->samples->size() - 44100;
    const int extra_second = second->samples->size() - 48000;
    EXPECT_NEAR(extra_first / 44100.0, extra_second / 48000.0, 1e-3);
    EXPECT_EQ(first->sample_rate, 44100.0) << "a published kick never changes";
}

TEST(EngineSurface, PartsAndCurvesOutsideTheirRangeAreNone)
{
    InstanceRig rig(0.0);
    const EngineSurface surface(*rig.processor);
    for (int part : { -1, 3 })
    {
        EXPECT_EQ(surface.wave_part(part), nullptr) << part;
        EXPECT_EQ(surface.mute_param(part), nullptr) << part;
        EXPECT_EQ(surface.solo_param(part), nullptr) << part;
        EXPECT_FALSE(surface.is_wave_audible(part)) << part;
    }
    for (int part = 0; part < 3; ++part)
    {
        EXPECT_NE(surface.wave_part(part), nullptr) << part;
        EXPECT_TRUE(surface.is_wave_audible(part)) << part;
    }
    EXPECT_NE(surface.curve("crv_pitch"), nullptr);
    EXPECT_EQ(surface.curve("wave_1_gain"), nullptr);
    EXPECT_EQ(surface.latest_kick()->sample_rate, 0.0) << "no rate yet: an empty kick";
    EXPECT_EQ(surface.latest_kick()->samples->size(), 0);
}

TEST(EngineSurface, TempoAndAutoPlayReachTheAudioSide)
{
    InstanceRig rig(0.0);
    EngineSurface surface(*rig.processor);
    surface.set_tempo_bpm(93.0);
    surface.set_auto_play(true);
    EXPECT_EQ(rig.processor->get_playhead().bpm.load(), 93.0);
    EXPECT_TRUE(rig.model().is_auto_playing());
    EXPECT_EQ(surface.tempo_bpm(), 93.0);
    EXPECT_EQ(surface.peak_meter().get_level01(), 0.0f);
}

} // namespace engine_surface_tests_cpp
} // namespace vlmr::test
