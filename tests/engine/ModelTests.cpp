/*
 * Checks the model inside a whole processor: start-up from the INIT patch or without it, mute and
 * solo audibility, auto-play timing, reset and note choking, and changes a host makes on its own
 * thread to parameters or to the whole state. Each test builds an InstanceRig, either prepared at
 * 48 kHz or with a rate of 0.0 to stay unprepared, and plays blocks through the processor. Work on
 * a host thread runs through run_on_host_thread, and pump_until polls a condition while messages
 * are pumped, so the asynchronous kick render can be awaited before the output is checked.
 */
#include "InstanceRig.h"

#include "engine/Playhead.h"
#include "engine/VoskVoice.h"
#include "engine/WaveState.h"
#include "foundation/PeakMeter.h"
#include "foundation/UserMessage.h"
#include "identifiers/StateIds.h"
#include "modulation/ModSrcProvider.h"
#include "modulation/ModStripState.h"
#include "modulation/Voice.h"
#include "modulation/VoskCurve.h"
#include "state/ParamRegistry.h"
#include "state/TheState.h"
#include "state/VlmrUndoManager.h"
#include "support/MessagePump.h"
#include "support/StereoBuffers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>
#include <vector>

namespace vlmr::test
{
namespace model_tests_cpp
{

juce::StringArray child_types(const juce::ValueTree& tree)
{
    juce::StringArray types;
    for (const auto& child : tree)
        types.add(child.getType().toString());
    return types;
}

// Sets the value directly, outside any undo transaction.
void set_param(VoskModel& model, const juce::String& id, float value01)
{
    model.param_registry->get_param(id)->value->set_value01(value01);
}

TEST(VoskModel, StartsWithTheInitPatchItsPartsInOrderAndAnEmptyHistory)
{
    InstanceRig rig(0.0);
    auto& model = rig.model();
    const auto parts = model.the_state->get_parts_tree();
    EXPECT_EQ(
        child_types(parts).joinIntoString(","),
        "mod_strip,MODS,Gain_Curve,Sat_Curve,Pitch_Curve,Cutoff_Curve,Reso_Curve,Dirt_Curve,WAVE_1,WAVE_2,WAVE_3");
    EXPECT_EQ(model.the_state->get_patch_name(), "INIT");
    EXPECT_EQ(model.the_state->loaded_patch_file, installed_init_patch().getFullPathName());
    EXPECT_FALSE(model.undo_manager->canUndo());
    EXPECT_FALSE(model.undo_manager->canRedo());
    EXPECT_FALSE(model.the_state->is_dirty());
    EXPECT_EQ(model.max_sub_block, 256);
    EXPECT_EQ(model.voice_count, 15);
    EXPECT_EQ(model.get_synth()->voice_list.size(), 15u);
    // The unprepared instance reports a rate of -1.
    EXPECT_EQ(model.get_sample_rate(), -1.0);

    // The INIT strip: the main envelope and one source per curve, each live in the provider.
    const auto strip = model.mod_strip_state->get_tree();
    EXPECT_EQ(child_types(strip).joinIntoString(","),
              "MAIN_ADSR,VOSK_CURVE,VOSK_CURVE,VOSK_CURVE,VOSK_CURVE,VOSK_CURVE,VOSK_CURVE");
    EXPECT_EQ(model.mod_src_provider->get_sources()->size(), 7u);
    for (const auto& source : strip)
        EXPECT_NE(model.mod_src_provider->find(get_object_id(source)), nullptr);
    EXPECT_EQ(parts.getChildWithName(StateIds::MODS).getNumChildren(), 6);
    for (int index = 0; index < 3; ++index)
        EXPECT_GT(model.get_wave_part(index)->get_playback()->get_length(), 0)
            << model.get_wave_part(index)->id.toString();
    EXPECT_EQ(model.value_to_string("master_gain", 0.5f), "");
}

TEST(VoskModel, WithoutTheInitPatchKeepsTheStateItsPartsBuiltAndSaysSo)
{
    const auto backup = installed_init_patch().getSiblingFile("INIT.backup");
    ASSERT_TRUE(installed_init_patch().moveFileTo(backup));
    {
        InstanceRig rig(0.0);
        auto& model = rig.model();
        // Without INIT the strip keeps only the six curve sources its parts built, with no
        // MAIN_ADSR.
        EXPECT_EQ(child_types(model.mod_strip_state->get_tree()).joinIntoString(","),
                  "VOSK_CURVE,VOSK_CURVE,VOSK_CURVE,VOSK_CURVE,VOSK_CURVE,VOSK_CURVE");
        EXPECT_EQ(model.mod_src_provider->get_sources()->size(), 6u);
        EXPECT_TRUE(model.the_state->loaded_patch_file.isEmpty());
        EXPECT_FALSE(model.undo_manager->canUndo());
    }
    ASSERT_TRUE(backup.moveFileTo(installed_init_patch()));
}

TEST(VoskModel, TheInitKickSoundsPastItsNoteOffOnBothChannels)
{
    InstanceRig rig;
    const auto start = rig.play(2000, InstanceRig::note(0));
    EXPECT_GT(rig.model().get_peak_meter()->get_level01(), 0.0f);
    const auto out = rig.play(48000);
    EXPECT_GT(peak(start, 0, 1000), 0.01f);
    EXPECT_GT(peak(start, 1000, 1000), 0.01f); // the note-off at 1000 does not end it
    EXPECT_GT(peak(out, 0, 10000), 0.01f);
    for (const auto* block : { &start, &out })
        for (int i = 0; i < block->getNumSamples(); ++i)
            ASSERT_EQ(block->getSample(0, i), block->getSample(1, i)) << i;
}

TEST(VoskModel, MuteAndSoloDecideWhichPartsSound)
{
    struct Case
    {
        std::vector<const char*> on;
        std::array<bool, 3> audible;
    };
    // A soloed part sounds even when it is also muted. While any solo is on, parts without a solo
    // are silent, and several solos sound together.
    const std::vector<Case> cases {
        { {}, { true, true, true } },
        { { "wave_1_mute" }, { false, true, true } },
        { { "wave_2_solo" }, { false, true, false } },
        { { "wave_2_solo", "wave_2_mute" }, { false, true, false } },
        { { "wave_1_solo", "wave_3_solo" }, { true, false, true } },
        { { "wave_1_mute", "wave_2_mute", "wave_3_mute" }, { false, false, false } },
    };
    InstanceRig rig(0.0);
    auto& model = rig.model();
    for (const auto& c : cases)
    {
        // Clears all six switches first, so no case inherits the one before it.
        for (const auto* id :
             { "wave_1_mute", "wave_2_mute", "wave_3_mute", "wave_1_solo", "wave_2_solo", "wave_3_solo" })
            set_param(model, id, 0.0f);
        for (const auto* id : c.on)
            set_param(model, id, 1.0f);
        const auto name = juce::StringArray(c.on.data(), static_cast<int>(c.on.size())).joinIntoString("+");
        for (int part = 0; part < 3; ++part)
            EXPECT_EQ(model.is_wave_audible(part), c.audible[static_cast<size_t>(part)]) << name << " part " << part;
        EXPECT_EQ(model.any_solo(), name.contains("solo")) << name;
    }
    // Part indices outside 0 to 2 are never audible.
    EXPECT_FALSE(model.is_wave_audible(-1));
    EXPECT_FALSE(model.is_wave_audible(3));
}

TEST(VoskModel, AutoPlayIntervalIsTheTruncatedBeatAndZeroWithoutTempoOrRate)
{
    // The interval is 60 / bpm × rate, truncated: 44100 × 60 / 130 = 20353.8 gives 20353. A tempo
    // or rate that is not positive, or NaN, gives 0.
    EXPECT_EQ(auto_play_interval(48000.0, 120.0), 24000);
    EXPECT_EQ(auto_play_interval(44100.0, 130.0), 20353);
    EXPECT_EQ(auto_play_interval(48000.0, 0.0), 0);
    EXPECT_EQ(auto_play_interval(48000.0, -60.0), 0);
    EXPECT_EQ(auto_play_interval(-1.0, 120.0), 0);
    EXPECT_EQ(auto_play_interval(48000.0, std::nan("")), 0);
    // A near-zero tempo still yields a huge positive interval rather than zero or a negative
    // value.
    EXPECT_GT(auto_play_interval(48000.0, 1e-300), 1000000000);
}

// Auto-play must sound exactly like the same notes played from MIDI: note 60, velocity 127,
// on every beat from the first sample after switching on, released 1000 samples later.
TEST(VoskModel, AutoPlayPlaysTheKickOnEveryBeatLikeMidiNotes)
{
    constexpr int length = 60000;
    juce::MidiBuffer beats;
    // A length of -1 copies every event, so notes fall at 0, 24000 and 48000, the 24000-sample
    // beat auto-play is expected to use here.
    beats.addEvents(InstanceRig::note(0), 0, -1, 0);
    beats.addEvents(InstanceRig::note(24000), 0, -1, 0);
    beats.addEvents(InstanceRig::note(48000), 0, -1, 0);
    const auto from_midi = InstanceRig().play(length, beats);

    InstanceRig auto_rig;
    auto_rig.model().set_auto_play(true);
    const auto from_auto_play = auto_rig.play(length, {}, 600); // host blocks need not fit the beat
    for (int i = 0; i < length; ++i)
        ASSERT_EQ(from_auto_play.getSample(0, i), from_midi.getSample(0, i)) << i;

    juce::MidiBuffer late_beats;
    late_beats.addEvents(InstanceRig::note(0), 0, -1, 0);
    late_beats.addEvents(InstanceRig::note(24001), 0, -1, 0);
    // A note one sample late already changes the output, so the match above is sample-exact.
    const auto late = InstanceRig().play(length, late_beats);
    EXPECT_NE(late.getSample(0, 24010), from_auto_play.getSample(0, 24010));
}

TEST(VoskModel, AutoPlayWithoutTempoPlaysNothingNewButDeliversItsPendingNoteOff)
{
    InstanceRig rig;
    auto& model = rig.model();
    model.set_auto_play(true);
    rig.play(256);
    auto* voice = model.get_synth()->voice_list[0];
    ASSERT_EQ(voice->state.load(), Voice::playing);

    // With the host tempo ignored and the tempo set to 0, the interval becomes 0, yet the pending
    // note-off at 1000 is still delivered.
    rig.processor->get_playhead().set_follow_host_tempo(false);
    rig.processor->get_playhead().set_bpm(0.0);
    rig.play(48000);
    EXPECT_EQ(voice->state.load(), Voice::released); // the note-off at 1000 arrived
    EXPECT_EQ(model.get_synth()->active_voice_count.load(), 1);

    // Once there is a tempo, the due note comes at the next sub-block.
    rig.processor->get_playhead().set_bpm(120.0);
    rig.play(256);
    EXPECT_EQ(model.get_synth()->voice_list[1]->state.load(), Voice::playing);
}

TEST(VoskModel, AutoPlayBeforeTheFirstPrepareStaysSilent)
{
    // Without a prepare the rate is -1, so the interval is 0 and no note ever starts.
    InstanceRig rig(0.0);
    rig.model().set_auto_play(true);
    const auto out = rig.play(2048);
    EXPECT_EQ(peak(out, 0, 2048), 0.0f);
    EXPECT_EQ(rig.model().get_synth()->active_voice_count.load(), 0);
}

TEST(VoskModel, SwitchingAutoPlayOffStopsNewNotes)
{
    InstanceRig rig;
    auto& model = rig.model();
    model.set_auto_play(true);
    rig.play(256);
    model.set_auto_play(false);
    rig.play(30000);
    // After 30000 samples, past the next beat at 24000, a second voice was never started.
    EXPECT_EQ(model.get_synth()->voice_list[1]->state.load(), Voice::idle);
}

TEST(VoskModel, ResetSilencesASoundingKickAtOnce)
{
    InstanceRig rig;
    const auto before = rig.play(512, InstanceRig::note(0));
    ASSERT_GT(peak(before, 0, 512), 0.01f);
    rig.processor->reset();
    const auto after = rig.play(512);
    EXPECT_EQ(peak(after, 0, 512), 0.0f);
    EXPECT_EQ(rig.model().get_synth()->active_voice_count.load(), 0);
}

TEST(VoskModel, ASecondNoteChokesTheFirstWithinFiftySamples)
{
    InstanceRig rig;
    rig.play(2000, InstanceRig::note(0));
    auto* first = rig.model().get_synth()->voice_list[0];
    ASSERT_NE(first->state.load(), Voice::idle);
    juce::MidiBuffer second;
    second.addEvent(juce::MidiMessage::noteOn(1, 62, static_cast<juce::uint8>(127)), 0);
    // A 51-sample block holding the new note is enough for the first voice to go fully idle.
    rig.play(51, second, 51);
    EXPECT_EQ(first->state.load(), Voice::idle);
    EXPECT_NE(rig.model().get_synth()->voice_list[1]->state.load(), Voice::idle);
}

void set_on_host_thread(VoskModel& model, const std::vector<std::pair<const char*, float>>& values)
{
    // Waits up to 20000 ms for the host thread to finish setting every value.
    EXPECT_TRUE(run_on_host_thread(
        [&] {
            for (const auto& [id, value01] : values)
                model.host_state->getParameter(id)->setValueNotifyingHost(value01);
        },
        20000));
}

// Mute and solo are not automatable, so a host thread's change of them emits nothing: the kick
// must still follow within a render tick, and the next note play it.
TEST(VoskModel, MuteAndSoloSetOnAHostThreadReachTheRegistryTheKickAndTheNextNote)
{
    struct Case
    {
        const char* name;
        std::array<float, 6> mute_solo; // wave_1..3_mute, wave_1..3_solo
        std::array<bool, 3> audible;
    };
    const Case cases[] {
        { "all muted", { 1, 1, 1, 0, 0, 0 }, { false, false, false } },
        { "BODY soloed, others muted", { 1, 0, 1, 0, 1, 0 }, { false, true, false } },
        { "nothing", { 0, 0, 0, 0, 0, 0 }, { true, true, true } },
    };
    const char* ids[] { "wave_1_mute", "wave_2_mute", "wave_3_mute", "wave_1_solo", "wave_2_solo", "wave_3_solo" };

    InstanceRig rig;
    auto& model = rig.model();
    // Five rounds over the cases give a race between a render tick and the host thread more than
    // one chance to show.
    for (int round = 0; round < 5; ++round)
    {
        for (const auto& c : cases)
        {
            std::vector<std::pair<const char*, float>> values;
            for (size_t i = 0; i < 6; ++i)
                values.emplace_back(ids[i], c.mute_solo[i]);
            // The render id taken before the change lets the wait require a render that started
            // after it.
            const int before = model.get_synth()->get_render_id();
            set_on_host_thread(model, values);
            // A tick may render while the host thread is half way through its changes; the
            // next tick must then render again with all of them.
            const auto& rendered = model.get_synth()->get_renderer().inputs;
            ASSERT_TRUE(pump_until(
                [&] { return model.get_synth()->get_render_id() > before && rendered.audible == c.audible; }, 5000))
                << c.name;

            for (size_t i = 0; i < 6; ++i)
                EXPECT_EQ(model.param_registry->get_param(ids[i])->get_value(), c.mute_solo[i]) << c.name;
            const auto& in = model.get_synth()->get_renderer().inputs;
            for (int part = 0; part < 3; ++part)
            {
                EXPECT_EQ(model.is_wave_audible(part), c.audible[static_cast<size_t>(part)]) << c.name << part;
                EXPECT_EQ(in.audible[static_cast<size_t>(part)], c.audible[static_cast<size_t>(part)]) << c.name;
            }
            // A note is played and then the processor is reset, so the next case starts from
            // silence.
            const float level = peak(rig.play(4096, InstanceRig::note(0)), 0, 4096);
            rig.processor->reset();
            if (c.audible == std::array<bool, 3> { false, false, false })
                EXPECT_EQ(level, 0.0f) << c.name;
            else
                EXPECT_GT(level, 0.001f) << c.name;
        }
    }
}

// The instance's own state with the main ADSR taken out of its strip and BODY's pitch moved.
juce::MemoryBlock without_main_adsr(const juce::MemoryBlock& blob)
{
    // Returns an empty block if the blob is not the processor's XML state.
    auto xml = juce::AudioProcessor::getXmlFromBinary(blob.getData(), static_cast<int>(blob.getSize()));
    EXPECT_NE(xml, nullptr);
    juce::MemoryBlock result;
    if (xml == nullptr)
        return result;
    auto* strip = xml->getChildByName("PARTS")->getChildByName(StateIds::mod_strip.toString());
    EXPECT_NE(strip->getChildByName(StateIds::MAIN_ADSR.toString()), nullptr);
    // Removes every MAIN_ADSR child, not only the first.
    while (auto* adsr = strip->getChildByName(StateIds::MAIN_ADSR.toString()))
        strip->removeChildElement(adsr, true);
    // Moving BODY's pitch makes the loaded state render a different kick, so the kick pointer
    // below must change.
    for (auto* param : xml->getChildWithTagNameIterator("PARAM"))
        if (param->getStringAttribute("id") == "wave_2_pitch")
            param->setAttribute("value", 7.0);
    juce::AudioProcessor::copyXmlToBinary(*xml, result);
    return result;
}

// The host restores a state on its own thread while a kick sounds: when its call returns, the
// next note plays the loaded kick and, without a main ADSR, ends after one sub-block; loading the
// first state again brings the long notes back.
TEST(VoskModel, AStateLoadedOnAHostThreadIsWhatTheNextNotePlays)
{
    InstanceRig rig;
    auto& model = rig.model();
    juce::MemoryBlock with_adsr;
    rig.processor->getStateInformation(with_adsr);
    const auto without_adsr = without_main_adsr(with_adsr);
    const auto load = [&](const juce::MemoryBlock& blob) {
        EXPECT_TRUE(run_on_host_thread(
            [&] { rig.processor->setStateInformation(blob.getData(), static_cast<int>(blob.getSize())); }, 20000));
    };

    for (int round = 0; round < 5; ++round)
    {
        const auto long_note = rig.play(2048, InstanceRig::note(0));
        EXPECT_GT(peak(long_note, 1024, 1024), 0.001f) << round << ": the main ADSR keeps the note";

        const auto kick_before = model.get_synth()->get_latest_kick();
        load(without_adsr);
        // By the time setStateInformation returns, the new kick is already published and no render
        // is pending.
        EXPECT_NE(model.get_synth()->get_latest_kick(), kick_before) << round;
        EXPECT_FALSE(model.get_synth()->is_kick_dirty()) << round;
        for (int note = 0; note < 3; ++note)
        {
            const auto out = rig.play(2048, InstanceRig::note(0));
            EXPECT_GT(peak(out, 0, 256), 0.001f) << round << "/" << note;
            // Without a main ADSR the voice ends after one 256-sample sub-block.
            EXPECT_EQ(peak(out, 256, 1792), 0.0f) << round << "/" << note << ": one sub-block only";
            const auto& voices = model.get_synth()->get_vosk_voices();
            EXPECT_TRUE(std::any_of(voices.begin(), voices.end(), [&](const VoskVoice* voice) {
                return voice->get_kick() == model.get_synth()->get_latest_kick();
            })) << "the note plays the loaded kick";
        }
        // Reloading the first state restores the main ADSR for the next round's long note.
        load(with_adsr);
    }
}

} // namespace model_tests_cpp
} // namespace vlmr::test
