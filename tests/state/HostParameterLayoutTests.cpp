/*
 * Checks the host parameter layout built from the definition registry. It covers the order and
 * host names of the published float parameters, and that each parameter carries its definition's
 * range, skew, default and flags. It also covers how values turn into text and back. FakeTextHook
 * plays the model's text hook: an id in its map returns that text, and any other id returns an
 * empty string, so the layout formats the real value itself.
 */
#include "state/HostParameterLayout.h"
#include "state/ParamDefRegistry.h"
#include "support/BareProcessor.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace vlmr::test
{
namespace host_parameter_layout_tests_cpp
{
// A text hook with texts of its own for some ids, like the model's.
class FakeTextHook : public Value2StringAccessor
{
public:
    std::map<juce::String, juce::String> texts;

    juce::String value_to_string(const juce::String& id, float) const override
    {
        const auto found = texts.find(id);
        // An empty string for an unmapped id makes the layout fall back to formatting the number.
        return found != texts.end() ? found->second : juce::String();
    }
};

class HostParameterLayoutTest : public ::testing::Test
{
protected:
    FakeTextHook hook;
    BareProcessor processor;
    // Built without an undo manager. Each test gets a fresh processor and tree.
    juce::AudioProcessorValueTreeState tree { processor, nullptr, "Brimvale_Plugin",
                                              create_host_parameter_layout(hook) };

    juce::AudioParameterFloat& param(const char* id)
    {
        auto* found = dynamic_cast<juce::AudioParameterFloat*>(tree.getParameter(id));
        if (found == nullptr)
            throw std::runtime_error(std::string("no host parameter ") + id);
        return *found;
    }
};

// The framework hides some of a float parameter's host-facing calls behind its base.
const juce::AudioProcessorParameter& as_host_sees(const juce::AudioParameterFloat& p)
{
    // Going through the base reference reaches getDefaultValue, getText and getValueForText the
    // way a host calls them.
    return p;
}

// Position in the processor's list, id, host name.
const std::pair<const char*, const char*> expected_order[] = {
    { "clip_on", "Clip" },
    { "crv_cutoff", "Cutoff" },
    { "crv_dirt", "Vosk" },
    { "crv_gain", "Gain" },
    { "crv_pitch", "Pitch" },
    { "crv_reso", "Reso" },
    { "crv_sat", "Glue" },
    { "fade_1_center", "F1_pos" },
    { "fade_1_length", "F1_len" },
    { "fade_2_center", "F2_pos" },
    { "fade_2_length", "F2_len" },
    { "fade_out_center", "Fout_pos" },
    { "fade_out_length", "Fout_len" },
    { "master_gain", "OutGain" },
    { "punch_protect_on", "Punch Protect" },
    { "velocity_on", "Velocity" },
    { "wave_1_gain", "TrsGain" },
    { "wave_1_mute", "Mute Trs" },
    { "wave_1_offset", "TrsOffset" },
    { "wave_1_phase", "TrsPhase" },
    { "wave_1_pitch", "TrsPitch" },
    { "wave_1_solo", "Solo Trs" },
    { "wave_2_gain", "BdyGain" },
    { "wave_2_mute", "Mute Bdy" },
    { "wave_2_offset", "BdyOffset" },
    { "wave_2_phase", "BdyPhase" },
    { "wave_2_pitch", "BdyPitch" },
    { "wave_2_solo", "Solo Bdy" },
    { "wave_3_gain", "TailGain" },
    { "wave_3_mute", "Mute Tail" },
    { "wave_3_offset", "TailOffset" },
    { "wave_3_phase", "TailPhase" },
    { "wave_3_pitch", "TailPitch" },
    { "wave_3_solo", "Solo Tail" },
    { "wd_skew", "Skew" },
    { "wd_zoom", "Zoom" },
};

// These eighteen ids must report themselves automatable, and every other host parameter must not.
const juce::StringArray automatable_ids { "crv_cutoff",   "crv_dirt",     "crv_gain",    "crv_pitch",
                                          "crv_reso",     "crv_sat",      "wave_1_gain", "wave_1_offset",
                                          "wave_1_phase", "wave_1_pitch", "wave_2_gain", "wave_2_offset",
                                          "wave_2_phase", "wave_2_pitch", "wave_3_gain", "wave_3_offset",
                                          "wave_3_phase", "wave_3_pitch" };

TEST_F(HostParameterLayoutTest, PublishesTheHostDefinitionsInCodePointOrderOfTheirIds)
{
    const auto& params = processor.getParameters();
    ASSERT_EQ(params.size(), (int)std::size(expected_order));
    for (int i = 0; i < params.size(); ++i)
    {
        auto* p = dynamic_cast<juce::AudioProcessorParameterWithID*>(params[i]);
        ASSERT_NE(p, nullptr);
        // Ids sort by code point, so "wd_skew" follows "wave_3_solo" because 'd' comes after 'a'.
        EXPECT_EQ(p->paramID, expected_order[i].first) << "position " << i;
        EXPECT_EQ(p->getName(100), expected_order[i].second) << "position " << i;
    }
    // Dynamic types are in the registry but are never published as host parameters.
    for (const char* dynamic_type : { "A", "D", "S", "R", "ratio_a", "ratio_dr", "adsr_amt", "amt" })
        EXPECT_EQ(tree.getParameter(dynamic_type), nullptr) << dynamic_type;
}

TEST_F(HostParameterLayoutTest, EachParameterCarriesItsDefinitionsRangeDefaultAndFlags)
{
    for (const auto& [id, host_name] : expected_order)
    {
        SCOPED_TRACE(id);
        const auto def = get_param_def(id);
        auto& p = param(id);
        EXPECT_EQ(p.getParameterID(), id);
        EXPECT_EQ(p.getVersionHint(), 1);
        EXPECT_TRUE(p.getLabel().isEmpty());
        EXPECT_EQ(p.getName(100), host_name);
        EXPECT_EQ(p.range.start, def.min);
        EXPECT_EQ(p.range.end, def.max);
        EXPECT_EQ(p.range.interval, 0.0f);
        EXPECT_EQ(p.range.skew, def.skew());
        EXPECT_FALSE(p.range.symmetricSkew);
        // get() returns the real default, while the host's getDefaultValue returns the normalised
        // default_position.
        EXPECT_EQ(p.get(), def.default_value());
        EXPECT_NEAR(as_host_sees(p).getDefaultValue(), def.default_position, 1e-5);
        EXPECT_EQ(p.isAutomatable(), automatable_ids.contains(id));
        EXPECT_FALSE(p.isMetaParameter());
        EXPECT_FALSE(p.isDiscrete());
        EXPECT_FALSE(p.isBoolean());
        EXPECT_FALSE(p.isOrientationInverted());
        EXPECT_EQ(p.getCategory(), juce::AudioProcessorParameter::genericParameter);
    }
}

TEST_F(HostParameterLayoutTest, SkewedDefaults)
{
    auto& master = param("master_gain");
    // master_gain spans 0..4. Its default position 0.5 maps to 0 + 4 × 0.5^(1/0.25) = 4 × 0.0625 =
    // 0.25.
    EXPECT_FLOAT_EQ(master.range.skew, 0.25f);
    EXPECT_FLOAT_EQ(master.get(), 0.25f);
    EXPECT_NEAR(as_host_sees(master).getDefaultValue(), 0.5f, 1e-6);

    EXPECT_NEAR(param("wd_skew").get(), 3.1063f, 5e-5);
}

TEST_F(HostParameterLayoutTest, ValueToTextFormatsTheRealValueUnlessTheModelHasAText)
{
    // Only these two ids get model text; every other case formats the real value.
    hook.texts["clip_on"] = "On";
    hook.texts["crv_pitch"] = "+12 st";

    struct Case
    {
        const char* id;
        float real;
        const char* text;
    };
    for (const auto& c : { Case { "wave_1_gain", -12.0f, "-12" }, Case { "crv_gain", 0.3f, "0.3" },
                           Case { "fade_1_center", 0.05f, "0.05" }, Case { "wd_skew", 3.1063113f, "3.10631" },
                           Case { "crv_reso", 0.0001f, "0.0001" }, Case { "wave_2_pitch", 24.0f, "24" },
                           Case { "wave_3_offset", -2.0f, "-2" }, Case { "clip_on", 0.0f, "On" },
                           Case { "crv_pitch", 0.5f, "+12 st" } })
    {
        auto& p = param(c.id);
        // The real value is normalised first because getText takes a 0..1 value.
        EXPECT_EQ(as_host_sees(p).getText(p.convertTo0to1(c.real), 1024), c.text) << c.id;
        // Hosts with narrow displays ask for short texts; a cut number would lie.
        EXPECT_EQ(as_host_sees(p).getText(p.convertTo0to1(c.real), 2), c.text) << c.id;
    }
}

TEST(HostValueToText, DecimalsAndUnit)
{
    FakeTextHook hook;
    struct Case
    {
        int decimals;
        const char* unit;
        float value;
        const char* text;
    };
    // Decimals 0 round halves away from zero (2.5 gives "3", -2.5 gives "-3"). Decimals -1 use the
    // general format, which switches to an exponent for very large or very small values. A unit is
    // appended after a space.
    for (const auto& c :
         { Case { 0, "", 2.5f, "3" }, Case { 0, "", -2.5f, "-3" }, Case { 0, "", 2.4f, "2" },
           Case { 2, "", 0.3f, "0.30" }, Case { 1, "", -12.0f, "-12.0" }, Case { -1, "dB", -12.0f, "-12 dB" },
           Case { -1, "", 1234567.0f, "1.23457e+06" }, Case { -1, "", 0.0000012f, "1.2e-06" } })
    {
        const HostValueToText to_text(c.decimals, hook, "wave_1_gain", c.unit);
        EXPECT_EQ(to_text(c.value, 1024), c.text) << c.value << " with " << c.decimals << " decimals";
    }

    hook.texts["wave_1_gain"] = "loud";
    // A model text also gets the unit appended.
    EXPECT_EQ(HostValueToText(-1, hook, "wave_1_gain", "dB")(3.0f, 1024), "loud dB");
}

TEST_F(HostParameterLayoutTest, TextToValueReadsTheLeadingNumber)
{
    struct Case
    {
        const char* text;
        float value;
    };
    // Leading whitespace and a plus sign are accepted, exponent notation is read, and text without
    // a leading number gives 0.
    for (const auto& c : { Case { "-12 dB", -12.0f }, Case { "   0.25", 0.25f }, Case { "no number", 0.0f },
                           Case { "", 0.0f }, Case { "+3.5x", 3.5f }, Case { "1e1", 10.0f } })
        EXPECT_FLOAT_EQ(host_text_to_value(c.text), c.value) << c.text;

    // The framework clamps what the text names into the parameter's range.
    EXPECT_FLOAT_EQ(as_host_sees(param("crv_gain")).getValueForText("7"), 1.0f);
    // wave_1_gain spans -80..24, so -500 lands at position 0. -12 is its skew centre and so sits
    // at position 0.5.
    EXPECT_FLOAT_EQ(as_host_sees(param("wave_1_gain")).getValueForText("-500 dB"), 0.0f);
    EXPECT_NEAR(as_host_sees(param("wave_1_gain")).getValueForText("-12 dB"), 0.5f, 1e-5);
}

} // namespace host_parameter_layout_tests_cpp
} // namespace vlmr::test
