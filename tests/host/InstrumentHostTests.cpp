#include "host/HostAudio.h"
#include "host/PluginHost.h"
#include "support/FactoryPatchesEnvironment.h"
#include "support/MessagePump.h"
#include "support/StereoBuffers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace vlmr::test
{
namespace instrument_host_tests_cpp
{

// The plug-in renders its kick on its message thread within one 50 ms tick of a change.
constexpr int render_settle_ms = 300;

// An instance is ready once its first kick is rendered on its own message thread, which a busy
// machine may take longer to reach than the usual tick: a probe note is played until it sounds
// (ten seconds at the most), then the instance is reset to silence.
std::unique_ptr<juce::AudioPluginInstance> load_ready(PluginHost& host, int max_block = host_block)
{
    constexpr juce::uint32 patience_ms = 10000;
    auto instance = host.load(48000.0, max_block);
    if (instance == nullptr)
        return instance;
    pump_messages(render_settle_ms);
    const auto deadline = juce::Time::getMillisecondCounter() + patience_ms;
    while (peak(play(*instance, host_block, note(0)), 0, host_block) == 0.0f &&
           juce::Time::getMillisecondCounter() < deadline)
        pump_messages(50);
    instance->reset();
    return instance;
}

// Hands a parameter change to the plug-in, which takes it with the next block.
void set_parameter(juce::AudioPluginInstance& instance, const juce::String& name, float value01)
{
    auto* parameter = PluginHost::parameter_named(instance, name);
    ASSERT_NE(parameter, nullptr);
    parameter->setValueNotifyingHost(value01);
    PluginHost::process(instance, 1);
}

TEST(InstrumentHost, ANoteGivesAKickThatOutlivesItsNoteOffOnBothChannels)
{
    PluginHost host;
    auto instance = load_ready(host);
    ASSERT_NE(instance, nullptr);
    const auto out = play(*instance, 24000, note(0));
    EXPECT_GT(peak(out, 0, 1000), 0.02f);
    EXPECT_GT(peak(out, 1000, 4000), 0.02f);
    EXPECT_GT(peak(out, 12000, 2000), 0.005f);
    for (int i = 0; i < out.getNumSamples(); ++i)
        ASSERT_EQ(out.getSample(0, i), out.getSample(1, i)) << i;
}

// From 51 samples after the second note on, only the second kick sounds: exactly the kick a
// single note plays.
TEST(InstrumentHost, ASecondNoteChokesTheFirstWithinFiftySamples)
{
    PluginHost host;
    auto single = load_ready(host);
    auto twice = load_ready(host);
    ASSERT_TRUE(single != nullptr && twice != nullptr);
    const auto alone = play(*single, 8000, note_on(0));
    auto both = note_on(0);
    both.addEvents(note_on(2000, 62), 0, -1, 0);
    const auto choked = play(*twice, 8000, both);
    EXPECT_LT(max_difference(choked, 2051, alone, 51, 5000), 1e-6f);
    EXPECT_GT(max_difference(choked, 2000, alone, 0, 40), 1e-4f); // the first kick still fades
}

TEST(InstrumentHost, VelocityScalesTheKickOnlyWhenSwitchedOn)
{
    PluginHost host;
    for (const bool velocity_on : { false, true })
    {
        auto loud = load_ready(host);
        auto soft = load_ready(host);
        ASSERT_TRUE(loud != nullptr && soft != nullptr);
        set_parameter(*loud, "Velocity", velocity_on ? 1.0f : 0.0f);
        set_parameter(*soft, "Velocity", velocity_on ? 1.0f : 0.0f);
        const auto full = play(*loud, 4096, note(0, 127));
        const auto half = play(*soft, 4096, note(0, 64));
        const float expected_ratio = velocity_on ? 8192.0f / 16383.0f : 1.0f;
        EXPECT_NEAR(peak(half, 0, 4096) / peak(full, 0, 4096), expected_ratio, 1e-4f) << velocity_on;
    }
}

// A second instance started without the INIT patch is silent; the restored state brings the
// parameters and the wave parts, so it then plays the very same kick.
TEST(InstrumentHost, AStateSavedByTheHostRestoresParametersPartsAndSound)
{
    PluginHost host;
    auto original = load_ready(host);
    ASSERT_NE(original, nullptr);
    set_parameter(*original, "BdyPitch", 0.7f);
    set_parameter(*original, "Vosk", 0.4f);
    pump_messages(render_settle_ms);
    juce::MemoryBlock state;
    original->getStateInformation(state);

    const auto backup = installed_init_patch().getSiblingFile("INIT.away");
    ASSERT_TRUE(installed_init_patch().moveFileTo(backup));
    auto restored = host.load(48000.0, host_block); // without its INIT patch it never sounds
    pump_messages(render_settle_ms);
    ASSERT_TRUE(backup.moveFileTo(installed_init_patch()));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(peak(play(*restored, 2048, note(0)), 0, 2048), 0.0f);
    restored->reset();

    restored->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    pump_messages(render_settle_ms);
    for (int i = 0; i < original->getParameters().size(); ++i)
        EXPECT_EQ(restored->getParameters()[i]->getValue(), original->getParameters()[i]->getValue())
            << original->getParameters()[i]->getName(100);
    // The original renders its changed kick on its own message thread; on a busy machine that
    // may come after the settling wait, so both play again until they agree (ten seconds at most).
    auto expected = play(*original, 12000, note(0));
    auto actual = play(*restored, 12000, note(0));
    const auto deadline = juce::Time::getMillisecondCounter() + 10000;
    while (max_difference(actual, 0, expected, 0, 12000) != 0.0f && juce::Time::getMillisecondCounter() < deadline)
    {
        pump_messages(50);
        original->reset();
        restored->reset();
        expected = play(*original, 12000, note(0));
        actual = play(*restored, 12000, note(0));
    }
    EXPECT_GT(peak(expected, 0, 12000), 0.02f);
    EXPECT_EQ(max_difference(actual, 0, expected, 0, 12000), 0.0f);
}

// The plug-in's own blob inside the host's state, changed in place.
juce::MemoryBlock with_corrupt_plugin_blob(const juce::MemoryBlock& host_state, const juce::String& from,
                                           const juce::String& to)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary(host_state.getData(), static_cast<int>(host_state.getSize()));
    auto* component = xml->getChildByName("IComponent");
    juce::MemoryBlock bytes;
    bytes.fromBase64Encoding(component->getAllSubText());
    // The blob holds binary lengths with zero bytes, so it is searched as bytes, not as text.
    auto* begin = static_cast<char*>(bytes.getData());
    auto* end = begin + bytes.getSize();
    const std::string needle = from.toStdString();
    auto* at = std::search(begin, end, needle.begin(), needle.end());
    EXPECT_NE(at, end) << from;
    if (at != end)
        std::copy_n(to.toRawUTF8(), needle.size(), at);
    component->deleteAllTextElements();
    component->addTextElement(bytes.toBase64Encoding());
    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary(*xml, result);
    return result;
}

TEST(InstrumentHost, ACorruptStateIsIgnoredAndTheStateStays)
{
    PluginHost host;
    auto instance = load_ready(host);
    ASSERT_NE(instance, nullptr);
    set_parameter(*instance, "TailPitch", 0.3f);
    pump_messages(render_settle_ms);
    juce::MemoryBlock good;
    instance->getStateInformation(good);
    const auto before = play(*instance, 4096, note(0));
    instance->reset();

    for (const auto& [from, to] :
         { std::pair<juce::String, juce::String> { "VC2!", "VC3!" },
           std::pair<juce::String, juce::String> { "<Brimvale_Plugin>", "<Brimvale_Plugix>" } })
    {
        const auto corrupt = with_corrupt_plugin_blob(good, from, to);
        set_parameter(*instance, "TailPitch", 0.6f);
        set_parameter(*instance, "TailPitch", 0.3f);
        instance->setStateInformation(corrupt.getData(), static_cast<int>(corrupt.getSize()));
        pump_messages(render_settle_ms);
        EXPECT_FLOAT_EQ(PluginHost::parameter_named(*instance, "TailPitch")->getValue(), 0.3f) << from;
        const auto after = play(*instance, 4096, note(0));
        instance->reset();
        EXPECT_EQ(max_difference(after, 0, before, 0, 4096), 0.0f) << from;
    }
}

// Two notes 10 samples apart across the 256 boundary: only a road that cuts the block there
// starts the second one at its own sample rather than with the first.
TEST(InstrumentHost, ABlockOf600IsCutAt256And512WithMidiReTimed)
{
    PluginHost host;
    auto reference = load_ready(host);
    auto cut = load_ready(host, 600);
    ASSERT_TRUE(reference != nullptr && cut != nullptr);
    const auto alone = play(*reference, 4000, note_on(0));

    auto both = note_on(250);
    both.addEvents(note_on(260, 62), 0, -1, 0);
    const auto out = play(*cut, 1200, both, 600);
    EXPECT_LT(max_difference(out, 260 + 51, alone, 51, 800), 1e-6f);
}

TEST(InstrumentHost, BypassSilencesTheBlockTheHostHandsIn)
{
    PluginHost host;
    auto instance = load_ready(host);
    ASSERT_NE(instance, nullptr);
    auto* bypass = instance->getBypassParameter();
    ASSERT_NE(bypass, nullptr);
    bypass->setValueNotifyingHost(1.0f);
    PluginHost::process(*instance, 1);

    juce::AudioBuffer<float> buffer(2, host_block);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < host_block; ++i)
            buffer.setSample(channel, i, 0.5f);
    auto midi = note_on(0);
    instance->processBlock(buffer, midi);
    EXPECT_EQ(buffer.getMagnitude(0, host_block), 0.0f);
}

} // namespace instrument_host_tests_cpp
} // namespace vlmr::test
