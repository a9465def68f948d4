/*
 * Implements the two-state switch: the constructor binds each field to a named layout attribute
 * and listens to its own state messages, and each state change refreshes the shown text from text
 * or from on_text/off_text. apply_attributes turns a "state" of "on" into a notified toggle, and
 * resized applies the radio group. Painting picks one colour from enablement, toggle state, hover
 * and press, then draws either the text mode (border, fitted text, underline while on) or the
 * circle mode (dot, ring while on, text beside it), and the shared frame last.
 */
#include "widgets/TextToggleButton.h"

#include "foundation/SafeEmitter.h"
#include "widgets/ButtonLook.h"
#include "widgets/TextLabel.h"
#include "widgets/WidgetText.h"

namespace vlmr
{
namespace text_toggle_button_cpp
{
// Pixels between the circle's square, which is as wide as the button is high, and the text in
// circle mode.
constexpr float circle_text_gap = 2.0f;
// Fraction of the button's width added to the underline beyond the text's width; the bar is
// centred, so half goes to each side.
constexpr float underline_extra_width = 0.1f;
} // namespace text_toggle_button_cpp

TextToggleButton::TextToggleButton() : Layoutable(this), SyncableButton(*this, *this)
{
    add_string_attribute("text", text);
    add_string_attribute("on_text", on_text);
    add_string_attribute("off_text", off_text);
    add_string_attribute("state", state);
    add_string_attribute("tooltip_off", tooltip_off);
    add_float_attribute("text_h", text_h);
    add_float_attribute("draw_text", draw_text);
    add_float_attribute("draw_border", draw_border);
    add_float_attribute("border_strength", border_strength);
    add_float_attribute("draw_circle", draw_circle);
    add_float_attribute("circle_thick", circle_thick);
    add_float_attribute("circle_diam", circle_diam);
    add_float_attribute("fix_text_clr", fix_text_clr);
    add_float_attribute("underline", underline);
    add_float_attribute("underline_h", underline_h);
    add_float_attribute("group_id", group_id);
    add_float_attribute("h_just", h_just);
    add_float_attribute("v_just", v_just);
    add_string_attribute("on_clr", on_clr.name);
    add_string_attribute("off_clr", off_clr.name);
    add_string_attribute("disabled_clr", disabled_clr.name);
    add_string_attribute("text_clr", text_clr.name);
    // The listener is a member, so the destructor removes it before the member is destroyed; it is
    // what sends on_state_changed and on_new_state.
    addListener(&state_messages);
    // Shows the defaults at once: with text empty and the toggle off the button reads "OFF".
    update_text();
}

TextToggleButton::~TextToggleButton()
{
    removeListener(&state_messages);
}

void TextToggleButton::update_text()
{
    // A non-empty text is fixed and ignores the state; otherwise the text follows the toggle, e.g.
    // "ON" while on with the default on_text.
    if (text.isNotEmpty())
        setButtonText(text);
    else
        setButtonText(getToggleState() ? on_text : off_text);
}

void TextToggleButton::apply_attributes()
{
    // Only the exact string "on" acts; any other value, "off" included, leaves the current toggle
    // state as it is.
    if (state == "on")
    {
        // A notified toggle runs listeners and signals whose slots may delete this button; the
        // SafePointer is then null and the method returns without touching members.
        const juce::Component::SafePointer<TextToggleButton> self(this);
        setToggleState(true, juce::sendNotification);
        if (self == nullptr)
            return;
    }
    // Also covers a "state" other than "on" and changed text, on_text or off_text attributes.
    update_text();
}

juce::String TextToggleButton::get_tooltip()
{
    // While off, a non-empty tooltip_off wins; otherwise the layout tooltip, and last a text built
    // from the button text, e.g. "Button state is set to: OFF".
    if (! getToggleState() && tooltip_off.isNotEmpty())
        return tooltip_off;
    const auto ordinary = Layoutable::get_tooltip();
    return ordinary.isNotEmpty() ? ordinary : "Button state is set to: " + getButtonText();
}

void TextToggleButton::resized()
{
    // Runs on every resize so a group_id read from the layout takes effect; the float is
    // truncated, so 2.7 gives group 2, and 0 leaves the button in no radio group.
    setRadioGroupId(static_cast<int>(group_id));
}

// Runs for every state change, silent ones included: only the text may follow here.
void TextToggleButton::buttonStateChanged()
{
    update_text();
}

void TextToggleButton::StateMessages::buttonStateChanged(juce::Button*)
{
    // on_state_changed goes first; on_new_state follows only when emit reports false, and carries
    // the toggle state read after the first signal's slots have run.
    SafeEmitter emitter(&button);
    if (emitter.emit(button.on_state_changed))
        return;
    emitter.emit(button.on_new_state, button.getToggleState());
}

juce::Colour TextToggleButton::state_colour(bool is_over, bool is_down)
{
    // A disabled button draws in disabled_clr whatever its toggle, hover or press.
    if (! enabled_with_parent(*this))
        return disabled_clr.colour();
    const bool on = getToggleState();
    // While pressed the colour previews the state a click will give: an on button shows off_clr
    // lightened, an off button on_clr lightened.
    if (is_down)
        return lighten(on ? off_clr.colour() : on_clr.colour());
    const auto colour = on ? on_clr.colour() : off_clr.colour();
    return is_over ? lighten(colour) : colour;
}

void TextToggleButton::paintButton(juce::Graphics& g, bool is_over, bool is_down)
{
    const auto colour = state_colour(is_over, is_down);
    g.setColour(colour);
    // The float flags count as set above 0.5.
    if (draw_circle > 0.5f)
        paint_circle_mode(g, colour);
    else
        paint_text_mode(g);
    // Drawn last in both modes so the frame stays on top.
    paint_frame(g, *this);
}

void TextToggleButton::paint_text_mode(juce::Graphics& g)
{
    const auto width = static_cast<float>(getWidth());
    const auto height = static_cast<float>(getHeight());
    // The border tests above 0 while draw_text tests above 0.5, so a draw_border of 0.3 already
    // draws it.
    if (draw_border > 0.0f)
        g.drawRect(getLocalBounds().toFloat(), border_strength);
    // Font height is text_h times the height, at least min_font_height: height 20 with text_h 0.9
    // gives 18.
    g.setFont(g.getCurrentFont().withHeight(juce::jmax(height * text_h, min_font_height)));
    if (draw_text > 0.5f)
        g.drawFittedText(getButtonText(), getLocalBounds(), text_justification(h_just, v_just), max_text_lines, 0.0f);
    if (underline > 0.0f && getToggleState())
    {
        // Worked example: width 100, height 20, text 30 wide, underline_h 0.1 give a bar 30 + 10 =
        // 40 wide at (30, 18) and 2 high, centred on the button whatever the text's justification.
        const float bar_width = g.getCurrentFont().getStringWidthFloat(getButtonText()) +
                                text_toggle_button_cpp::underline_extra_width * width;
        const float top = (1.0f - underline_h) * height;
        g.fillRect(juce::Rectangle<float>((width - bar_width) / 2.0f, top, bar_width, height - top));
    }
}

void TextToggleButton::paint_circle_mode(juce::Graphics& g, juce::Colour state_clr)
{
    const auto width = static_cast<float>(getWidth());
    const auto height = static_cast<float>(getHeight());
    // Worked example: height 20 and circle_thick 0.05 give a ring 1 thick, 18 across at (1, 1);
    // circle_diam 0.7 makes the dot 12.6 across, centred in the ring.
    const float ring_thickness = height * circle_thick;
    const float ring_diameter = height - 2.0f * ring_thickness;
    const float corner = (height - ring_diameter) / 2.0f;
    const juce::Rectangle<float> ring(corner, corner, ring_diameter, ring_diameter);
    const float dot_diameter = ring_diameter * circle_diam;
    if (draw_text > 0.5f)
    {
        // With fix_text_clr the text takes text_clr and the state colour is set back afterwards
        // for the dot; otherwise the text shares the state colour.
        if (fix_text_clr > 0.5f)
            g.setColour(text_clr.colour());
        g.setFont(g.getCurrentFont().withHeight(juce::jmax(height * text_h, min_font_height)));
        // The text box starts past the circle's square and the gap; its width is clamped at 0 so a
        // button narrower than its height plus the gap gets an empty box.
        const juce::Rectangle<float> text_box(
            height + text_toggle_button_cpp::circle_text_gap, 0.0f,
            juce::jmax(width - height - text_toggle_button_cpp::circle_text_gap, 0.0f), height);
        g.drawFittedText(getButtonText(), text_box.toNearestInt(), juce::Justification::centredLeft, max_text_lines);
        g.setColour(state_clr);
    }
    // The dot is drawn in both states; the ring, in off_clr, only while on.
    g.fillEllipse(ring.withSizeKeepingCentre(dot_diameter, dot_diameter));
    if (getToggleState())
    {
        g.setColour(off_clr.colour());
        g.drawEllipse(ring, ring_thickness);
    }
}
} // namespace vlmr
