/*
 * Exercises TextLabel through its public attributes and signals: how h_just and v_just turn into a
 * justification, how upper-case and allowed-character rules shape typed and pasted text against
 * max_len, which points a click counts on, and in what order the mouse signals fire. Fixtures hold
 * an EmbeddedColours and a Receiver that owns the signal connections. The editing tests open the
 * in-place editor with showEditor and read the commit through on_text_edited and the live edits
 * through on_text_changed.
 */
#include "ButtonTestSupport.h"

#include "support/MessagePump.h"
#include "widgets/TextLabel.h"

#include <gtest/gtest.h>

namespace vlmr::test
{
namespace text_label_tests_cpp
{
struct JustCase
{
    float h_just;
    float v_just;
    int flags;
};

class LabelJustification : public ::testing::TestWithParam<JustCase>
{};

// Only -1, 0 and 1 are recognised; anything else is centred.
TEST_P(LabelJustification, FromAttributes)
{
    load_embedded_colours();
    TextLabel label("x");
    label.h_just = GetParam().h_just;
    label.v_just = GetParam().v_just;
    // The attributes only take effect through refresh, so the flags are read after it.
    label.refresh();
    EXPECT_EQ(label.getJustificationType().getFlags(), GetParam().flags);
}

using J = juce::Justification;
// In the fourth case neither 0.5 nor -0.5 is one of -1, 0 and 1, so both axes fall back to centre
// and the flags equal J::centred.
INSTANTIATE_TEST_SUITE_P(TextLabel, LabelJustification,
                         ::testing::Values(JustCase { -1, -1, J::left | J::top },
                                           JustCase { 1, 1, J::right | J::bottom }, JustCase { 0, 0, J::centred },
                                           JustCase { 0.5f, -0.5f, J::centred },
                                           JustCase { -1, 1, J::left | J::bottom }));

// colours is declared before label, so the colours exist before the TextLabel is constructed.
struct EditedLabel : ::testing::Test
{
    EmbeddedColours colours;
    EditedLabel()
    {
        label.setBounds(0, 0, 300, 30);
        // In JUCE's Label this means editing starts on a single click, not on a double click, and
        // losing focus keeps the typed text.
        label.setEditable(true, false, false);
        label.on_text_edited.connect(receiver, [this](juce::String t) { edited.add(t); });
        label.on_text_changed.connect(receiver, [this](juce::String t) { changed.add(t); });
    }

    juce::TextEditor& open_editor()
    {
        label.showEditor();
        auto* editor = label.getCurrentTextEditor();
        EXPECT_NE(editor, nullptr);
        return *editor;
    }

    TextLabel label { "" };
    Receiver receiver;
    juce::StringArray edited;
    juce::StringArray changed;
};

TEST_F(EditedLabel, UpperCaseLabelShowsTypesAndCommitsUpperCase)
{
    label.only_uppercase = 1.0f;
    label.set_text("Kick");
    EXPECT_EQ(label.getText(), "KICK");

    auto& editor = open_editor();
    editor.moveCaretToEnd();
    editor.insertTextAtCaret("a");
    EXPECT_EQ(editor.getText(), "KICKA");
    // The change signal is awaited by pumping messages until the collected list reads "KICKA",
    // with 1000 as the limit.
    EXPECT_TRUE(pump_until([this] { return changed.joinIntoString("|") == "KICKA"; }, 1000));

    // Lower-case text is set directly and then committed with hideEditor(false); the label and the
    // single edited entry both come out upper case.
    editor.setText("kick", true);
    label.hideEditor(false);
    EXPECT_EQ(label.getText(), "KICK");
    EXPECT_EQ(edited.joinIntoString("|"), "KICK");
}

struct PasteCase
{
    float only_uppercase;
    juce::String allowed;
    int present;
    int selected;
    juce::String paste;
    int inserted;
};

class LabelPaste : public EditedLabel, public ::testing::WithParamInterface<PasteCase>
{};

// A paste is cut to what fits: the limit less what stays after the selection is replaced.
TEST_P(LabelPaste, IsCutToWhatFits)
{
    load_embedded_colours();
    const auto& c = GetParam();
    label.max_len = 36.0f;
    label.only_uppercase = c.only_uppercase;
    label.allowed_chars = c.allowed;
    label.set_text(juce::String::repeatedString("K", c.present));
    auto& editor = open_editor();
    editor.setHighlightedRegion({ 0, c.selected });

    editor.insertTextAtCaret(c.paste);

    // Case one: 30 characters with 4 selected leaves 26, so 10 of the 20 pasted fit and the total
    // is 36. Case three: 36 present and nothing selected leaves no room. Case four keeps "abcd"
    // because '/', '\\' and ':' are not allowed.
    EXPECT_EQ(editor.getTotalNumChars(), c.present - c.selected + c.inserted);
}

// Letters, digits, space, underscore, '.', '+' and '-'; '!' and the path separators fall outside
// it.
const juce::String patch_name_chars { "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz _0123456789.+-" };

INSTANTIATE_TEST_SUITE_P(TextLabel, LabelPaste,
                         ::testing::Values(PasteCase { 0, "", 30, 4, juce::String::repeatedString("x", 20), 10 },
                                           PasteCase { 1, "", 30, 4, juce::String::repeatedString("x", 20), 10 },
                                           PasteCase { 0, "", 36, 0, "x", 0 },
                                           PasteCase { 0, patch_name_chars, 0, 0, "a/b\\c:d", 4 },
                                           PasteCase { 1, patch_name_chars, 0, 0, "a!b", 2 }));

struct ClickCase
{
    const char* text;
    juce::Point<float> at;
    bool counts;
};

class LabelClick : public ::testing::TestWithParam<ClickCase>
{};

// Only the drawn glyphs count for clicks; an empty label counts everywhere.
TEST_P(LabelClick, CountsOnTheDrawnTextOnly)
{
    load_embedded_colours();
    TextLabel label(GetParam().text);
    label.text_h = 0.1f;
    label.setBounds(0, 0, 100, 200);
    label.setVisible(true);
    label.refresh();
    // The label is painted once before the click, so the drawn text exists to test the click
    // against.
    snapshot(label);
    int downs = 0;
    Receiver receiver;
    label.on_mouse_down.connect(receiver, [&] { ++downs; });

    label.mouseDown(make_mouse_event(label, juce::ModifierKeys::leftButtonModifier, GetParam().at));

    EXPECT_EQ(downs, GetParam().counts ? 1 : 0);
}

// With "Kick" a point near the bottom of the 200 px high label misses the glyphs, but an empty
// label accepts any point, even the corner.
INSTANTIATE_TEST_SUITE_P(TextLabel, LabelClick,
                         ::testing::Values(ClickCase { "Kick", { 50, 100 }, true },
                                           ClickCase { "Kick", { 50, 190 }, false },
                                           ClickCase { "", { 50, 190 }, true }, ClickCase { "", { 0, 0 }, true }));

TEST(TextLabel, RightClickReportsDownThenRightThenUp)
{
    load_embedded_colours();
    TextLabel label("");
    label.setBounds(0, 0, 100, 20);
    snapshot(label);
    std::vector<std::string> seen;
    Receiver receiver;
    label.on_mouse_down.connect(receiver, [&] { seen.push_back("down"); });
    label.on_right_mouse_down.connect(receiver, [&] { seen.push_back("right"); });
    label.on_mouse_up.connect(receiver, [&] { seen.push_back("up"); });
    const auto right = juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier);

    // One right-button press must report the plain down before the right-button signal, and the
    // release reports up.
    label.mouseDown(make_mouse_event(label, right));
    label.mouseUp(make_mouse_event(label, right));
    EXPECT_EQ(seen, (std::vector<std::string> { "down", "right", "up" }));
}

TEST(TextLabel, SlotThatDeletesTheLabelEndsTheClick)
{
    load_embedded_colours();
    auto label = std::make_unique<TextLabel>("");
    label->setBounds(0, 0, 100, 20);
    snapshot(*label);
    Receiver receiver;
    bool right_seen = false;
    // The down slot destroys the label while mouseDown is still running; the test expects no
    // right-button signal after that.
    label->on_mouse_down.connect(receiver, [&] { label.reset(); });
    label->on_right_mouse_down.connect(receiver, [&] { right_seen = true; });
    // The reference is taken before the click because label is null once the slot has run.
    auto& target = *label;

    target.mouseDown(make_mouse_event(target, juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier)));

    EXPECT_EQ(label, nullptr);
    EXPECT_FALSE(right_seen);
}

} // namespace text_label_tests_cpp
} // namespace vlmr::test
