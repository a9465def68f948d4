/*
 * Drives a VoskUi built on a test InstanceRig by pressing, dragging and editing its widgets by id,
 * then reads the result back from the engine, state, settings, log, files and user messages. The
 * fixture gives the editor a launcher and an external drag that record what they are handed, and a
 * file chooser that never answers. Its destructor removes the tooltip setting and the user patch
 * and rendered kick folders, so each test starts from the same ground. Widgets are reached through
 * their observers with synthetic left-button events rather than through a window.
 */
#include "support/PackTestSupport.h"

#include "editor/PatchDialogs.h"
#include "editor/VoskUi.h"
#include "editor/WaveDisplay.h"
#include "engine/EngineSurface.h"
#include "engine/InstanceRig.h"
#include "foundation/DataFolders.h"
#include "foundation/LogFile.h"
#include "foundation/UserMessage.h"
#include "identifiers/SettingsKeys.h"
#include "state/ParamRegistry.h"
#include "state/PatchFile.h"
#include "state/PluginParam.h"
#include "state/TheState.h"
#include "state/VlmrUndoManager.h"
#include "support/LogLines.h"
#include "support/MessagePump.h"
#include "widgets/LabeledSlider.h"
#include "widgets/TextLabel.h"
#include "widgets/TextToggleButton.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <thread>

namespace vlmr
{
namespace vosk_ui_actions_tests_cpp
{
// Targets handed to RecordingLauncher, in the order the editor opened them.
struct Opened
{
    juce::StringArray targets;
};

// Records each target and returns an empty string.
class RecordingLauncher : public Launcher
{
public:
    explicit RecordingLauncher(Opened& record) : opened(record) {}
    juce::String open(const juce::String& target) override
    {
        opened.targets.add(target);
        return {};
    }
    Opened& opened;
};

// size_when_dragged stays -1 until a drag starts, then holds the file's size at that moment, so a
// test can tell whether the file was already complete.
struct Dragged
{
    juce::Array<juce::File> files;
    juce::int64 size_when_dragged = -1;
};

// Records each file it is given and reports every drag as started.
class RecordingDrag : public ExternalDrag
{
public:
    explicit RecordingDrag(Dragged& record) : dragged(record) {}
    bool start_file_drag(const juce::File& file) override
    {
        dragged.files.add(file);
        dragged.size_when_dragged = file.getSize();
        return true;
    }
    Dragged& dragged;
};

// Never calls the answer, so a dialog that asks it stays unanswered.
class NoChooser : public FileChooserSeam
{
public:
    void choose(const FileChooserRequest&, Answer) override {}
};

// A left-button event on c, pressed at down and now at at. c is both the event and the original
// component, so both points are in c's coordinates. The click count is 1, and the press time and
// event time are the same.
juce::MouseEvent event_at(juce::Component& c, juce::Point<float> down, juce::Point<float> at)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at,
                            juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f,
                            0.0f, 0.0f, &c, &c, now, down, now, 1, false);
}

class VoskUiActionsTest : public testing::Test
{
protected:
    VoskUiActionsTest()
    {
        EditorSeams seams;
        seams.chooser = std::make_unique<NoChooser>();
        seams.launcher = std::make_unique<RecordingLauncher>(opened);
        seams.drag = std::make_unique<RecordingDrag>(dragged);
        // opened and dragged are declared before editor, so the recording seams refer to members
        // that outlive it.
        editor = std::make_unique<VoskUi>(EngineSurface(*rig.processor), std::move(seams));
    }
    ~VoskUiActionsTest() override
    {
        // The editor goes before its setting and folders are removed.
        editor.reset();
        // Removes the tooltip switch's stored value and saves, so the next test sees the default
        // again.
        rig.processor->get_settings().removeValue(SettingsKeys::SHOW_TOOLTIPS);
        rig.processor->get_settings().saveIfNeeded();
        user_patches_dir().deleteRecursively();
        rendered_kicks_dir().deleteRecursively();
    }

    // A missing id fails the test with the id in the message.
    Layoutable& widget(const char* id)
    {
        auto* found = editor->get_kit().get_layoutable(id);
        EXPECT_NE(found, nullptr) << id;
        return *found;
    }
    // Sends only a press at the top-left corner, with no release: the widgets used with it act on
    // the press.
    void mouse_down(const char* id)
    {
        auto& c = widget(id).get_component();
        widget(id).get_observer().mouseDown(event_at(c, {}, {}));
    }
    // A tempo drag on the tempo label by dy pixels (negative: upwards), released at its end.
    void drag_tempo(float dy)
    {
        // Press and drag share the down point (5, 5), so the drag's distance is dy alone.
        auto& bpm = widget("bpm_value");
        auto& c = bpm.get_component();
        bpm.get_observer().mouseDown(event_at(c, { 5, 5 }, { 5, 5 }));
        bpm.get_observer().mouseDrag(event_at(c, { 5, 5 }, { 5, 5 + dy }));
        bpm.get_observer().mouseUp(event_at(c, { 5, 5 }, { 5, 5 + dy }));
    }
    EngineSurface& engine() { return surface; }
    VlmrUndoManager& undo() { return rig.processor->get_undo_manager(); }
    bool enabled(const char* id) { return widget(id).get_component().isEnabled(); }

    // Declared first, since surface and editor are both built on its processor.
    test::InstanceRig rig;
    // A separate EngineSurface over the same processor, through which the tests read and set the
    // engine.
    EngineSurface surface { *rig.processor };
    Opened opened;
    Dragged dragged;
    std::unique_ptr<VoskUi> editor;
};

// Start tempo, vertical drag in pixels, and the tempo expected after release.
struct TempoCase
{
    double start;
    float dy;
    double expected;
};

class TempoDrag : public VoskUiActionsTest, public testing::WithParamInterface<TempoCase>
{};

TEST_P(TempoDrag, FourHundredBpmPerEditorHeightWholeAndWithinLimits)
{
    ASSERT_EQ(editor->getHeight(), 800);
    // Following the host tempo is turned on first, so the test can see that the drag turns it off
    // and unticks tempo_sync.
    engine().set_follow_host_tempo(true);
    engine().set_tempo_bpm(GetParam().start);
    drag_tempo(GetParam().dy);
    EXPECT_EQ(engine().tempo_bpm(), GetParam().expected);
    EXPECT_FALSE(engine().follows_host_tempo());
    EXPECT_FALSE(editor->get_kit().get_as<TextToggleButton>("tempo_sync")->getToggleState());
    // -1 once the drag is released.
    EXPECT_EQ(editor->get_drag_start_bpm(), -1.0);
}

// At 400 bpm over 800 pixels, each pixel is 0.5 bpm: 100 up from 120 gives 170. 5000 down clamps
// to 20. 990 plus 50 clamps to 999. 90.7 with no movement becomes the whole 90.
INSTANTIATE_TEST_SUITE_P(Cases, TempoDrag,
                         testing::Values(TempoCase { 120.0, -100.0f, 170.0 }, TempoCase { 120.0, 5000.0f, 20.0 },
                                         TempoCase { 990.0, -100.0f, 999.0 }, TempoCase { 90.7, 0.0f, 90.0 }));

TEST_F(VoskUiActionsTest, AHostTempoThatIsNoNumberIsNeitherShownNorDragged)
{
    // The first tick shows the current tempo, which the NaN tick must leave as it is.
    editor->on_timer();
    auto* label = editor->get_kit().get_as<TextLabel>("bpm_value");
    const auto shown = label->text;
    engine().set_tempo_bpm(std::nan(""));
    editor->on_timer();
    EXPECT_EQ(label->text, shown);
    drag_tempo(-100.0f);
    // Dragging from a NaN tempo sets no tempo.
    EXPECT_TRUE(std::isnan(engine().tempo_bpm()));
}

TEST_F(VoskUiActionsTest, UndoAndRedoButtonsFollowTheHistoryAndLogWhatTheyDo)
{
    // History is cleared and the buttons updated by hand, so both start disabled.
    undo().clearUndoHistory();
    editor->update_undo_redo_buttons();
    EXPECT_FALSE(enabled("undo"));
    EXPECT_FALSE(enabled("redo"));

    const auto gain = rig.model().param_registry->get_param("wave_1_gain");
    undo().begin_transaction("change gain");
    gain->value->set_value01_undoable(0.25f);
    // Beginning another transaction leaves the gain change alone in the "change gain" step that
    // undo will name.
    undo().begin_transaction("next");
    // The history announces its changes asynchronously.
    EXPECT_TRUE(test::pump_until([this] { return enabled("undo"); }));
    EXPECT_FALSE(enabled("redo"));

    // Collects log lines written from here on, which must name both actions with the step.
    const test::LogWatch log;
    mouse_down("undo");
    EXPECT_TRUE(test::pump_until([this] { return enabled("redo") && ! enabled("undo"); }));
    mouse_down("redo");
    // Redo acts on the press itself: the gain is back at 0.25 without pumping.
    EXPECT_FLOAT_EQ(gain->value->get_value01(), 0.25f);
    const auto written = log.text();
    EXPECT_TRUE(written.contains("undo: change gain"));
    EXPECT_TRUE(written.contains("redo: change gain"));
}

TEST_F(VoskUiActionsTest, SelectingACurveSliderShowsItsCurveAndOtherSlidersKeepIt)
{
    auto* display = editor->get_kit().get_as<WaveDisplay>("wave_display");
    auto* pitch = editor->get_kit().get_as<LabeledSlider>("pitch");
    ASSERT_NE(pitch, nullptr);
    // Pitch has a curve, so the display takes crv_pitch and its parameter.
    editor->on_slider_selected(pitch);
    EXPECT_EQ(display->curve, engine().curve("crv_pitch"));
    EXPECT_EQ(display->curve_param, rig.model().param_registry->get_param("crv_pitch"));

    editor->on_slider_selected(editor->get_kit().get_as<LabeledSlider>("wv2_offset"));
    // Selecting wv2_offset leaves the pitch curve shown.
    EXPECT_EQ(display->curve, engine().curve("crv_pitch"));
}

TEST_F(VoskUiActionsTest, SwitchesWriteTheirSettingsAndFlags)
{
    auto* tooltips = editor->get_kit().get_as<TextToggleButton>("tooltips_on");
    // On and then off, so turning it off changes the stored value whatever it was. The read below
    // defaults to true, so false proves a stored false.
    tooltips->setToggleState(true, juce::sendNotificationSync);
    tooltips->setToggleState(false, juce::sendNotificationSync);
    EXPECT_FALSE(rig.processor->get_settings().getBoolValue(SettingsKeys::SHOW_TOOLTIPS, true));
    // Written at once, not at the next save of the settings.
    EXPECT_FALSE(rig.processor->get_settings().needsToBeSaved());

    editor->get_kit().get_as<TextToggleButton>("auto_play")->setToggleState(true, juce::sendNotificationSync);
    EXPECT_TRUE(engine().is_auto_playing());
    editor->get_kit().get_as<TextToggleButton>("auto_play")->setToggleState(false, juce::sendNotificationSync);
    EXPECT_FALSE(engine().is_auto_playing());
}

TEST_F(VoskUiActionsTest, AnEditedPatchNameRenamesAndSavesTheUserPatch)
{
    auto* name = editor->get_kit().get_as<TextLabel>("patch_name");
    // The label accepts only these characters and at most 36 of them.
    EXPECT_EQ(name->allowed_chars, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz _0123456789.+-");
    EXPECT_EQ(name->max_len, 36.0f);
    // Emitted as a finished edit: the state's name, the label and a file of that name in the user
    // patch folder must all follow.
    name->on_text_edited.emit("DEEP ONE");
    EXPECT_EQ(rig.model().the_state->get_patch_name(), "DEEP ONE");
    EXPECT_EQ(name->text, "DEEP ONE");
    EXPECT_TRUE(user_patches_dir().getChildFile("DEEP ONE.Brimvale").existsAsFile());
}

TEST_F(VoskUiActionsTest, TheProductLogoDragsAFinishedWavOfTheKickAndTheOtherLogosOpenTheirPages)
{
    // The press starts a drag of a rendered WAV. The equal sizes show the file was complete when
    // the drag began, and the reader proves it is a WAV at the kick's rate.
    mouse_down("vosk_logo");
    ASSERT_EQ(dragged.files.size(), 1);
    const auto file = dragged.files[0];
    EXPECT_EQ(file.getParentDirectory(), rendered_kicks_dir());
    EXPECT_EQ(dragged.size_when_dragged, file.getSize());
    std::unique_ptr<juce::AudioFormatReader> reader(
        juce::WavAudioFormat().createReaderFor(file.createInputStream().release(), true));
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->sampleRate, engine().latest_kick()->sample_rate);

    mouse_down("kavro_logo");
    mouse_down("vlmr_logo");
    // One https page per logo, in the order they were pressed.
    ASSERT_EQ(opened.targets.size(), 2);
    EXPECT_TRUE(opened.targets[0].startsWith("https://"));
    EXPECT_TRUE(opened.targets[1].startsWith("https://"));
}

TEST_F(VoskUiActionsTest, PatchArrowsStepThroughTheFactoryFolder)
{
    // From the fixture's starting state, the next arrow lands on an existing file in the factory
    // folder, and the previous arrow also loads an existing file.
    mouse_down("patch_next");
    const auto after = rig.model().the_state->loaded_patch_file;
    EXPECT_EQ(juce::File(after).getParentDirectory(), factory_patches_dir());
    EXPECT_TRUE(juce::File(after).existsAsFile());
    mouse_down("patch_prev");
    EXPECT_TRUE(juce::File(rig.model().the_state->loaded_patch_file).existsAsFile());
}

TEST_F(VoskUiActionsTest, AStepOntoAFileTooLargeForAPatchSaysWhyAndKeepsThePatch)
{
    const auto folder = user_patches_dir();
    const auto good = folder.getChildFile("A.Brimvale");
    ASSERT_TRUE(init_patch_file().copyFileTo(good));
    const auto oversized = folder.getChildFile("B.Brimvale");
    ASSERT_TRUE(oversized.create());
    // Grows the empty file to one byte over the patch limit without writing any content.
    std::filesystem::resize_file(oversized.getFullPathName().toStdString(),
                                 static_cast<std::uintmax_t>(max_patch_file_bytes + 1));
    // Loading A first makes the arrow step within the user folder, onto B.
    ASSERT_TRUE(rig.model().the_state->set_plugin_state_from_file(good, true, {}));

    mouse_down("patch_next");

    // The error names the reason, the size and the full path.
    EXPECT_EQ(rig.processor->get_user_message()->get_impl()->get_error_text(),
              "Can't load - patch too large (" + oversize_reason(max_patch_file_bytes + 1) +
                  "): " + oversized.getFullPathName());
    // The oversized file is not loaded; A stays the loaded patch.
    EXPECT_EQ(rig.model().the_state->loaded_patch_file, good.getFullPathName());
    folder.deleteRecursively();
}

TEST_F(VoskUiActionsTest, APackDroppedOnTheEditorInstallsTheFirstPathAndSaysWhichPack)
{
    const auto folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("drops");
    folder.createDirectory();
    // The upper-case .ZIP extension is accepted as a pack like .zip.
    const auto first = folder.getChildFile("Lowend_BrimvalePack.ZIP");
    const auto second = folder.getChildFile("Other_BrimvalePack.zip");
    for (const auto& zip : { first, second })
    {
        const auto bytes = test::make_zip({ { "Patches/Deep.Brimvale", "patch" } });
        ASSERT_TRUE(zip.replaceWithData(bytes.getData(), bytes.getSize()));
    }
    const juce::StringArray dropped { first.getFullPathName(), second.getFullPathName() };
    ASSERT_TRUE(VoskUi::is_pack_drag(dropped));
    EXPECT_FALSE(VoskUi::is_pack_drag({ folder.getChildFile("Lowend.wav").getFullPathName() }));

    // Only the first path is installed; Other is not. The message names the pack by the part of
    // the file name before "_BrimvalePack".
    editor->drop_pack_files(dropped);
    EXPECT_EQ(rig.processor->get_user_message()->get_impl()->get_info_text(), "Installed pack Lowend");
    EXPECT_TRUE(packs_dir().getChildFile("Lowend/Patches/Deep.Brimvale").existsAsFile());
    EXPECT_FALSE(packs_dir().getChildFile("Other").exists());
    packs_dir().deleteRecursively();
    folder.deleteRecursively();
}

// A host restores its session on its own thread while the producer steps through patches with the
// arrows: the restore forgets the stepped patch on the message thread, with its load, so that the
// next step starts from no file again and the two threads never share the path.
TEST_F(VoskUiActionsTest, AHostRestoreOnItsThreadWhileThePatchArrowsStepForgetsTheSteppedPatch)
{
    juce::MemoryBlock session;
    // Captured once, then restored again and again from the host thread.
    rig.processor->getStateInformation(session);
    // The host thread runs the restores while the message thread presses next (when step is set)
    // and pumps in 5 ms slices until done. done is atomic because both threads use it.
    const auto restore_on_host_thread = [&](int restores, bool step) {
        std::atomic<bool> done { false };
        std::thread host([&] {
            for (int i = 0; i < restores; ++i)
                rig.processor->setStateInformation(session.getData(), static_cast<int>(session.getSize()));
            done = true;
        });
        while (! done)
        {
            if (step)
                mouse_down("patch_next");
            test::pump_messages(5);
        }
        host.join();
    };
    // Six restores are raced against arrow steps. A step afterwards must still load a file, and
    // one restore without steps must then leave no loaded file.
    restore_on_host_thread(6, true);
    mouse_down("patch_next");
    ASSERT_FALSE(rig.model().the_state->loaded_patch_file.isEmpty());
    restore_on_host_thread(1, false);
    EXPECT_TRUE(rig.model().the_state->loaded_patch_file.isEmpty());

    // With no file remembered, the next step starts over and lands on an existing factory patch.
    mouse_down("patch_next");
    const juce::File stepped(rig.model().the_state->loaded_patch_file);
    EXPECT_EQ(stepped.getParentDirectory(), factory_patches_dir());
    EXPECT_TRUE(stepped.existsAsFile());
}

} // namespace vosk_ui_actions_tests_cpp
} // namespace vlmr
