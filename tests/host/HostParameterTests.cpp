/*
 * Loads the plug-in through the host and checks what the host sees of its parameters against a
 * table: their count, order, names, empty labels, normalised defaults, current values, default
 * texts and automation flags, then converts texts both ways for two gains. product_parameters
 * drops the framework's bypass switch, so a table row's index is the parameter's position in the
 * host's list, which both tests rely on when they index the list directly.
 */
#include "host/PluginHost.h"

#include <gtest/gtest.h>

#include <vector>

namespace vlmr::test
{
namespace host_parameter_tests_cpp
{
// One row per product parameter; default_normalised is the host's 0..1 value, while default_text
// is the plug-in's own display of it and need not share its scale: OutGain's 0.5 shows as "0.25",
// Skew's 0.8 as "3.10631".
struct ExpectedParameter
{
    const char* host_name;
    float default_normalised;
    const char* default_text;
    bool automatable;
};

// In ascending code-point order of the ids, clip_on first, wd_zoom last.
const ExpectedParameter expected_parameters[] = {
    { "Clip", 1.0f, "1", false },          // clip_on
    { "Cutoff", 1.0f, "1", true },         // crv_cutoff
    { "Vosk", 0.0f, "0", true },           // crv_dirt
    { "Gain", 0.3f, "0.3", true },         // crv_gain
    { "Pitch", 0.5f, "0.5", true },        // crv_pitch
    { "Reso", 0.0f, "0", true },           // crv_reso
    { "Glue", 0.0f, "0", true },           // crv_sat
    { "F1_pos", 0.005f, "0.05", false },   // fade_1_center
    { "F1_len", 0.002f, "0.02", false },   // fade_1_length
    { "F2_pos", 0.025f, "0.25", false },   // fade_2_center
    { "F2_len", 0.02f, "0.2", false },     // fade_2_length
    { "Fout_pos", 0.05f, "0.5", false },   // fade_out_center
    { "Fout_len", 0.02f, "0.2", false },   // fade_out_length
    { "OutGain", 0.5f, "0.25", false },    // master_gain
    { "Punch Protect", 1.0f, "1", false }, // punch_protect_on
    { "Velocity", 0.0f, "0", false },      // velocity_on
    { "TrsGain", 0.5f, "-12", true },      // wave_1_gain
    { "Mute Trs", 0.0f, "0", false },      // wave_1_mute
    { "TrsOffset", 0.5f, "0", true },      // wave_1_offset
    { "TrsPhase", 0.5f, "0", true },       // wave_1_phase
    { "TrsPitch", 0.5f, "0", true },       // wave_1_pitch
    { "Solo Trs", 0.0f, "0", false },      // wave_1_solo
    { "BdyGain", 0.5f, "-12", true },      // wave_2_gain
    { "Mute Bdy", 0.0f, "0", false },      // wave_2_mute
    { "BdyOffset", 0.5f, "0", true },      // wave_2_offset
    { "BdyPhase", 0.5f, "0", true },       // wave_2_phase
    { "BdyPitch", 0.5f, "0", true },       // wave_2_pitch
    { "Solo Bdy", 0.0f, "0", false },      // wave_2_solo
    { "TailGain", 0.5f, "-12", true },     // wave_3_gain
    { "Mute Tail", 0.0f, "0", false },     // wave_3_mute
    { "TailOffset", 0.5f, "0", true },     // wave_3_offset
    { "TailPhase", 0.5f, "0", true },      // wave_3_phase
    { "TailPitch", 0.5f, "0", true },      // wave_3_pitch
    { "Solo Tail", 0.0f, "0", false },     // wave_3_solo
    { "Skew", 0.8f, "3.10631", false },    // wd_skew
    { "Zoom", 0.5f, "5", false },          // wd_zoom
};
// The framework's VST3 client adds a bypass switch of its own after the product's parameters.
std::vector<juce::AudioProcessorParameter*> product_parameters(juce::AudioPluginInstance& instance)
{
    // Compares pointers against the bypass parameter and keeps the host's order for the rest.
    std::vector<juce::AudioProcessorParameter*> result;
    for (auto* p : instance.getParameters())
        if (p != instance.getBypassParameter())
            result.push_back(p);
    return result;
}

TEST(HostParameters, HostSeesTheThirtySixParametersInIdOrderWithNamesDefaultsAndTexts)
{
    PluginHost host;
    auto instance = host.load();
    ASSERT_NE(instance, nullptr);

    // The bypass must exist and come last, so that the 36 product parameters fill positions 0 to
    // 35.
    ASSERT_NE(instance->getBypassParameter(), nullptr);
    EXPECT_EQ(instance->getParameters().getLast(), instance->getBypassParameter());

    const auto params = product_parameters(*instance);
    // A count mismatch ends the test here, before the loop could read past the table's end.
    ASSERT_EQ(params.size(), std::size(expected_parameters));
    for (size_t i = 0; i < params.size(); ++i)
    {
        const auto& e = expected_parameters[i];
        auto* p = params[i];
        SCOPED_TRACE(e.host_name);
        EXPECT_EQ(p->getName(128), e.host_name) << "position " << i;
        EXPECT_TRUE(p->getLabel().isEmpty());
        EXPECT_NEAR(p->getDefaultValue(), e.default_normalised, 1e-5);
        // A freshly loaded instance must still hold each default.
        EXPECT_NEAR(p->getValue(), e.default_normalised, 1e-5);
        EXPECT_EQ(p->getText(p->getDefaultValue(), 128), e.default_text);
        EXPECT_EQ(p->isAutomatable(), e.automatable);
    }
}

TEST(HostParameters, HostTextsConvertBothWays)
{
    PluginHost host;
    auto instance = host.load();
    ASSERT_NE(instance, nullptr);
    const auto params = product_parameters(*instance);
    ASSERT_EQ(params.size(), std::size(expected_parameters));

    // Row 16 of the table is wave_1_gain; the name check stops the test if the order has moved.
    auto* trs_gain = params[16];
    ASSERT_EQ(trs_gain->getName(128), "TrsGain");
    // A trailing unit is accepted, and text below the range, as "-500", gives 0; the range's ends
    // read "-80" and "24".
    EXPECT_NEAR(trs_gain->getValueForText("-12 dB"), 0.5f, 1e-5);
    EXPECT_EQ(trs_gain->getValueForText("-500"), 0.0f);
    EXPECT_EQ(trs_gain->getText(1.0f, 128), "24");
    EXPECT_EQ(trs_gain->getText(0.0f, 128), "-80");

    auto* out_gain = params[13];
    ASSERT_EQ(out_gain->getName(128), "OutGain");
    // Leading spaces are accepted, while text that is no number gives 0.
    EXPECT_NEAR(out_gain->getValueForText("  0.25"), 0.5f, 1e-5);
    EXPECT_EQ(out_gain->getValueForText("loud"), 0.0f);
}

} // namespace host_parameter_tests_cpp
} // namespace vlmr::test
