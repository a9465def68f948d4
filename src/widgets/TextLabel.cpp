/*
 * Implements an editable text label that paints its own text, remembers the box the drawn glyphs
 * cover and answers mouse presses only inside it. An optional upper-case mode applies to stored
 * text, live typing and committed edits alike. While the framework's editor is open, the label
 * listens to global focus changes and pulls the focus back to the editor. It stops listening when
 * the editor hides or the label is destroyed.
 */
#include "widgets/TextLabel.h"

#include "foundation/SafeEmitter.h"
#include "widgets/ButtonLook.h"
#include "widgets/WidgetText.h"

namespace vlmr
{
namespace text_label_cpp
{
constexpr int max_label_lines = 2;
const juce::Colour edit_highlight { 0x33ffffffu };

// Only exactly -1 and 1 pick a side; any other value, 0.5 for instance, centres.
int horizontal_flags(float h_just)
{
    if (h_just == -1.0f)
        return juce::Justification::left;
    if (h_just == 1.0f)
        return juce::Justification::right;
    return juce::Justification::horizontallyCentred;
}

int vertical_flags(float v_just)
{
    if (v_just == -1.0f)
        return juce::Justification::top;
    if (v_just == 1.0f)
        return juce::Justification::bottom;
    return juce::Justification::verticallyCentred;
}

// Left and top edges inside, right and bottom outside, as the framework's integer rectangles.
bool hits(juce::Rectangle<float> area, juce::Point<float> p)
{
    return p.x >= area.getX() && p.y >= area.getY() && p.x < area.getRight() && p.y < area.getBottom();
}
} // namespace text_label_cpp

juce::Justification text_justification(float h_just, float v_just)
{
    return juce::Justification(text_label_cpp::horizontal_flags(h_just) | text_label_cpp::vertical_flags(v_just));
}

UpperCaseFilter::UpperCaseFilter(int max_len, const juce::String& allowed_chars)
    : juce::TextEditor::LengthAndCharacterRestriction(max_len, allowed_chars)
{}

juce::String UpperCaseFilter::filterNewText(juce::TextEditor& editor, const juce::String& new_input)
{
    // The restriction runs first, so allowed characters are checked in the typed case: with only
    // capitals allowed, a typed "a" is dropped, not upper-cased.
    return LengthAndCharacterRestriction::filterNewText(editor, new_input).toUpperCase();
}

TextLabel::TextLabel(juce::String initial_text) : Layoutable(this), text(std::move(initial_text))
{
    add_string_attribute("text", text);
    add_float_attribute("text_h", text_h);
    add_string_attribute("text_clr", text_clr.name);
    add_float_attribute("h_just", h_just);
    add_float_attribute("v_just", v_just);
    add_string_attribute("edit_back_clr", edit_back_clr.name);
    add_string_attribute("edit_frame_clr", edit_frame_clr.name);
    add_string_attribute("text_edit_clr", text_edit_clr.name);
    add_float_attribute("edit_multiline", edit_multiline);
    add_float_attribute("max_len", max_len);
    add_float_attribute("only_uppercase", only_uppercase);
}

TextLabel::~TextLabel()
{
    // Removal also covers a label destroyed while its editor is still open.
    juce::Desktop::getInstance().removeFocusChangeListener(this);
    // The framework label deletes its editor after this object's members, the filter among them.
    if (auto* open_editor = getCurrentTextEditor())
        open_editor->setInputFilter(nullptr, false);
}

void TextLabel::set_text(juce::String new_text)
{
    if (upper_case())
        new_text = new_text.toUpperCase();
    // Equal text returns before refresh, so repeating a value causes no work.
    if (new_text == text)
        return;
    text = new_text;
    refresh();
}

void TextLabel::refresh()
{
    // Justification and text live in fields; this copies them onto the framework label only where
    // they differ.
    const auto wanted = text_justification(h_just, v_just);
    if (getJustificationType() != wanted)
    {
        setJustificationType(wanted);
        repaint();
    }
    if (getText() != text)
    {
        // The field may hold lower case when it was assigned without going through set_text.
        if (upper_case())
            text = text.toUpperCase();
        setText(text, juce::sendNotification);
    }
}

float TextLabel::font_height() const
{
    // A 30-pixel label at text_h 0.5 gets a 15-pixel font, never less than min_font_height.
    return juce::jmax(static_cast<float>(getHeight()) * text_h, min_font_height);
}

void TextLabel::mouseDown(const juce::MouseEvent& e)
{
    // Presses outside the drawn text are dropped, and the framework label never sees them.
    if (! text_label_cpp::hits(text_area, e.position))
        return;
    SafeEmitter emitter(this);
    if (emitter.emit(on_mouse_down))
        return;
    if (e.mods.isRightButtonDown())
        emitter.emit(on_right_mouse_down);
}

void TextLabel::mouseUp(const juce::MouseEvent& e)
{
    if (text_label_cpp::hits(text_area, e.position))
    {
        SafeEmitter emitter(this);
        if (emitter.emit(on_mouse_up))
            return;
    }
    // The framework's own mouse-up, which can open the editor, runs unless on_mouse_up handled a
    // press inside the text.
    juce::Label::mouseUp(e);
}

void TextLabel::paint(juce::Graphics& g)
{
    paint_label(g);
}

void TextLabel::paint_label(juce::Graphics& g)
{
    g.setColour(enabled_with_parent(*this) ? text_clr.colour() : disabled_clr.colour());
    g.setFont(font.withHeight(font_height()));
    const auto bounds = getLocalBounds();
    const auto& shown = getText();
    if (shown.isNotEmpty() && isVisible() && ! bounds.isEmpty())
    {
        // The glyphs are laid out with the same font, box, justification and line limit as the
        // drawing, so text_area matches what shows.
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText(g.getCurrentFont(), shown, 0.0f, 0.0f, static_cast<float>(bounds.getWidth()),
                             static_cast<float>(bounds.getHeight()), getJustificationType(),
                             text_label_cpp::max_label_lines, 0.0f);
        text_area = glyphs.getBoundingBox(0, -1, true);
        g.drawFittedText(shown, bounds, getJustificationType(), text_label_cpp::max_label_lines, 0.0f);
    }
    else
    {
        // With no drawn text the whole label counts as text area, so it still takes clicks.
        text_area = bounds.toFloat();
    }
    paint_frame(g, *this);
}

void TextLabel::resized()
{
    refresh();
    if (auto* open_editor = getCurrentTextEditor())
        open_editor->setBounds(getLocalBounds());
}

juce::TextEditor* TextLabel::createEditorComponent()
{
    // Created with new because the framework label takes and deletes the editor.
    auto* text_editor = new juce::TextEditor(getName());
    text_editor->setFont(font.withHeight(font_height()));
    text_editor->setColour(juce::TextEditor::textColourId, text_clr.colour());
    text_editor->setColour(juce::TextEditor::backgroundColourId, edit_back_clr.colour());
    text_editor->setColour(juce::TextEditor::focusedOutlineColourId, edit_frame_clr.colour());
    text_editor->setColour(juce::TextEditor::highlightColourId, text_label_cpp::edit_highlight);
    // Multi-line editing also turns on word wrap.
    const bool multi_line = edit_multiline != 0.0f;
    text_editor->setMultiLine(multi_line, multi_line);
    const int length_limit = static_cast<int>(max_len);
    if (upper_case())
    {
        // The editor does not own this filter; the label keeps it for the editor's lifetime.
        upper_case_filter = std::make_unique<UpperCaseFilter>(length_limit, allowed_chars);
        // Each new editor gets a fresh filter, replacing the one the previous editor used.
        text_editor->setInputFilter(upper_case_filter.get(), false);
    }
    else
    {
        text_editor->setInputRestrictions(length_limit, allowed_chars);
    }
    return text_editor;
}

void TextLabel::editorShown(juce::TextEditor* shown)
{
    // Focus is watched only while an editor is open; editorAboutToBeHidden and the destructor stop
    // it.
    juce::Desktop::getInstance().addFocusChangeListener(this);
    juce::Label::editorShown(shown);
}

void TextLabel::editorAboutToBeHidden(juce::TextEditor* hidden)
{
    juce::Desktop::getInstance().removeFocusChangeListener(this);
    juce::Label::editorAboutToBeHidden(hidden);
}

// While the editor is open the label is modal: a click or a Tab that moves the focus on closes the
// editor first. A component of this window that gains the focus while it is still open has it
// from the window's return to the input focus, and the typing belongs in the editor.
void TextLabel::globalFocusChanged(juce::Component* focused)
{
    auto* open_editor = getCurrentTextEditor();
    // Focus going nowhere, into the editor or its children, or into another window is left alone.
    if (open_editor == nullptr || focused == nullptr || focused == open_editor || open_editor->isParentOf(focused) ||
        focused->getTopLevelComponent() != getTopLevelComponent())
        return;
    open_editor->grabKeyboardFocus();
}

void TextLabel::textEditorTextChanged(juce::TextEditor& changed_editor)
{
    // Live typing is upper-cased the same way the commit will be, so listeners see what will be
    // stored.
    const auto typed = changed_editor.getText();
    on_text_changed.emit(upper_case() ? typed.toUpperCase() : typed);
}

void TextLabel::textWasEdited()
{
    auto committed = getText();
    if (upper_case())
        committed = committed.toUpperCase();
    // set_text returns early when the committed text equals the stored one, skipping its refresh.
    set_text(committed);
    // The framework label holds what was typed, which may differ from the stored text even
    // when the committed text does not (typed "kick" over a stored "KICK").
    refresh();
    // on_text_edited fires even when the stored text stayed the same.
    on_text_edited.emit(committed);
}
} // namespace vlmr
