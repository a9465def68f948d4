/*
 * Tests the editor against a live VoskProcessor. Each test opens a VoskUi over the processor's
 * engine surface and drives it with synthetic presses, host-side parameter changes, file drops and
 * explicit timer ticks. It then checks the registered widgets, their colour attribute names,
 * labels and the undo history. The fixture addresses mute, solo and wave parts by part number from
 * 1, and host_edit wraps each change in one undo transaction and one gesture. TearDown clears the
 * two settings keys the tests touch and deletes the per-test folder, so recent directories and the
 * tooltip setting do not carry over between tests.
 */
#include "editor/FileDropLayout.h"
#include "editor/VoskUi.h"
#include "editor/WaveDisplay.h"
#include "engine/Playhead.h"
#include "engine/VoskModel.h"
#include "engine/VoskProcessor.h"
#include "engine/WaveState.h"
#include "identifiers/SettingsKeys.h"
#include "state/PluginParam.h"
#include "state/TheState.h"
#include "state/VlmrUndoManager.h"
#include "support/FactoryPatchesEnvironment.h"
#include "support/LogLines.h"
#include "support/MessagePump.h"
#include "support/TestSignals.h"
#include "uikit/ColourRegistry.h"
#include "uikit/Layouts.h"
#include "uikit/OGL_Layout.h"
#include "uikit/PollTicker.h"
#include "uikit/Syncable.h"
#include "widgets/ImageActionButton.h"
#include "widgets/LabeledSlider.h"
#include "widgets/LevelDisplay.h"
#include "widgets/SvgActionButton.h"
#include "widgets/TextActionButton.h"
#include "widgets/TextLabel.h"
#include "widgets/TextToggleButton.h"
#include "widgets/ToolTipWidget.h"
#include "widgets/UserMessageWidget.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <thread>

namespace vlmr
{
namespace vosk_ui_tests_cpp
{

juce::MouseEvent mouse_event(juce::Component& c, juce::ModifierKeys mods)
{
    // The event sits at the component's centre, with c as both event component and originator, and
    // the same point as the down position. A down and an up built here therefore count as a press
    // and release over the component, and the final false flag marks the event as not dragged.
    const auto at = c.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, mods,
                            juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, at, now, 1,
                            false);
}

// A press as the framework delivers it: the component's own handler first, then its listeners
// (the observer the editor wires through). Without release_on the mouse leaves before the
// release, which ends the press without a click.
void press(Layoutable& widget, juce::ModifierKeys mods = {}, bool release_on = true)
{
    auto& c = widget.get_component();
    // The down event adds the left button flag to the given modifiers, while the up event carries
    // the bare modifiers, since no button is held once it is released.
    const auto down = mouse_event(c, mods.withFlags(juce::ModifierKeys::leftButtonModifier));
    const auto up = mouse_event(c, mods);
    c.mouseDown(down);
    widget.get_observer().mouseDown(down);
    if (! release_on)
        c.mouseExit(up);
    c.mouseUp(up);
    widget.get_observer().mouseUp(up);
}

class VoskUiTest : public testing::Test
{
protected:
    void TearDown() override
    {
        processor.get_settings().removeValue(SettingsKeys::RECENTLY_USED_WAV_DIRS);
        processor.get_settings().removeValue(SettingsKeys::SHOW_TOOLTIPS);
        // Saving flushes the two removals, so the stored settings no longer hold the values these
        // tests wrote.
        processor.get_settings().saveIfNeeded();
        folder.deleteRecursively();
    }

    // Each call builds a fresh editor owned by the test. Destroying it is what writes the dtor log
    // line the first test counts.
    std::unique_ptr<VoskUi> open() { return std::make_unique<VoskUi>(EngineSurface(processor)); }

    // Tests number the parts 1 to 3 while the model indexes them from 0, so mute(2) reads the
    // model's index 1. The same holds for solo and wave.
    FloatValue& mute(int part) { return *processor.get_vosk_model().get_mute_param(part - 1)->value; }
    FloatValue& solo(int part) { return *processor.get_vosk_model().get_solo_param(part - 1)->value; }
    WaveState& wave(int part) { return *processor.get_vosk_model().get_wave_part(part - 1); }
    // Switches are read through their normalised value: above 0.5 counts as on.
    static bool is_on(FloatValue& v) { return v.get_value01() > 0.5f; }

    // A host edit: one gesture and one undo step, as a slider or switch makes it.
    void host_edit(FloatValue& value, float value01)
    {
        // The transaction is opened under the value's own undo name, so the step's description is
        // that name, which the solo test compares against getUndoDescription.
        processor.get_undo_manager().begin_transaction(value.undo_name);
        value.begin_gesture();
        value.set_value01_undoable(value01);
        value.end_gesture();
        processor.get_undo_manager().end_transaction();
    }

    static juce::File make_folder()
    {
        // createTempFile yields a unique, not yet existing path, and createDirectory turns it into
        // a folder, so each fixture instance gets its own.
        auto made = juce::File::createTempFile("vosk-ui");
        made.createDirectory();
        return made;
    }

    VoskProcessor processor;
    // Declared after processor, so it is initialised after the processor is built.
    const juce::File folder = make_folder();
};

// Returns the attribute's text as the layout holds it, which is a colour name and not a resolved
// colour. An unregistered id gives "<missing>" so the comparison fails readably. For a registered
// id the attribute is dereferenced directly, so it must exist on that widget.
juce::String colour_of(VoskUi& editor, const juce::String& id, const juce::String& attribute)
{
    auto* widget = editor.get_kit().get_layoutable(id);
    return widget != nullptr ? *widget->find_string_attribute(attribute) : juce::String("<missing>");
}

template <class T>
bool registered_as(VoskUi& editor, const juce::String& id)
{
    // Null both for an id the kit does not know and for a component of another concrete type.
    return dynamic_cast<T*>(editor.get_kit().get(id)) != nullptr;
}

// Depth-first over the whole child tree, each parent before its children, so widgets nested in
// layouts are found too.
void collect_syncables(juce::Component& root, std::vector<Syncable*>& found)
{
    for (auto* child : root.getChildren())
    {
        if (auto* syncable = dynamic_cast<Syncable*>(child))
            found.push_back(syncable);
        collect_syncables(*child, found);
    }
}

// Only labelled sliders and syncable buttons carry a parameter here. Any other Syncable yields
// null, which the binding test reports as a failure if it names a parameter.
PluginParam* bound_param(Syncable* syncable)
{
    if (auto* slider = dynamic_cast<LabeledSlider*>(syncable))
        return slider->get_param();
    if (auto* button = dynamic_cast<SyncableButton*>(syncable))
        return button->get_param().get();
    return nullptr;
}

TEST_F(VoskUiTest, OpensWithEveryComponentRegisteredAndLogsOneLineEachWay)
{
    // The watch is created before the inner block so it captures both the constructor's line and,
    // when the block ends and destroys the editor, the destructor's line.
    const test::LogWatch log;
    {
        auto editor = open();
        EXPECT_EQ(editor->getWidth(), 1120);
        EXPECT_EQ(editor->getHeight(), 800);
        EXPECT_EQ(editor->get_kit().get("plugin_ui"), editor.get());
        EXPECT_TRUE(registered_as<OGL_Layout>(*editor, "ogl_master"));
        for (auto id : { "main_rows", "wave_1_layout", "wave_2_layout", "wave_3_layout" })
            EXPECT_TRUE(registered_as<FileDropVLayout>(*editor, id)) << id;
        for (auto id : { "undo", "redo" })
            EXPECT_TRUE(registered_as<TextActionButton>(*editor, id)) << id;
        for (auto id : { "vlmr_logo", "kavro_logo" })
            EXPECT_TRUE(registered_as<ImageActionButton>(*editor, id)) << id;
        for (auto id :
             { "vosk_logo", "wav_1_prev", "wav_1_next", "wav_2_prev", "wav_2_next", "wav_3_prev", "wav_3_next",
               "wav_1_burger", "wav_2_burger", "wav_3_burger", "patch_burger", "patch_prev", "patch_next" })
            EXPECT_TRUE(registered_as<SvgActionButton>(*editor, id)) << id;
        EXPECT_TRUE(registered_as<WaveDisplay>(*editor, "wave_display"));
        EXPECT_TRUE(registered_as<LevelDisplay>(*editor, "level_meter"));
        EXPECT_TRUE(registered_as<UserMessageWidget>(*editor, "user_message"));
        EXPECT_TRUE(registered_as<ToolTipWidget>(*editor, "tooltips"));
        // Placed where the layout text names them, with the text's attributes.
        EXPECT_EQ(editor->get_kit().get("wave_display")->getParentComponent(), editor->get_kit().get("central"));
        auto* body = editor->get_kit().get_as<FileDropVLayout>("wave_2_layout");
        EXPECT_EQ(body->getParentComponent(), editor->get_kit().get("waves"));
        EXPECT_EQ(body->text, "DROP AUDIO");
        EXPECT_EQ(body->text_clr.name, "wave_2_clr");
        EXPECT_FLOAT_EQ(body->text_h, 0.3f);
        EXPECT_EQ(editor->get_kit().get_as<FileDropVLayout>("main_rows")->text, "DROP TO INSTALL PACK");
        EXPECT_EQ(editor->get_kit().get_as<TextLabel>("version")->text, "1.3");
        auto* master = editor->get_kit().get("ogl_master");
        EXPECT_EQ(master->getParentComponent(), editor.get());
        // At the default 1120 by 800 the master layout covers the editor exactly.
        EXPECT_EQ(master->getBounds(), editor->getLocalBounds());
        EXPECT_FALSE(editor->createComponentSnapshot(editor->getLocalBounds()).isNull());
    }
    const auto text = log.text();
    // Equal first and last positions allow at most one occurrence of each line. The non-negative
    // ctor position makes that line present, and the ordering check then needs a dtor line after
    // it.
    EXPECT_EQ(text.indexOf("VoskUi ctor"), text.lastIndexOf("VoskUi ctor"));
    EXPECT_EQ(text.indexOf("VoskUi dtor"), text.lastIndexOf("VoskUi dtor"));
    EXPECT_LT(text.indexOf("VoskUi ctor"), text.indexOf("VoskUi dtor"));
    EXPECT_GE(text.indexOf("VoskUi ctor"), 0);
    EXPECT_FALSE(text.contains("ERROR")) << text;
}

TEST_F(VoskUiTest, EveryWidgetThatNamesAParameterIsBoundToIt)
{
    auto editor = open();
    std::vector<Syncable*> syncables;
    collect_syncables(*editor, syncables);
    int named = 0;
    for (auto* syncable : syncables)
    {
        // Widgets with an empty sync_to are skipped and not counted, so named counts only widgets
        // that claim a parameter.
        if (syncable->sync_to.isEmpty())
            continue;
        ++named;
        auto* param = bound_param(syncable);
        ASSERT_NE(param, nullptr) << syncable->sync_to;
        EXPECT_EQ(param->def.id, syncable->sync_to);
    }
    // The sliders and switches of the layout text: wave parts, curves, zoom, gain and switches.
    EXPECT_GE(named, 30);
}

TEST_F(VoskUiTest, ThePatchNameFieldFollowsTheState)
{
    auto editor = open();
    auto* name = editor->get_kit().get_as<TextLabel>("patch_name");
    auto& state = *processor.get_vosk_model().the_state;
    EXPECT_EQ(name->text, state.get_patch_name());
    // The label is checked straight after the change with no pump or tick, so it must update
    // synchronously.
    state.set_patch_name("Deep Sub", true);
    EXPECT_EQ(name->text, "Deep Sub");
}

TEST_F(VoskUiTest, AMutedPartIsDimmedFromTheFirstPaint)
{
    // The part is muted before the editor exists, so the dim colour must come from construction
    // and not from a change notification.
    host_edit(mute(2), 1.0f);
    auto editor = open();
    EXPECT_EQ(colour_of(*editor, "clr_line_2", "back_clr"), "shade4");
    EXPECT_EQ(colour_of(*editor, "clr_line_1", "back_clr"), "wave_1_clr");
    auto* line = editor->get_kit().get("clr_line_2");
    // Snapshot of the line alone without children at scale 1, so the centre pixel is its
    // background: the registry's shade4 colour.
    const auto shot = line->createComponentSnapshot(line->getLocalBounds(), false, 1.0f);
    EXPECT_EQ(shot.getPixelAt(shot.getWidth() / 2, shot.getHeight() / 2),
              juce::Colour(ColourRegistry::shared().lookup("shade4")));
}

TEST_F(VoskUiTest, MutingAPartDimsItsPanelAndLeavesTheOthersLit)
{
    auto editor = open();
    host_edit(mute(2), 1.0f);
    // Muting part 2 switches every coloured element of its panel to shade4, across several
    // attribute kinds; only the offset grab takes shade5. Parts 1 and 3 keep their own colours.
    for (auto [id, attribute] : { std::pair { "clr_line_2", "back_clr" },
                                  { "wave2_wave1", "text_clr" },
                                  { "wave2_wave3", "text_clr" },
                                  { "body", "text_clr" },
                                  { "wave_2_src", "text_clr" },
                                  { "wav_2_burger", "off_clr" },
                                  { "wav_2_next", "off_clr" },
                                  { "wv2_gain", "bar_clr" } })
        EXPECT_EQ(colour_of(*editor, id, attribute), "shade4") << id;
    EXPECT_EQ(colour_of(*editor, "wv2_offset", "grab_clr"), "shade5");
    EXPECT_EQ(colour_of(*editor, "clr_line_1", "back_clr"), "wave_1_clr");
    EXPECT_EQ(colour_of(*editor, "wv3_pitch", "bar_clr"), "wave_3_clr_dim2");
    EXPECT_EQ(colour_of(*editor, "wav_3_prev", "off_clr"), "symb_on");
    // With no solo active, each mute switch's on colour is dialog_red, for the muted part and the
    // others alike.
    for (auto id : { "wv1_mute", "wv2_mute", "wv3_mute" })
        EXPECT_EQ(colour_of(*editor, id, "on_clr"), "dialog_red");

    host_edit(mute(2), 0.0f);
    EXPECT_EQ(colour_of(*editor, "clr_line_2", "back_clr"), "wave_2_clr");
}

TEST_F(VoskUiTest, APlainSoloClickEndsTheOtherSolosInTheClicksOwnUndoStep)
{
    auto editor = open();
    auto& kit = editor->get_kit();
    // A plain click on solo 1, then on solo 3: the second click ends solo 1. Parts 1 and 2 dim,
    // and all mute switches take shade5 as their on colour while a solo is active.
    press(*kit.get_layoutable("wv1_solo"));
    ASSERT_TRUE(is_on(solo(1)));
    press(*kit.get_layoutable("wv3_solo"));
    EXPECT_FALSE(is_on(solo(1)));
    EXPECT_TRUE(is_on(solo(3)));
    EXPECT_EQ(colour_of(*editor, "clr_line_1", "back_clr"), "shade4");
    EXPECT_EQ(colour_of(*editor, "clr_line_2", "back_clr"), "shade4");
    EXPECT_EQ(colour_of(*editor, "clr_line_3", "back_clr"), "wave_3_clr");
    for (auto id : { "wv1_mute", "wv2_mute", "wv3_mute" })
        EXPECT_EQ(colour_of(*editor, id, "on_clr"), "shade5");

    auto& undo = processor.get_undo_manager();
    // The newest step carries part 3's solo name, and one undo restores solo 1 together with
    // clearing solo 3. Ending solo 1 was therefore recorded inside the click's step, and only the
    // second undo removes the first click.
    EXPECT_EQ(undo.getUndoDescription(), solo(3).undo_name);
    undo.undo();
    EXPECT_TRUE(is_on(solo(1)));
    EXPECT_FALSE(is_on(solo(3)));
    undo.undo();
    EXPECT_FALSE(is_on(solo(1)));
}

TEST_F(VoskUiTest, ModifierClicksCombineSolos)
{
    auto editor = open();
    auto& kit = editor->get_kit();
    press(*kit.get_layoutable("wv3_solo"));
    // Shift, ctrl and alt each add solo 1 beside solo 3 instead of replacing it. Part 2 stays
    // dimmed because it is in neither solo.
    for (auto mods :
         { juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier, juce::ModifierKeys::altModifier })
    {
        press(*kit.get_layoutable("wv1_solo"), juce::ModifierKeys(mods));
        EXPECT_TRUE(is_on(solo(1))) << mods;
        EXPECT_TRUE(is_on(solo(3))) << mods;
        EXPECT_EQ(colour_of(*editor, "clr_line_1", "back_clr"), "wave_1_clr");
        EXPECT_EQ(colour_of(*editor, "clr_line_2", "back_clr"), "shade4");
        // Solo 1 is reset by a host edit, so each modifier starts from solo 3 alone.
        host_edit(solo(1), 0.0f);
    }
}

TEST_F(VoskUiTest, APressReleasedAwayFromTheSoloLeavesTheOtherSolosToLaterChanges)
{
    auto editor = open();
    host_edit(solo(2), 1.0f);
    // Released away from the switch, the press is no click: solo 1 stays off. Turning solo 1 on
    // afterwards through the host leaves solo 2 on, so ending other solos belongs to the plain
    // click and not to the value change.
    press(*editor->get_kit().get_layoutable("wv1_solo"), {}, false);
    EXPECT_FALSE(is_on(solo(1)));
    host_edit(solo(1), 1.0f);
    EXPECT_TRUE(is_on(solo(2)));
}

TEST_F(VoskUiTest, HostThreadSoloChangesRecolourOnTheMessageThread)
{
    auto editor = open();
    const test::LogWatch log;
    // A host loading a state on its own thread changes the value there; the editor shows it from
    // the message thread.
    std::thread host([this] { solo(3).set_value01(1.0f); });
    host.join();
    // The recolour reaches the editor through the message loop, so messages are pumped until part
    // 1 dims or the pump gives up.
    EXPECT_TRUE(test::pump_until([&] { return colour_of(*editor, "clr_line_1", "back_clr") == "shade4"; }));
    // The log must hold no line reporting work done outside the message thread.
    EXPECT_FALSE(log.text().contains("outside MT"));
}

TEST_F(VoskUiTest, MuteChangesThatNobodyAnnouncedShowAtTheNextTick)
{
    auto editor = open();
    // The change is made with no notification the editor acts on before the tick; calling on_timer
    // directly stands in for the next tick.
    std::thread host([this] { mute(1).set_value01(1.0f); });
    host.join();
    auto& kit = editor->get_kit();
    auto* mute_1 = kit.get_as<TextToggleButton>("wv1_mute");
    auto* solo_3 = kit.get_as<TextToggleButton>("wv3_solo");
    ASSERT_TRUE(mute_1 != nullptr && solo_3 != nullptr);
    editor->on_timer();
    EXPECT_EQ(colour_of(*editor, "clr_line_1", "back_clr"), "shade4");
    EXPECT_EQ(colour_of(*editor, "clr_line_2", "back_clr"), "wave_2_clr");
    EXPECT_TRUE(mute_1->getToggleState());

    // The switch follows back and forth, and showing the host's change is no edit of its own.
    std::thread([this] {
        mute(1).set_value01(0.0f);
        solo(3).set_value01(1.0f);
    }).join();
    editor->on_timer();
    EXPECT_FALSE(mute_1->getToggleState());
    EXPECT_TRUE(solo_3->getToggleState());
    EXPECT_FALSE(kit.get_as<TextToggleButton>("wv1_solo")->getToggleState());
    EXPECT_FALSE(is_on(mute(1)));
    EXPECT_TRUE(is_on(solo(3)));
    // The switches follow the host's values both ways, yet neither mute nor solo changes back and
    // nothing enters the undo history.
    EXPECT_FALSE(processor.get_undo_manager().canUndo());
}

// The tooltip line, as the pointer resting on each mute and solo switch shows it: the text says
// what the next click does.
TEST_F(VoskUiTest, TheMuteAndSoloTooltipsSayWhatAClickDoes)
{
    auto editor = open();
    juce::Component* hovered = nullptr;
    // The probe replaces desktop pointer queries: the hovered widget is whatever the test sets, no
    // button is ever down and every component counts as foreground. update_from_pointer thus reads
    // the hovered switch's tooltip deterministically.
    PointerProbe pointer;
    pointer.component_under_mouse = [&hovered] { return hovered; };
    pointer.any_button_down = [] { return false; };
    pointer.is_foreground = [](const juce::Component&) { return true; };
    ToolTipWidget line(processor.get_settings(), pointer);
    editor->addChildComponent(line);
    // Indexed by part - 1, in the order of parts 1 to 3.
    const char* names[] = { "TRANSIENT", "BODY", "TAIL" };
    for (int part = 1; part <= VoskUi::num_parts; ++part)
    {
        const juce::String name = names[part - 1];
        for (const juce::String action : { "mute", "solo" })
        {
            auto& value = action == "mute" ? mute(part) : solo(part);
            // Ids follow the pattern wv<part>_<action>, such as wv2_solo.
            hovered = editor->get_kit().get("wv" + juce::String(part) + "_" + action);
            ASSERT_NE(hovered, nullptr);
            line.update_from_pointer();
            EXPECT_EQ(line.getText(), "Click to " + action + " the " + name + ".");
            host_edit(value, 1.0f);
            line.update_from_pointer();
            EXPECT_EQ(line.getText(), "Click to un-" + action + " the " + name + ".");
            host_edit(value, 0.0f);
        }
    }
}

// A host that sets a size off the layout's aspect, as a window frame does: the layout is drawn
// exactly as at its own aspect, in the middle, and the rest shows the panel colour.
TEST_F(VoskUiTest, AnOffAspectSizeDrawsTheLayoutUnstretchedOnThePanel)
{
    auto editor = open();
    // The reference is drawn at the layout's own 1120 by 800 size.
    editor->setSize(1120, 800);
    const auto reference = editor->createComponentSnapshot(editor->getLocalBounds(), true, 1.0f);
    const juce::Colour panel(ColourRegistry::shared().lookup("panel_back_clr"));
    for (auto [width, height] : { std::pair { 1700, 800 }, { 1120, 1100 } })
    {
        editor->setSize(width, height);
        const auto content = editor->get_content_bounds();
        // The content keeps 1120 by 800 and is centred. At 1700 by 800 it starts at x (1700 -
        // 1120) / 2 = 290; at 1120 by 1100 at y 150.
        ASSERT_EQ(content.getWidth(), 1120) << width;
        ASSERT_EQ(content.getHeight(), 800) << width;
        EXPECT_EQ(content.getCentre(), editor->getLocalBounds().getCentre());
        const auto shot = editor->createComponentSnapshot(editor->getLocalBounds(), true, 1.0f);
        EXPECT_EQ(shot.getPixelAt(0, 0), panel) << width;
        EXPECT_EQ(shot.getPixelAt(width - 1, 0), panel) << width;
        // The editor's own bottom-right pixel shows the panel colour, so no resize grip is drawn
        // in the editor's corner.
        EXPECT_EQ(shot.getPixelAt(width - 1, height - 1), panel) << "a grip in the editor's own corner " << width;
        // One grip, over the one the layout draws in its corner.
        EXPECT_EQ(editor->resizableCorner, nullptr);
        EXPECT_TRUE(editor->get_grip().isVisible());
        EXPECT_EQ(editor->get_grip().getBounds().getBottomRight(), content.getBottomRight()) << width;
        // Edges may fall on other sub-pixel positions and blend a little differently.
        const auto far_apart = [](juce::Colour a, juce::Colour b) {
            // A pixel counts as different only if some channel differs by more than 32 of 255.
            constexpr int tolerance = 32;
            return std::abs(a.getRed() - b.getRed()) > tolerance || std::abs(a.getGreen() - b.getGreen()) > tolerance ||
                   std::abs(a.getBlue() - b.getBlue()) > tolerance;
        };
        int differing = 0;
        // Every pixel of the reference is compared with the pixel offset by the content's origin
        // in the new snapshot.
        for (int y = 0; y < 800; ++y)
            for (int x = 0; x < 1120; ++x)
                differing +=
                    far_apart(reference.getPixelAt(x, y), shot.getPixelAt(content.getX() + x, content.getY() + y));
        EXPECT_EQ(differing, 0) << width;
    }
}

TEST_F(VoskUiTest, SourceLabelsShowTheFileNameAndDimAMissingFile)
{
    const auto kick = folder.getChildFile("samples/Deep Kick.v2.wav");
    test::write_noise_wav(kick);
    auto editor = open();
    ASSERT_TRUE(wave(1).load_file(kick.getFullPathName()));
    auto* label = editor->get_kit().get_as<TextLabel>("wave_1_src");
    // Only the last extension is dropped: "Deep Kick.v2.wav" shows as "Deep Kick.v2".
    EXPECT_EQ(label->text, "Deep Kick.v2");
    EXPECT_EQ(label->text_clr.name, "text_normal");
    // Loading a file records its folder as the recently used sample folder.
    EXPECT_EQ(processor.get_settings().getValue(SettingsKeys::RECENTLY_USED_WAV_DIRS),
              kick.getParentDirectory().getFullPathName());

    kick.deleteFile();
    // The mute edit on part 3 only makes the editor recolour. Part 1's label then dims because its
    // file no longer exists.
    host_edit(mute(3), 1.0f);
    EXPECT_EQ(label->text_clr.name, "shade4");
}

TEST_F(VoskUiTest, SourcesStoredByOtherSystemsShowTheirPlainName)
{
    auto editor = open();
    auto* label = editor->get_kit().get_as<TextLabel>("wave_2_src");
    // Stored paths with either separator reduce to the bare name without extension, and an empty
    // source shows empty. None of these files exist here, so each label is dimmed.
    for (auto [stored, shown] : { std::pair { "C:\\Samples\\Kicks\\Boom.wav", "Boom" },
                                  { "/Library/Application Support/Velmora/Brimvale/Tail.aif", "Tail" },
                                  { "", "" } })
    {
        wave(2).set_source_outside_history(stored);
        EXPECT_EQ(label->text, shown) << stored;
        EXPECT_EQ(label->text_clr.name, "shade4") << stored;
    }
    // Sources set outside the history leave the recently used folder unset.
    EXPECT_TRUE(processor.get_settings().getValue(SettingsKeys::RECENTLY_USED_WAV_DIRS).isEmpty());
}

TEST_F(VoskUiTest, CopyReloadsTheSourcePartsFileAndAMissingFileChangesNothing)
{
    const auto kick = folder.getChildFile("Punch.wav");
    test::write_noise_wav(kick);
    ASSERT_TRUE(wave(1).load_file(kick.getFullPathName()));
    auto editor = open();
    const auto before = wave(3).get_file_path();
    // The wave1_wave2 button loads part 1's file into part 2, and part 2's label updates to the
    // new name.
    press(*editor->get_kit().get_layoutable("wave1_wave2"));
    EXPECT_EQ(wave(2).get_file_path(), kick.getFullPathName());
    EXPECT_EQ(editor->get_kit().get_as<TextLabel>("wave_2_src")->text, "Punch");

    kick.deleteFile();
    press(*editor->get_kit().get_layoutable("wave2_wave3"));
    // With the source file gone, copying part 2 into part 3 leaves part 3's path as it was.
    EXPECT_EQ(wave(3).get_file_path(), before);
}

struct DragCase
{
    const char* name; // created under the test folder; a trailing '/' makes a folder
    // The expected result of is_wave_drag for that path.
    bool accepted;
};

class WaveDrag : public VoskUiTest, public testing::WithParamInterface<DragCase>
{};

TEST_P(WaveDrag, TakesAnExistingFileThatIsNoZip)
{
    juce::String name(GetParam().name);
    // The trailing '/' is stripped before building the path; it only selects a folder.
    const auto target = folder.getChildFile(name.trimCharactersAtEnd("/"));
    if (name.endsWith("/"))
    {
        ASSERT_TRUE(target.createDirectory());
    }
    else if (name != "missing.wav")
    {
        ASSERT_TRUE(target.replaceWithText("x"));
    }
    // The second entry is not a real file, yet accepted cases pass, so that entry does not fail
    // the check.
    EXPECT_EQ(VoskUi::is_wave_drag({ target.getFullPathName(), "ignored" }), GetParam().accepted) << name;
}

// Any existing file except a zip is accepted, including a text file, and the zip test ignores
// case. Folders and missing files are refused.
INSTANTIATE_TEST_SUITE_P(Paths, WaveDrag,
                         testing::Values(DragCase { "kick.wav", true }, DragCase { "notes.txt", true },
                                         DragCase { "kick.zip", false }, DragCase { "Pack.ZiP", false },
                                         DragCase { "samples/", false }, DragCase { "missing.wav", false }));

TEST_F(VoskUiTest, ADroppedSampleLoadsInOneUndoStepAndOtherDropsChangeNothing)
{
    // An empty list and a relative path are both refused.
    EXPECT_FALSE(VoskUi::is_wave_drag({}));
    EXPECT_FALSE(VoskUi::is_wave_drag({ "relative/kick.wav" }));
    const auto kick = folder.getChildFile("Drop.wav");
    test::write_noise_wav(kick);
    const auto text = folder.getChildFile("readme.txt");
    text.replaceWithText("not audio");
    auto editor = open();
    auto* part = editor->get_kit().get_as<FileDropVLayout>("wave_2_layout");
    auto* main_rows = editor->get_kit().get_as<FileDropVLayout>("main_rows");
    // The main rows zone refuses a plain sample.
    EXPECT_FALSE(main_rows->isInterestedInFileDrag({ kick.getFullPathName() }));
    const auto before = wave(2).get_file_path();

    // A text file dropped on a part changes nothing. The sample then loads, and a single undo
    // restores the previous source.
    part->filesDropped({ text.getFullPathName() }, 1, 1);
    EXPECT_EQ(wave(2).get_file_path(), before);
    part->filesDropped({ kick.getFullPathName() }, 1, 1);
    EXPECT_EQ(wave(2).get_file_path(), kick.getFullPathName());
    processor.get_undo_manager().undo();
    EXPECT_EQ(wave(2).get_file_path(), before);
}

TEST_F(VoskUiTest, TheTickShowsTempoSaveStatePitchAndTheTooltipSetting)
{
    auto editor = open();
    auto& kit = editor->get_kit();
    // Nothing has rendered yet: the pitch is unknown.
    PollTicker::advance(1);
    EXPECT_EQ(kit.get_as<TextLabel>("pitch_estimate")->text, "?");
    EXPECT_EQ(kit.get_as<TextLabel>("pitch_hz")->text, "???Hz");
    // A tempo beyond the integers shows the largest.
    for (auto [bpm, shown] :
         { std::pair { 90.5, "91" }, { 90.4, "90" }, { 95.0, "95" }, { 1e12, "2147483647" }, { 96.0, "96" } })
    {
        processor.get_playhead().set_bpm(bpm);
        editor->on_timer();
        EXPECT_EQ(kit.get_as<TextLabel>("bpm_value")->text, shown) << bpm;
    }

    auto& state = *processor.get_vosk_model().the_state;
    // Within 50 ms: on the next 33 ms tick of the editors' clock.
    state.set_dirty(true);
    PollTicker::advance(1);
    EXPECT_EQ(kit.get_as<TextActionButton>("save_patch")->text_clr.name, "dialog_red");
    state.set_dirty(false);
    PollTicker::advance(1);
    EXPECT_EQ(kit.get_as<TextActionButton>("save_patch")->text_clr.name, "shade5");

    // After a tick the pitch labels show the engine's note text, and its Hz text with the unit
    // appended.
    EXPECT_EQ(kit.get_as<TextLabel>("pitch_estimate")->text, editor->get_engine().pitch_note_text());
    EXPECT_EQ(kit.get_as<TextLabel>("pitch_hz")->text, editor->get_engine().pitch_hz_text() + "Hz");

    auto* tooltips_on = kit.get_as<TextToggleButton>("tooltips_on");
    int notified = 0;
    Receiver counter;
    // The switch must follow the setting without emitting on_new_state, so the count stays 0.
    tooltips_on->on_new_state.connect(counter, [&notified](bool) { ++notified; });
    processor.get_settings().setValue(SettingsKeys::SHOW_TOOLTIPS, false);
    editor->on_timer();
    EXPECT_FALSE(tooltips_on->getToggleState());
    processor.get_settings().setValue(SettingsKeys::SHOW_TOOLTIPS, true);
    editor->on_timer();
    EXPECT_TRUE(tooltips_on->getToggleState());
    EXPECT_EQ(notified, 0);
}
} // namespace vosk_ui_tests_cpp
} // namespace vlmr
