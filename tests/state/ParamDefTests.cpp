/*
 * Checks the parameter definition registry against a table of every definition: names, flags,
 * range, default position, skew centre, and the skew and real default derived from them. Further
 * tests cover the host/dynamic split, the invalid definition returned for unknown ids, and refusal
 * of a duplicate registration. They also cover the skew mapping between normalised positions and
 * real values, and reading an object id from a tree node.
 */
#include "identifiers/StateIds.h"
#include "state/ParamDefRegistry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vlmr::test
{
namespace param_def_tests_cpp
{
struct ExpectedDef
{
    const char* id;
    const char* short_name;
    const char* host_name;
    bool is_host, automatable, bipolar;
    float min, max, default_position, skew_centre;
    // Skew is log(0.5) / log((centre - min) / (max - min)). For master_gain, a centre of 0.25 on
    // 0..4 gives log(0.5) / log(0.0625) = 0.25.
    double skew;          // derived, as tabled to four or five significant digits
    // The real value at default_position. For wave_1_gain, position 0.5 on a range whose skew
    // centre is -12 gives -12.
    double default_value; // derived likewise
};

// Each row is looked up by id, so order does not matter. The rows are 36 host definitions followed
// by 8 dynamic types.
const ExpectedDef expected_defs[] = {
    { "fade_1_center", "F1_pos", "F1_pos", true, false, false, 0, 10, 0.005f, 5, 1, 0.05 },
    { "fade_1_length", "F1_len", "F1_len", true, false, false, 0, 10, 0.002f, 5, 1, 0.02 },
    { "fade_2_center", "F2_pos", "F2_pos", true, false, false, 0, 10, 0.025f, 5, 1, 0.25 },
    { "fade_2_length", "F2_len", "F2_len", true, false, false, 0, 10, 0.02f, 5, 1, 0.2 },
    { "fade_out_center", "Fout_pos", "Fout_pos", true, false, false, 0, 10, 0.05f, 5, 1, 0.5 },
    { "fade_out_length", "Fout_len", "Fout_len", true, false, false, 0, 10, 0.02f, 5, 1, 0.2 },
    { "wd_skew", "Skew", "Skew", true, false, false, 1, 4, 0.8f, 2, 0.6309, 3.1063 },
    { "wd_zoom", "Zoom", "Zoom", true, false, false, 0.01f, 10, 0.5f, 5, 0.9986, 5 },
    { "crv_gain", "Gain", "Gain", true, true, false, 0, 1, 0.3f, 0.5f, 1, 0.3 },
    { "crv_sat", "Glue", "Glue", true, true, false, 0, 1, 0, 0.5f, 1, 0 },
    { "crv_pitch", "Pitch", "Pitch", true, true, false, 0, 1, 0.5f, 0.5f, 1, 0.5 },
    { "punch_protect_on", "Punch Protect", "Punch Protect", true, false, false, 0, 1, 1, 0.5f, 1, 1 },
    { "clip_on", "Clip", "Clip", true, false, false, 0, 1, 1, 0.5f, 1, 1 },
    { "velocity_on", "Velocity", "Velocity", true, false, false, 0, 1, 0, 0.5f, 1, 0 },
    { "crv_cutoff", "Cutoff", "Cutoff", true, true, false, 0, 1, 1, 0.5f, 1, 1 },
    { "crv_reso", "Reso", "Reso", true, true, false, 0, 1, 0, 0.8f, 3.106, 0 },
    { "crv_dirt", "Vosk", "Vosk", true, true, false, 0, 1, 0, 0.5f, 1, 0 },
    { "wave_1_gain", "Gain", "TrsGain", true, true, false, -80, 24, 0.5f, -12, 1.631, -12 },
    { "wave_2_gain", "Gain", "BdyGain", true, true, false, -80, 24, 0.5f, -12, 1.631, -12 },
    { "wave_3_gain", "Gain", "TailGain", true, true, false, -80, 24, 0.5f, -12, 1.631, -12 },
    { "wave_1_offset", "Offset", "TrsOffset", true, true, true, -0.2f, 0.2f, 0.5f, 0, 1, 0 },
    { "wave_2_offset", "Offset", "BdyOffset", true, true, true, -0.5f, 0.5f, 0.5f, 0, 1, 0 },
    { "wave_3_offset", "Offset", "TailOffset", true, true, true, -2, 2, 0.5f, 0, 1, 0 },
    { "wave_1_phase", "Phase", "TrsPhase", true, true, true, -1, 1, 0.5f, 0, 1, 0 },
    { "wave_2_phase", "Phase", "BdyPhase", true, true, true, -1, 1, 0.5f, 0, 1, 0 },
    { "wave_3_phase", "Phase", "TailPhase", true, true, true, -1, 1, 0.5f, 0, 1, 0 },
    { "wave_1_pitch", "Pitch", "TrsPitch", true, true, true, -24, 24, 0.5f, 0, 1, 0 },
    { "wave_2_pitch", "Pitch", "BdyPitch", true, true, true, -24, 24, 0.5f, 0, 1, 0 },
    { "wave_3_pitch", "Pitch", "TailPitch", true, true, true, -24, 24, 0.5f, 0, 1, 0 },
    { "wave_1_mute", "Wave 1 Mute", "Mute Trs", true, false, false, 0, 1, 0, 0.5f, 1, 0 },
    { "wave_2_mute", "Wave 2 Mute", "Mute Bdy", true, false, false, 0, 1, 0, 0.5f, 1, 0 },
    { "wave_3_mute", "Wave 3 Mute", "Mute Tail", true, false, false, 0, 1, 0, 0.5f, 1, 0 },
    { "wave_1_solo", "Wave 1 Solo", "Solo Trs", true, false, false, 0, 1, 0, 0.5f, 1, 0 },
    { "wave_2_solo", "Wave 2 Solo", "Solo Bdy", true, false, false, 0, 1, 0, 0.5f, 1, 0 },
    { "wave_3_solo", "Wave 3 Solo", "Solo Tail", true, false, false, 0, 1, 0, 0.5f, 1, 0 },
    { "master_gain", "Out", "OutGain", true, false, false, 0, 4, 0.5f, 0.25f, 0.25, 0.25 },
    { "A", "A", "Attack", false, false, false, 0, 10, 0.15f, 0.8f, 0.2744, 0.0099494 },
    { "D", "D", "Decay", false, false, false, 0.001f, 10, 0.2f, 1, 0.3009, 0.048547 },
    { "S", "S", "Sustain", false, false, false, 0, 1, 0.8f, 0.5f, 1, 0.8 },
    { "R", "R", "Release", false, false, false, 0.01f, 20, 0.4f, 1, 0.2306, 0.38624 },
    { "ratio_a", "SHAPE A", "Slope A", false, false, false, 0.0001f, 100, 0, 1, 0.1505, 0.0001 },
    { "ratio_dr", "SHAPE DR", "Slope DR", false, false, false, 0.001f, 100, 1, 1, 0.1505, 100 },
    { "adsr_amt", "AMT", "AMT", false, false, false, 0, 1, 1, 0.5f, 1, 1 },
    { "amt", "AMT", "Amt", false, true, false, 0, 1, 1, 0.5f, 1, 1 },
};

// Four significant digits, as the derived columns are given.
void expect_close(double actual, double expected, const char* what, const char* id)
{
    // The tolerance is 5e-4 of the expected value, with a floor of 1e-6 so that zero expectations
    // still allow float error; 3.1063, for example, gets about 0.00155.
    const double tolerance = std::max(1e-6, std::abs(expected) * 5e-4);
    EXPECT_NEAR(actual, expected, tolerance) << what << " of " << id;
}

TEST(ParamDefRegistry, HoldsEveryDefinitionOnceWithItsTableValues)
{
    const auto& registry = get_param_def_registry();
    // The count must match the table exactly, so a missing or extra definition fails here.
    EXPECT_EQ(registry.size(), (int)std::size(expected_defs));

    for (const auto& e : expected_defs)
    {
        SCOPED_TRACE(e.id);
        const auto def = get_param_def(e.id);
        EXPECT_EQ(def.id, e.id);
        EXPECT_EQ(def.short_name, e.short_name);
        EXPECT_EQ(def.host_name, e.host_name);
        EXPECT_EQ(def.is_host, e.is_host);
        EXPECT_EQ(def.automatable, e.automatable);
        EXPECT_EQ(def.bipolar, e.bipolar);
        EXPECT_EQ(def.min, e.min);
        EXPECT_EQ(def.max, e.max);
        EXPECT_EQ(def.default_position, e.default_position);
        EXPECT_EQ(def.skew_centre, e.skew_centre);
        // Every definition has no unit, decimals -1 (the general format) and version 1.
        EXPECT_TRUE(def.unit.isEmpty());
        EXPECT_EQ(def.decimals, -1);
        EXPECT_EQ(def.version, 1);
        expect_close(def.skew(), e.skew, "skew", e.id);
        expect_close(def.default_value(), e.default_value, "default", e.id);
    }
}

TEST(ParamDefRegistry, SplitsIntoThirtySixHostParametersAndEightDynamicTypes)
{
    int host = 0;
    int dynamic = 0;
    for (const auto& def : get_param_def_registry().all())
        ++(def.is_host ? host : dynamic);
    EXPECT_EQ(host, 36);
    EXPECT_EQ(dynamic, 8);
}

TEST(ParamDefRegistry, UnknownIdsYieldTheInvalidDefinition)
{
    // Names are not keys, and ids are case-sensitive.
    for (const char* id : { "Attack", "a", "Out", "MASTER_GAIN", "master_gain ", "" })
    {
        SCOPED_TRACE(id);
        const auto def = get_param_def(id);
        // A miss returns a definition spanning 0..1 with default 0.5, skew centre 0.5 and every
        // flag off.
        EXPECT_EQ(def.id, "*** INVALID ***");
        EXPECT_TRUE(def.short_name.isEmpty());
        EXPECT_TRUE(def.host_name.isEmpty());
        EXPECT_TRUE(def.unit.isEmpty());
        EXPECT_EQ(def.decimals, -1);
        EXPECT_FALSE(def.is_host || def.automatable || def.bipolar);
        EXPECT_EQ(def.min, 0.0f);
        EXPECT_EQ(def.max, 1.0f);
        EXPECT_EQ(def.version, 1);
        EXPECT_EQ(def.default_position, 0.5f);
        EXPECT_EQ(def.skew_centre, 0.5f);
        EXPECT_EQ(def.default_value(), 0.5f);
    }
}

TEST(ParamDefRegistry, SecondRegistrationOfAnIdKeepsTheFirst)
{
    ParamDefRegistry registry;
    auto first = get_param_def("crv_gain");
    auto second = first;
    second.short_name = "Other";
    second.max = 7.0f;

    EXPECT_TRUE(registry.add(first));
    // add returns false for an id already present and leaves the first definition in place.
    EXPECT_FALSE(registry.add(second));
    EXPECT_EQ(registry.size(), 1);
    EXPECT_EQ(registry.get("crv_gain").short_name, "Gain");
    EXPECT_EQ(registry.get("crv_gain").max, 1.0f);
}

TEST(ParamDefRange, MapsNormalisedPositionsByTheSkewRuleForEveryParameter)
{
    for (const auto& def : get_param_def_registry().all())
    {
        SCOPED_TRACE(def.id);
        // Recomputes the skew independently from the definition's own fields instead of relying on
        // skew().
        const double skew = std::log(0.5) / std::log(((double)def.skew_centre - def.min) / ((double)def.max - def.min));
        for (const double n : { 0.0, 0.1, 0.25, 0.5, 0.75, 0.9, 1.0 })
        {
            // Real value = min + (max - min) × n^(1/skew). At n = 0.5 this gives min + (centre -
            // min), which is the skew centre.
            const double expected = def.min + ((double)def.max - def.min) * std::pow(n, 1.0 / skew);
            // Scaled by range width, so a wide range like -80..24 and a narrow one like 0..1 are
            // held to the same relative accuracy.
            const double tolerance = 1e-5 * ((double)def.max - def.min);
            EXPECT_NEAR(def.to_real((float)n), expected, tolerance) << "n = " << n;
            EXPECT_NEAR(def.to_normalised((float)expected), n, 1e-5) << "n = " << n;
        }
        EXPECT_NEAR(def.to_real(0.5f), def.skew_centre, 1e-5 * ((double)def.max - def.min));
        // Position 0 must give min exactly, with no rounding.
        EXPECT_EQ(def.to_real(0.0f), def.min);
        EXPECT_EQ(def.range().start, def.min);
        EXPECT_EQ(def.range().end, def.max);
        EXPECT_EQ(def.range().interval, 0.0f);
        EXPECT_FALSE(def.range().symmetricSkew);
    }
}

TEST(ParamDefRange, EdgesOfSkewedRanges)
{
    const auto gain = get_param_def("wave_1_gain");
    EXPECT_NEAR(gain.to_real(0.5f), -12.0f, 1e-4);
    EXPECT_EQ(gain.to_real(0.0f), -80.0f);
    EXPECT_NEAR(gain.to_real(1.0f), 24.0f, 1e-5);
    EXPECT_EQ(gain.to_normalised(-200.0f), 0.0f); // clamped below
    EXPECT_EQ(gain.to_normalised(200.0f), 1.0f);  // clamped above

    const auto reso = get_param_def("crv_reso");
    // A centre of 0.8 on 0..1 gives log(0.5) / log(0.8) ≈ 3.106.
    EXPECT_NEAR(reso.skew(), 3.106, 1e-3);
    EXPECT_NEAR(reso.to_real(0.5f), 0.8f, 1e-6);
    EXPECT_EQ(reso.default_value(), 0.0f);

    // 0^(1/skew) is 0 for any skew, so position 0 yields min exactly.
    EXPECT_EQ(get_param_def("ratio_a").default_value(), 0.0001f); // position 0 is min despite the skew
    EXPECT_NEAR(get_param_def("ratio_dr").default_value(), 100.0f, 1e-4);

    const auto zoom = get_param_def("wd_zoom");
    // A centre of 5 on 0.01..10 gives (5 - 0.01) / 9.99 ≈ 0.4995, just under half, so the skew is
    // slightly below 1.
    EXPECT_LT(zoom.skew(), 1.0f); // a centre just off the middle keeps the range slightly curved
    EXPECT_NEAR(zoom.skew(), 0.9986, 1e-4);
    EXPECT_NEAR(zoom.default_value(), 5.0f, 1e-5);

    // A centre exactly in the middle gives an exactly linear range.
    EXPECT_EQ(get_param_def("wave_3_pitch").skew(), 1.0f);
}

TEST(ParamDef, ObjectIdIsReadFromTheNodeAndEmptyWhenAbsent)
{
    juce::ValueTree with_id("DYN_PARAM");
    with_id.setProperty(StateIds::object_id, "0123abcd", nullptr);
    // The object_id property is returned as stored. A node without it, or an invalid tree, gives
    // an empty string.
    EXPECT_EQ(get_object_id(with_id), "0123abcd");
    EXPECT_TRUE(get_object_id(juce::ValueTree("DYN_PARAM")).isEmpty());
    EXPECT_TRUE(get_object_id(juce::ValueTree()).isEmpty());
}

} // namespace param_def_tests_cpp
} // namespace vlmr::test
