#pragma once

#include "foundation/Signal.h"
#include "uikit/Layoutable.h"
#include "uikit/NamedColour.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vlmr
{
// The justification the layout attributes "h_just" and "v_just" name: -1 left or top, 1 right
// or bottom, any other value centred.
juce::Justification text_justification(float h_just, float v_just);

// The length-and-character restriction of the framework, then upper-casing, so that typed and
// pasted lower-case letters arrive upper-cased. The allowed set is checked before upper-casing
// and must therefore hold the upper-case letters.
class UpperCaseFilter : public juce::TextEditor::LengthAndCharacterRestriction
{
public:
    UpperCaseFilter(int max_len, const juce::String& allowed_chars);

    juce::String filterNewText(juce::TextEditor& editor, const juce::String& new_input) override;
};

// The editor's text widget: draws its text scaled to its height and, when made editable,
// edits it with an input filter and a length limit (a paste is cut to what fits). Clicks
// count only on the drawn text, so a tall label is not a tall click target. An open editor keeps
// the keyboard while its window comes and goes from the input focus: a click-to-focus window
// manager moves the focus to the host's window and back on every click, and the framework then
// hands it to whichever component of the window had it before. Message thread only.
class TextLabel : public juce::Label, public Layoutable, private juce::FocusChangeListener
{
public:
    explicit TextLabel(juce::String text);
    ~TextLabel() override;

    // Stores the text (upper-cased when asked) and shows it.
    void set_text(juce::String new_text);
    // Brings the framework label's justification and text in line with the attributes.
    void refresh();

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    juce::String text;
    float text_h = 0.8f;
    NamedColour text_clr { "text_normal" };
    float h_just = 0.0f;
    float v_just = 0.0f;
    NamedColour edit_back_clr { "panel_back_clr" };
    NamedColour edit_frame_clr { "shade9" };
    // Read by layout texts; the edited text uses text_clr.
    NamedColour text_edit_clr { "shade9" };
    float edit_multiline = 1.0f;
    float max_len = 0.0f;
    float only_uppercase = 0.0f;
    NamedColour disabled_clr { "text_disabled" };
    // Empty allows every character; set by code.
    juce::String allowed_chars;

    // The committed text of an edit.
    Signal<juce::String> on_text_edited;
    // The editor's text after each change while editing.
    Signal<juce::String> on_text_changed;
    Signal<> on_mouse_down;
    Signal<> on_right_mouse_down;
    Signal<> on_mouse_up;

    juce::Rectangle<float> get_text_area() const noexcept { return text_area; }

protected:
    juce::TextEditor* createEditorComponent() override;
    void editorShown(juce::TextEditor* shown) override;
    void editorAboutToBeHidden(juce::TextEditor* hidden) override;
    void textWasEdited() override;
    void textEditorTextChanged(juce::TextEditor& editor) override;

    // Draws the label as it stands, whatever a subclass decides about showing it.
    void paint_label(juce::Graphics& g);
    bool upper_case() const noexcept { return only_uppercase > 0.5f; }

private:
    float font_height() const;
    void globalFocusChanged(juce::Component* focused) override;

    juce::Font font;
    juce::Rectangle<float> text_area;
    std::unique_ptr<UpperCaseFilter> upper_case_filter;

    JUCE_DECLARE_NON_COPYABLE(TextLabel)
};
} // namespace vlmr
