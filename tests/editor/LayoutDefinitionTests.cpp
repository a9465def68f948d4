/*
 * Checks that the editor's embedded layout text builds the expected component trees and
 * attributes. The fixture builds a VoskUi on a processor while a LogWatch records log lines. It
 * then has the editor's LayoutReader build a second kit for the file-exists dialog, whose root is
 * a DialogFrame. Tests look components up by id in either kit and compare parents, attribute
 * values, log text and the reader's records of expanded lines.
 */
#include "editor/FileDropLayout.h"
#include "editor/VoskUi.h"
#include "engine/VoskModel.h"
#include "engine/VoskProcessor.h"
#include "state/TheState.h"
#include "support/LogLines.h"
#include "uikit/LayoutReader.h"
#include "uikit/Layouts.h"
#include "uikit/UiKit.h"
#include "widgets/LabeledSlider.h"
#include "widgets/TextActionButton.h"
#include "widgets/TextLabel.h"
#include "widgets/TextToggleButton.h"

#include <gtest/gtest.h>

namespace vlmr
{
namespace layout_definition_tests_cpp
{
// The frame of the file-exists dialog as its layout section configures it.
struct DialogFrame : V_Layout
{
    // center_h is registered as a float attribute so the layout section can set it; its 0.6
    // default lets the tests tell that the 0.59 they read came from the text.
    DialogFrame() { add_float_attribute("center_h", center_h); }
    float center_h = 0.6f;
};

// The product editor's kit, and the dialog's kit built by the editor's reader from the same
// embedded layout text.
class LayoutDefinitionTest : public testing::Test
{
protected:
    LayoutDefinitionTest()
    {
        // The root frame must be in the kit under the section's name before build_kit reads the
        // layout into it.
        dialog.add("FileExistsDialog", new DialogFrame, true);
        ui.get_layout_reader().build_kit(dialog);
    }

    // Members are built in declaration order, so the watch already records when the editor is
    // built below.
    test::LogWatch log;
    VoskProcessor processor;
    VoskUi ui { EngineSurface(processor) };
    UiKit& editor = ui.get_kit();
    UiKit dialog { "FileExistsDialog" };
    LayoutReader& reader = ui.get_layout_reader();
};

// A depth-first search that returns the first toggle, in child order, whose text matches.
TextToggleButton* find_toggle(juce::Component& root, const juce::String& text)
{
    for (auto* child : root.getChildren())
    {
        if (auto* toggle = dynamic_cast<TextToggleButton*>(child); toggle != nullptr && toggle->text == text)
            return toggle;
        if (auto* found = find_toggle(*child, text))
            return found;
    }
    return nullptr;
}

// Macro names from the layout text; if one still appears in a record, its expansion was
// incomplete.
juce::StringArray macro_names()
{
    return {
        "just_left",    "just_right",   "just_top",    "just_bottom",         "just_centred",        "SPACER",
        "v_bar_slider", "h_bar_slider", "fx_slider",   "text_btn_with_frame", "text_toggle_w_frame", "TRANS_SLIDER",
        "BODY_SLIDER",  "TAIL_SLIDER",  "ZOOM_SLIDER", "CURVE_SLIDER",        "PUNCH_PROTECT",       "PATCH_NAME"
    };
}

TEST_F(LayoutDefinitionTest, BuildsBothKitsWithoutASingleErrorLine)
{
    const auto written = log.text();
    EXPECT_FALSE(written.contains("ERROR")) << written;
    EXPECT_TRUE(written.contains("Read dynamic layout from binary description."));

    auto& records = reader.get_records();
    ASSERT_FALSE(records.empty());
    // The first record is the line that opens the editor's layout.
    EXPECT_EQ(records[0].text, "NL=plugin_ui");
    // Every macro expanded fully, the nested ones included.
    for (auto& record : records)
        for (auto& name : macro_names())
            EXPECT_FALSE(record.text.contains(name)) << record.line << ": " << record.text;
}

TEST_F(LayoutDefinitionTest, PlacesThePanelsInTheTreeTheTextDescribes)
{
    // The editor kit's aspect ratio as the layout text sets it.
    EXPECT_FLOAT_EQ(editor.aspect_ratio, 1.4f);
    EXPECT_EQ(editor.get("ogl_master")->getParentComponent(), &ui);
    EXPECT_EQ(editor.get("main_rows")->getParentComponent(), editor.get("ogl_master"));
    EXPECT_EQ(editor.get("top_row")->getParentComponent(), editor.get("main_rows"));
    for (auto part : { "1", "2", "3" })
    {
        auto panel = juce::String("wave_") + part + "_layout";
        EXPECT_EQ(editor.get(panel)->getParentComponent(), editor.get("waves")) << panel;
        EXPECT_EQ(editor.get(juce::String("clr_line_") + part)->getParentComponent(), editor.get(panel));
    }
    EXPECT_EQ(editor.get("wave_display")->getParentComponent(), editor.get("central"));
    EXPECT_EQ(editor.get("user_message")->getParentComponent(), editor.get("main_rows"));
    // get_as returns the component as the widget type, which gives access to its layout-set
    // fields.
    auto* body_panel = editor.get_as<FileDropVLayout>("wave_2_layout");
    EXPECT_FLOAT_EQ(body_panel->params.S, 0.015f);
    EXPECT_EQ(body_panel->text, "DROP AUDIO");
    EXPECT_EQ(body_panel->drop_zone_clr.name, "shade2");
    EXPECT_EQ(body_panel->tooltip, "Drag and drop audio file to change the BODY.");
}

TEST_F(LayoutDefinitionTest, GivesTheWidgetsTheirAttributesWithTheMacrosExpanded)
{
    auto* offset = editor.get_as<LabeledSlider>("wv2_offset");
    ASSERT_NE(offset, nullptr);
    EXPECT_EQ(offset->sync_to, "wave_2_offset");
    EXPECT_EQ(offset->style, "bar");
    EXPECT_FLOAT_EQ(offset->label_h, 0.2f);
    // The grab colour is set on the inner slider, not on the labelled wrapper.
    EXPECT_EQ(offset->get_slider().grab_clr.name, "wave_2_clr");
    EXPECT_FLOAT_EQ(offset->params.B, 0.05f);

    auto* pitch = editor.get_as<LabeledSlider>("pitch");
    EXPECT_EQ(pitch->sync_to, "crv_pitch");

    auto* patch_name = editor.get_as<TextLabel>("patch_name");
    // The editor replaces the text's filler by the patch name.
    EXPECT_EQ(patch_name->text, processor.get_vosk_model().the_state->get_patch_name());
    EXPECT_FLOAT_EQ(patch_name->h_just, -1.0f);
    EXPECT_EQ(patch_name->edit_frame_clr.name, "bright_green");
    // isEditableOnSingleClick is the framework label's setting, which the layout turns on for the
    // patch name.
    EXPECT_TRUE(patch_name->isEditableOnSingleClick());

    auto* arrow = editor.get_as<TextActionButton>("wave1_wave2");
    EXPECT_FLOAT_EQ(arrow->text_h, 1.2f);
    EXPECT_EQ(arrow->text, ">");

    auto* velocity = editor.get_as<TextToggleButton>("velocity");
    EXPECT_EQ(velocity->sync_to, "velocity_on");
    EXPECT_EQ(velocity->tooltip_off, "Midi-Velocity is ignored. Click to control volume with velocity.");
}

TEST_F(LayoutDefinitionTest, TheUnnamedToggleButtonsAreBoundThroughTheirGeneratedIds)
{
    // These toggles have no id in the text, so they are found by their text and then looked up by
    // the id they were given.
    auto* punch = find_toggle(*editor.get("central"), "Punch Protect");
    auto* clip = find_toggle(*editor.get("central"), "Clip");
    ASSERT_TRUE(punch != nullptr && clip != nullptr);
    EXPECT_EQ(editor.get(punch->id), punch);
    EXPECT_EQ(clip->sync_to, "clip_on");
    // Generated ids start with "TextButton_" and end with "_".
    EXPECT_TRUE(punch->id.startsWith("TextButton_"));
    EXPECT_TRUE(punch->id.endsWith("_"));
    EXPECT_EQ(punch->sync_to, "punch_protect_on");
    EXPECT_EQ(punch->text, "Punch Protect");
    EXPECT_FLOAT_EQ(punch->border_strength, 1.0f);
    EXPECT_FLOAT_EQ(punch->draw_border, 1.0f);
}

TEST_F(LayoutDefinitionTest, BuildsTheFileExistsDialog)
{
    auto* frame = dialog.get_as<DialogFrame>("FileExistsDialog");
    EXPECT_FLOAT_EQ(frame->center_h, 0.59f);
    EXPECT_EQ(dialog.get_as<TextLabel>("filename")->text, "Here the filename which may be very long");
    EXPECT_EQ(dialog.get_as<TextActionButton>("overwrite")->text_clr.name, "dialog_red");
    // Versionize and cancel share one parent row.
    EXPECT_EQ(dialog.get_as<TextActionButton>("versionize")->getParentComponent(),
              dialog.get("cancel")->getParentComponent());
    // The dialog kit holds only its own section, so an editor id such as "wave_display" is not
    // found in it.
    EXPECT_EQ(dialog.get("wave_display"), nullptr);
}
} // namespace layout_definition_tests_cpp
} // namespace vlmr
