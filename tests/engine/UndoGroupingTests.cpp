#include "InstanceRig.h"
#include "engine/WaveState.h"
#include "foundation/DataFolders.h"
#include "identifiers/StateIds.h"
#include "modulation/ModStripState.h"
#include "modulation/ModulationRegistry.h"
#include "modulation/VoskCurve.h"
#include "state/ParamRegistry.h"
#include "state/TheState.h"
#include "state/VlmrUndoManager.h"
#include "support/MessagePump.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <thread>

namespace vlmr::test
{
namespace undo_grouping_tests_cpp
{

// An editor's edit of one parameter: a step named after it, a host gesture and a value.
void edit(VoskModel& model, const juce::String& id, float value01)
{
    const auto param = model.param_registry->get_param(id);
    ASSERT_NE(param, nullptr) << id;
    auto& value = *param->value;
    model.undo_manager->begin_transaction(value.undo_name);
    value.begin_gesture();
    value.set_value01_undoable(value01);
    value.end_gesture();
    model.undo_manager->end_transaction();
}

float value01_of(VoskModel& model, const juce::String& id)
{
    return model.param_registry->get_param(id)->get_value01();
}

struct Edit
{
    const char* id;
    float value01;
};

// Wheel steps on one slider, then a click on a switch, then a step on another slider.
const Edit edits[] = { { "wave_1_gain", 0.55f },
                       { "wave_1_gain", 0.60f },
                       { "wave_1_gain", 0.65f },
                       { "wave_1_mute", 1.0f },
                       { "crv_pitch", 0.25f } };

// The framework lists the newest step first.
juce::StringArray oldest_first(juce::StringArray names)
{
    std::reverse(names.begin(), names.end());
    return names;
}

// The host parameter tree is copied into the state on a 100 ms timer; whether that copy runs
// between two edits or not at all must not change what the history holds.
class UndoGrouping : public testing::TestWithParam<int>
{};

TEST_P(UndoGrouping, EveryGestureIsOneNamedStepThatMarksTheStateUnsaved)
{
    InstanceRig rig(0.0);
    auto& model = rig.model();
    auto& undo = *model.undo_manager;
    // What happens right after the start-up patch loaded is the load's own settling, not an edit.
    pump_messages(start_up_settle_ms);
    ASSERT_FALSE(model.the_state->is_dirty());

    juce::StringArray expected_names;
    std::vector<float> before;
    for (const auto& e : edits)
    {
        before.push_back(value01_of(model, e.id));
        edit(model, e.id, e.value01);
        expected_names.add(model.param_registry->get_param(e.id)->value->undo_name);
        if (GetParam() > 0)
            pump_messages(GetParam());
        EXPECT_TRUE(model.the_state->is_dirty()) << e.id;
    }

    EXPECT_EQ(oldest_first(undo.getUndoDescriptions()), expected_names);

    for (size_t i = std::size(edits); i-- > 0;)
    {
        ASSERT_TRUE(undo.canUndo());
        undo.undo();
        EXPECT_FLOAT_EQ(value01_of(model, edits[i].id), before[i]) << "step " << i;
    }
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(model.the_state->is_dirty());

    for (size_t i = 0; i < std::size(edits); ++i)
    {
        ASSERT_TRUE(undo.canRedo());
        undo.redo();
        EXPECT_FLOAT_EQ(value01_of(model, edits[i].id), edits[i].value01) << "step " << i;
    }
    // Redone, the history is the edits' own again, and the copy into the tree that runs next
    // neither adds a step nor hands the parameters older values.
    EXPECT_EQ(oldest_first(undo.getUndoDescriptions()), expected_names);
    pump_messages(150);
    EXPECT_EQ(oldest_first(undo.getUndoDescriptions()), expected_names);
    for (const auto& e : { edits[2], edits[3], edits[4] })
        EXPECT_FLOAT_EQ(value01_of(model, e.id), e.value01) << e.id;
}

INSTANTIATE_TEST_SUITE_P(CopyTiming, UndoGrouping, testing::Values(0, 30, 150),
                         [](const auto& param_info) { return "pump" + std::to_string(param_info.param) + "ms"; });

// Everything a step may change: each host parameter's value, and the parts with the patch name
// and file. The unsaved-changes flag is left out: after a load it settles on a timer of its own.
struct Sound
{
    std::map<juce::String, float> params;
    juce::ValueTree parts;
};

// Whether two trees hold the same, whatever the order of their properties (an undo may put a
// property back at another place in the list).
bool same_tree(const juce::ValueTree& a, const juce::ValueTree& b)
{
    const auto counted = [](const juce::ValueTree& tree) {
        return tree.getNumProperties() - (tree.hasProperty(StateIds::dirty) ? 1 : 0);
    };
    if (a.getType() != b.getType() || counted(a) != counted(b) || a.getNumChildren() != b.getNumChildren())
        return false;
    for (int i = 0; i < a.getNumProperties(); ++i)
        if (const auto name = a.getPropertyName(i); name != StateIds::dirty)
            if (! b.hasProperty(name) || a[name] != b[name])
                return false;
    for (int i = 0; i < a.getNumChildren(); ++i)
        if (! same_tree(a.getChild(i), b.getChild(i)))
            return false;
    return true;
}

Sound sound_of(VoskModel& model)
{
    Sound sound;
    for (auto* parameter : model.processor->getParameters())
        if (const auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter))
            sound.params[ranged->paramID] = ranged->convertFrom0to1(ranged->getValue());
    sound.parts = model.the_state->get_parts_tree().createCopy();
    return sound;
}

void expect_sound(VoskModel& model, const Sound& expected, const std::string& when)
{
    const auto now = sound_of(model);
    for (const auto& [id, value] : expected.params)
        EXPECT_NEAR(now.params.at(id), value, 1e-4f * std::max(1.0f, std::abs(value))) << when << ": " << id;
    EXPECT_TRUE(same_tree(now.parts, expected.parts)) << when << ": the parts differ";
}

// One instance with a step already in its history, so that an undo that goes too far shows.
class UndoTableRig
{
public:
    UndoTableRig()
    {
        pump_messages(start_up_settle_ms);
        edit(model, "crv_reso", 0.35f);
    }
    ~UndoTableRig()
    {
        user_patches_dir().deleteRecursively();
        sample.deleteFile();
    }

    // The values a load must undo: a filter, a layer gain and the master gain.
    void set_sound(float value01, const juce::String& name)
    {
        for (const auto* id : { "crv_cutoff", "wave_2_gain", "master_gain" })
            edit(model, id, value01);
        model.the_state->set_patch_name(name, true);
    }

    // A patch file of the sound with these values; the state then goes back to other values.
    juce::File patch_with(float value01)
    {
        const auto file = user_patches_dir().getChildFile("Loaded.Brimvale");
        set_sound(value01, "Loaded");
        EXPECT_TRUE(model.the_state->save_plugin_state_to_file(file));
        set_sound(0.8f, "Before");
        return file;
    }

    // The host's state of the sound with these values; the state then goes back to other values.
    juce::MemoryBlock host_blob_with(float value01)
    {
        set_sound(value01, "Restored");
        juce::MemoryBlock state;
        rig.processor->getStateInformation(state);
        set_sound(0.8f, "Before");
        return state;
    }

    void restore_on_host_thread()
    {
        EXPECT_TRUE(run_on_host_thread(
            [&] { rig.processor->setStateInformation(blob.getData(), static_cast<int>(blob.getSize())); }));
    }

    juce::File write_sample() { return write_short_sine_wav(sample); }

    // A step that the editor leaves open, as its layer reset and its auto-zoom do.
    void open_step(const juce::String& name, std::initializer_list<Edit> values)
    {
        model.undo_manager->begin_transaction(name);
        for (const auto& e : values)
        {
            auto& value = *model.param_registry->get_param(e.id)->value;
            value.begin_gesture();
            value.set_value01_undoable(e.value01);
            value.end_gesture();
        }
    }

    void gesture(const juce::String& name, std::initializer_list<Edit> values)
    {
        open_step(name, values);
        model.undo_manager->end_transaction();
    }

    // A routing from the first source of the strip, as the editor adds one.
    void add_routing(const juce::String& dest, double depth)
    {
        auto routing = make_state_node(StateIds::MOD);
        routing.setProperty(StateIds::mod_src_uuid,
                            model.mod_strip_state->get_tree().getChild(0).getProperty(StateIds::object_id), nullptr);
        routing.setProperty(StateIds::mod_dest_uuid, dest, nullptr);
        routing.setProperty(StateIds::type_id, "mod_depth", nullptr);
        routing.setProperty(StateIds::value, depth, nullptr);
        model.undo_manager->begin_transaction("add routing");
        model.modulation_registry->get_tree().appendChild(routing, model.undo_manager);
        model.undo_manager->end_transaction();
    }

    InstanceRig rig { 0.0 };
    VoskModel& model = rig.model();
    VlmrUndoManager& undo = *model.undo_manager;
    const juce::File sample = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("undo.wav");
    // The host's state that a restore case hands over.
    juce::MemoryBlock blob;
};

struct UndoCase
{
    const char* name;
    // Makes what the action needs; not part of what is undone.
    std::function<void(UndoTableRig&)> prepare;
    std::function<void(UndoTableRig&)> act;
    // The undo steps the action makes.
    int steps;
    // A load settles the unsaved-changes flag half a second later; the next case waits for it.
    bool loads = false;
};

void no_preparation(UndoTableRig&) {}

const UndoCase undo_cases[] = {
    { "SliderDrag", no_preparation,
      [](UndoTableRig& t) {
          t.gesture("change Gain", { { "wave_1_gain", 0.3f }, { "wave_1_gain", 0.35f } });
      },
      1 },
    { "GestureOverTwoParameters", no_preparation,
      [](UndoTableRig& t) {
          t.gesture("change scale", { { "wd_zoom", 0.3f }, { "wd_skew", 0.6f } });
      },
      1 },
    { "Mute", no_preparation, [](UndoTableRig& t) { edit(t.model, "wave_1_mute", 1.0f); }, 1 },
    { "Solo", no_preparation, [](UndoTableRig& t) { edit(t.model, "wave_3_solo", 1.0f); }, 1 },
    { "Fade", no_preparation,
      [](UndoTableRig& t) {
          t.gesture("fade_1", { { "fade_1_center", 0.2f }, { "fade_1_length", 0.7f } });
      },
      1 },
    { "CurvePoint", no_preparation,
      [](UndoTableRig& t) {
          auto& curve = *t.model.get_curve("crv_cutoff");
          curve.begin_edit("add curve point");
          curve.add_point(VoskCurve::make_point(0.4f, 0.6f));
          t.undo.end_transaction();
      },
      1 },
    { "Sample", [](UndoTableRig& t) { t.write_sample(); },
      [](UndoTableRig& t) { t.model.get_wave_part(1)->load_file(t.sample.getFullPathName()); }, 1 },
    { "Routing", no_preparation, [](UndoTableRig& t) { t.add_routing("master_gain", 0.5); }, 1 },
    { "Rename", no_preparation, [](UndoTableRig& t) { t.model.the_state->set_patch_name("Renamed", true); }, 1 },
    // A save opens no step of its own: the name it gives joins the edit before it.
    { "EditThenSave", no_preparation,
      [](UndoTableRig& t) {
          edit(t.model, "master_gain", 0.3f);
          t.model.the_state->save_plugin_state_to_file(user_patches_dir().getChildFile("Saved.Brimvale"));
      },
      1 },
    { "EditThenFailedLoads", no_preparation,
      [](UndoTableRig& t) {
          edit(t.model, "master_gain", 0.3f);
          const char garbage[] = "VC2!garbage";
          t.model.the_state->set_plugin_state_from_data(garbage, static_cast<int>(sizeof(garbage)), true, {});
          t.model.the_state->set_plugin_state_from_file(user_patches_dir().getChildFile("Missing.Brimvale"), true, {});
      },
      1 },
    { "TwoEdits", no_preparation,
      [](UndoTableRig& t) {
          edit(t.model, "wave_2_pitch", 0.3f);
          edit(t.model, "master_gain", 0.3f);
      },
      2 },
    { "PatchFileLoad", [](UndoTableRig& t) { t.patch_with(0.2f); },
      [](UndoTableRig& t) {
          t.model.the_state->set_plugin_state_from_file(user_patches_dir().getChildFile("Loaded.Brimvale"), true, {});
      },
      1, true },
    { "InitPatchFromTheMenu", [](UndoTableRig& t) { t.set_sound(0.8f, "Before"); },
      [](UndoTableRig& t) { t.model.the_state->set_plugin_state_from_file(init_patch_file(), false, {}); }, 1, true },
    { "HostRestore", [](UndoTableRig& t) { t.blob = t.host_blob_with(0.2f); },
      [](UndoTableRig& t) {
          t.rig.processor->setStateInformation(t.blob.getData(), static_cast<int>(t.blob.getSize()));
      },
      1, true },
    { "HostRestoreFromAHostThread", [](UndoTableRig& t) { t.blob = t.host_blob_with(0.2f); },
      [](UndoTableRig& t) { t.restore_on_host_thread(); }, 1, true },
    { "LoadAfterAnEdit", [](UndoTableRig& t) { t.patch_with(0.2f); },
      [](UndoTableRig& t) {
          edit(t.model, "wave_1_phase", 0.9f);
          t.model.the_state->set_plugin_state_from_file(user_patches_dir().getChildFile("Loaded.Brimvale"), true, {});
      },
      2, true },
    { "LayerReset", [](UndoTableRig& t) { edit(t.model, "wave_2_gain", 0.9f); },
      [](UndoTableRig& t) {
          t.open_step("Init Body", { { "wave_2_gain", 0.5f }, { "wave_2_offset", 0.5f }, { "wave_2_pitch", 0.5f } });
      },
      1 },
    { "AutoZoom", no_preparation,
      [](UndoTableRig& t) {
          t.open_step("Auto Zoom", { { "wd_zoom", 0.8f } });
      },
      1 },
};

class UndoTable : public testing::TestWithParam<int>
{};

// Each action, undone and redone through the history as the editor's buttons do, takes the whole
// sound back and forth at once, whenever the periodic copy into the tree runs. The cases run one
// after the other on one instance, as a producer works.
TEST_P(UndoTable, UndoAndRedoTakeTheWholeSoundBackAndForth)
{
    const int pump_ms = GetParam();
    UndoTableRig t;
    for (const auto& action : undo_cases)
    {
        SCOPED_TRACE(action.name);
        action.prepare(t);
        if (pump_ms > 0)
            pump_messages(pump_ms);
        const auto before = sound_of(t.model);
        action.act(t);
        if (pump_ms > 0)
            pump_messages(pump_ms);
        const auto after = sound_of(t.model);

        for (int i = 0; i < action.steps; ++i)
            ASSERT_TRUE(t.undo.undo_step());
        expect_sound(t.model, before, "undone");
        for (int i = 0; i < action.steps; ++i)
            ASSERT_TRUE(t.undo.redo_step());
        expect_sound(t.model, after, "redone");

        // Nothing the copy writes later may land as a step of its own.
        const auto redone_history = t.undo.getUndoDescriptions().joinIntoString(" | ");
        pump_messages(150);
        EXPECT_EQ(t.undo.getUndoDescriptions().joinIntoString(" | "), redone_history);
        expect_sound(t.model, after, "redone, after the copy");
        for (int i = 0; i < action.steps; ++i)
            ASSERT_TRUE(t.undo.undo_step());
        expect_sound(t.model, before, "undone again");
        if (action.loads)
        {
            pump_messages(start_up_settle_ms);
            EXPECT_TRUE(t.undo.canRedo()) << "the load's settling dropped the redo";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(CopyTiming, UndoTable, testing::Values(0, 150),
                         [](const auto& param_info) { return "pump" + std::to_string(param_info.param) + "ms"; });

// Counts the values a parameter receives on the message thread.
struct MessageThreadWrites : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged(int, float) override
    {
        if (juce::MessageManager::existsAndIsCurrentThread())
            ++count;
    }
    void parameterGestureChanged(int, bool) override {}

    std::atomic<int> count { 0 };
};

// The copy into the tree runs on the message thread while a host thread keeps changing a
// parameter: it must record the changes, never hand an older value back to the parameter.
TEST(UndoGrouping, TheCopyIntoTheTreeNeverUndoesAHostThreadChange)
{
    InstanceRig rig(0.0);
    auto& model = rig.model();
    pump_messages(start_up_settle_ms);
    auto* mute = model.host_state->getParameter("wave_1_mute");
    MessageThreadWrites writes;
    mute->addListener(&writes);

    constexpr int changes = 20001;
    std::atomic<bool> done { false };
    std::thread host([&] {
        for (int i = 1; i <= changes; ++i)
            mute->setValueNotifyingHost(static_cast<float>(i % 2));
        done = true;
    });
    while (! done)
        model.host_state->copy_values_to_tree_undoable();
    host.join();
    model.host_state->copy_values_to_tree_undoable();
    mute->removeListener(&writes);

    EXPECT_EQ(writes.count.load(), 0);
    EXPECT_EQ(mute->getValue(), 1.0f);
    EXPECT_EQ(model.param_registry->get_param("wave_1_mute")->get_value01(), 1.0f);
    EXPECT_TRUE(model.the_state->is_dirty());
}

} // namespace undo_grouping_tests_cpp
} // namespace vlmr::test
