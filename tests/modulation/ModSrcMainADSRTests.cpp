/*
 * Tests the main ADSR source as the model builds it through ModStateRig. The fixture replays the
 * synthesiser's order of calls: a note start with two 10-sample blocks and two modulation updates,
 * then per sub-block the block events around each playing voice. A voice stops only when its
 * envelope reads idle after a sub-block. The tests check that the source keeps a voice alive by
 * its envelope and hands the voice's modulated settings to that envelope. They also check that its
 * value is envelope output times amount, that it reads zero for unknown voices, and that the
 * audio-side events allocate nothing.
 */
#include "ModStateRig.h"
#include "SubBlock.h"
#include "foundation/AllocationCounter.h"
#include "identifiers/StateIds.h"
#include "modulation/ModSrcMainADSR.h"
#include "state/PluginParam.h"

#include <gtest/gtest.h>

namespace vlmr::test
{
namespace mod_src_main_adsr_tests_cpp
{

// The seven setting ids a main ADSR tree carries, in the order the registry's default tree lists
// them.
const juce::StringArray setting_ids { "A", "D", "S", "R", "ratio_a", "ratio_dr", "adsr_amt" };

// Drives voices and sources in the order the synthesiser does: note start with its two short
// blocks, and per sub-block the sources' block events around every active voice, which stops
// itself once its envelope is idle.
class MainAdsrTest : public testing::Test
{
protected:
    // Appending to the live strip fires its insert signal, which makes the rig create the source
    // and add it to the provider, so source_of can find it straight after.
    juce::ValueTree add_adsr_source()
    {
        auto tree = rig.source_registry->make_default_tree("MAIN_ADSR");
        rig.strip->get_tree().appendChild(tree, nullptr);
        return tree;
    }

    std::shared_ptr<IModSrc> source_of(const juce::ValueTree& tree) { return rig.provider->find(get_object_id(tree)); }

    Voice& voice(int index) { return *rig.synth.voice_list[static_cast<size_t>(index)]; }

    // The voice is marked playing and counted before note_started, so sources that walk active
    // voices already see it during the start events.
    void start(Voice& v)
    {
        v.state = Voice::playing;
        ++rig.synth.active_voice_count;
        rig.provider->note_started(v);
        rig.provider->voice_block_start(v, 10);
        rig.provider->voice_block_end(v, 10);
        rig.params->update_voice_modulation(v.get_index());
        rig.params->update_voice_modulation(v.get_index());
    }

    void release(Voice& v)
    {
        v.state = Voice::released;
        rig.provider->note_released(v);
    }

    void stop(Voice& v)
    {
        v.state = Voice::idle;
        --rig.synth.active_voice_count;
        rig.provider->voice_stopped(v);
    }

    // Mirrors one synthesiser sub-block. Block events wrap every playing voice, and the sample
    // count advances last, so the sources see the count as it was at the start of the block.
    void render_sub_block(int n = sub_block)
    {
        rig.provider->block_start(n);
        rig.params->tick_block(n);
        for (auto* v : rig.synth.voice_list)
        {
            if (! v->is_playing())
                continue;
            rig.provider->voice_block_start(*v, n);
            rig.params->tick_voice(v->get_index(), n);
            rig.provider->voice_block_end(*v, n);
            // This is the only place a voice ends by itself: an idle envelope after ticking stops
            // it and lowers the active count in the same sub-block.
            if (v->envelope.get_state() == AnalogADSR::idle)
                stop(*v);
        }
        rig.provider->block_end(n);
        rig.provider->advance_sample_count(n);
    }

    void set_setting(const juce::ValueTree& tree, const juce::String& id, float value01)
    {
        auto param = rig.params->get_dyn_param(tree, id);
        ASSERT_NE(param, nullptr) << id;
        param->value->set_value01(value01);
    }

    ModStateRig rig;
};

TEST_F(MainAdsrTest, KeepsAVoiceAliveFromNoteStartUntilItIsStopped)
{
    add_adsr_source();
    auto& v = voice(2);
    start(v);
    EXPECT_EQ(v.envelope.get_state(), AnalogADSR::attack);

    // About 1000 samples of attack and decay at the default sub-block size before the note is
    // released.
    for (int samples = 0; samples < 1000; samples += sub_block)
        render_sub_block();
    release(v);
    EXPECT_EQ(v.envelope.get_state(), AnalogADSR::release);

    // Two hundred more sub-blocks in release. The asserts below require the envelope to still be
    // releasing, so the voice is still playing and counted.
    for (int i = 0; i < 200; ++i)
        render_sub_block();
    EXPECT_TRUE(v.is_playing()) << "the note's length does not end the voice";
    EXPECT_EQ(v.envelope.get_state(), AnalogADSR::release);
    EXPECT_EQ(rig.synth.active_voice_count.load(), 1);

    stop(v); // the kick ended or the choke fade ran out
    EXPECT_EQ(v.envelope.get_state(), AnalogADSR::idle);
    EXPECT_EQ(v.envelope.get_output(), 0.0);
    release(v);
    EXPECT_EQ(v.envelope.get_state(), AnalogADSR::idle) << "releasing an idle envelope leaves it idle";
}

// With no main ADSR source nothing starts the envelope, so it reads idle after the first sub-block
// and render_sub_block stops the voice.
TEST_F(MainAdsrTest, WithoutAMainAdsrSourceANoteLastsOneSubBlock)
{
    auto& v = voice(0);
    start(v);
    EXPECT_TRUE(v.is_playing());
    render_sub_block();
    EXPECT_FALSE(v.is_playing());
    EXPECT_EQ(rig.synth.active_voice_count.load(), 0);
}

// Each round sets all seven settings to one level, plays three voices for ten sub-blocks, releases
// one and renders once more. Then it stops all three, so the next round starts with an active
// count of zero.
TEST_F(MainAdsrTest, ValuesStayZeroForEverySetting)
{
    const auto tree = add_adsr_source();
    const auto source = source_of(tree);
    ASSERT_NE(std::dynamic_pointer_cast<ModSrcMainADSR>(source), nullptr);
    EXPECT_FALSE(source->is_bipolar());

    for (const float setting : { 0.0f, 0.37f, 1.0f })
    {
        SCOPED_TRACE(setting);
        for (const auto& id : setting_ids)
            set_setting(tree, id, setting);
        for (int i = 0; i < 3; ++i)
            start(voice(i));
        for (int i = 0; i < 10; ++i)
            render_sub_block();
        release(voice(1));
        render_sub_block();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(source->get_voice_value(i), 0.0f) << "voice " << i;
        EXPECT_EQ(source->get_value(), 0.0f);
        for (int i = 0; i < 3; ++i)
            stop(voice(i));
    }
}

// A, S and the amount are moved off their defaults so a mismatch would show. With no routings, the
// amount's modulated value is the 0.4 set here.
TEST_F(MainAdsrTest, BlockStartHandsTheVoicesModulatedSettingsToItsEnvelope)
{
    const auto tree = add_adsr_source();
    set_setting(tree, "A", 0.25f);
    set_setting(tree, "S", 0.6f);
    set_setting(tree, "adsr_amt", 0.4f);
    auto& v = voice(5);
    start(v);

    const auto& settings = v.envelope.get_params();
    const auto modulated = [&](const char* id) {
        return static_cast<double>(rig.params->get_dyn_param(tree, id)->get_modulated_value(v.get_index()));
    };
    EXPECT_DOUBLE_EQ(settings.attack_s, modulated("A"));
    EXPECT_DOUBLE_EQ(settings.decay_s, modulated("D"));
    EXPECT_DOUBLE_EQ(settings.sustain, modulated("S"));
    EXPECT_DOUBLE_EQ(settings.release_s, modulated("R"));
    EXPECT_DOUBLE_EQ(settings.ratio_a, modulated("ratio_a"));
    EXPECT_DOUBLE_EQ(settings.ratio_dr, modulated("ratio_dr"));
    EXPECT_DOUBLE_EQ(settings.amount, modulated("adsr_amt"));
    EXPECT_NEAR(settings.amount, 0.4, 1e-6);
}

// Worked numbers: amount 0.5 gives 0.6 × 0.5 = 0.3 for voice 1 and 0.8 × 0.5 = 0.4 for voice 4.
// The global is the larger, 0.4; voice 9's 1.0 would give 0.5 but it is not playing. After voice 4
// stops, the global falls to 0.3.
TEST_F(MainAdsrTest, ValueIsEnvelopeOutputTimesAmountAndGlobalIsTheLargestActiveOne)
{
    // The product never steps the envelope; an output set by hand shows the arithmetic.
    const auto tree = add_adsr_source();
    const auto source = source_of(tree);
    set_setting(tree, "adsr_amt", 0.5f);
    start(voice(1));
    start(voice(4));
    voice(1).envelope.output = 0.6;
    voice(4).envelope.output = 0.8;
    voice(9).envelope.output = 1.0; // not playing
    for (auto* v : { &voice(1), &voice(4), &voice(9) })
        rig.provider->voice_block_end(*v, sub_block);

    EXPECT_FLOAT_EQ(source->get_voice_value(1), 0.3f);
    EXPECT_FLOAT_EQ(source->get_voice_value(4), 0.4f);
    EXPECT_FLOAT_EQ(source->get_value(), 0.4f) << "voice 9 does not play";
    stop(voice(4));
    EXPECT_FLOAT_EQ(source->get_value(), 0.3f);
}

// A BareVoice that was never added to the synth has no index in the voice list, and the value read
// at that index is zero.
TEST_F(MainAdsrTest, AVoiceOutsideTheListReadsZero)
{
    const auto source = source_of(add_adsr_source());
    BareVoice stray(rig.synth); // never added: no index
    source->voice_block_start(stray, sub_block);
    source->voice_block_end(stray, sub_block);
    EXPECT_EQ(source->get_voice_value(stray.get_index()), 0.0f);
}

// Built by hand so it skips the registry's completion, leaving the amount setting out; the
// envelope then gets an amount of 1.0.
TEST_F(MainAdsrTest, AMissingSettingReadsAsItsDefault)
{
    // A tree that never went through complete_tree, without its amount.
    auto tree = make_state_node(StateIds::MAIN_ADSR);
    for (const auto& id : setting_ids)
        if (id != "adsr_amt")
            add_dyn_param_node(tree, id);
    rig.strip->get_tree().appendChild(tree, nullptr);
    ASSERT_NE(source_of(tree), nullptr);

    start(voice(0));
    EXPECT_DOUBLE_EQ(voice(0).envelope.get_params().amount, 1.0);
}

// The warm-up sub-block runs before counting starts. The 30 notes wrap around the voice list, so a
// voice still playing from an earlier note is stopped before it is started again.
TEST_F(MainAdsrTest, AudioThreadEventsNeverAllocate)
{
    add_adsr_source();
    add_adsr_source();
    render_sub_block();

    ScopedAllocationCounter counter;
    for (int note = 0; note < 30; ++note)
    {
        auto& v = voice(note % ModStateRig::num_voices);
        if (v.is_playing())
            stop(v);
        start(v);
        render_sub_block();
        release(v);
        render_sub_block();
    }
    EXPECT_EQ(counter.get_count(), 0u);
}

} // namespace mod_src_main_adsr_tests_cpp
} // namespace vlmr::test
