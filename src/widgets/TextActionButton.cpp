/*
 * Paints a text button entirely from its own fields: a background fill, an optional border, the
 * text in a colour chosen by enabled, hover and pressed state, then the shared widget frame.
 */
#include "widgets/TextActionButton.h"

#include "widgets/ButtonLook.h"
#include "widgets/WidgetText.h"

namespace vlmr
{
TextActionButton::TextActionButton(juce::String initial_text)
    : Layoutable(this),
      SyncableButton(*this, *this),
      text(std::move(initial_text))
{
    add_string_attribute("text", text);
    add_float_attribute("text_h", text_h);
    add_float_attribute("draw_border", draw_border);
    add_float_attribute("border_strength", border_strength);
    add_string_attribute("text_clr", text_clr.name);
    add_string_attribute("disabled_clr", disabled_clr.name);
    add_string_attribute("back_clr", back_clr.name);
}

void TextActionButton::resized()
{
    // The framework's button text is refreshed from text only here, so a changed text shows after
    // the next layout.
    setButtonText(text);
}

juce::Colour TextActionButton::state_colour(bool is_over, bool is_down)
{
    if (! enabled_with_parent(*this))
        return disabled_clr.colour();
    auto colour = text_clr.colour();
    if (is_over)
        colour = lighten(colour);
    // Hovered and pressed together lighten twice.
    if (is_down)
        colour = lighten(colour);
    return colour;
}

void TextActionButton::paintButton(juce::Graphics& g, bool is_over, bool is_down)
{
    g.fillAll(back_clr.colour());
    g.setColour(state_colour(is_over, is_down));
    const auto height = static_cast<float>(getHeight());
    if (draw_border > 0.0f)
        g.drawRect(getLocalBounds().toFloat(), border_strength);
    // Font height follows the button's height: 20 pixels at text_h 0.9 gives 18, never below
    // min_font_height.
    g.setFont(g.getCurrentFont().withHeight(juce::jmax(height * text_h, min_font_height)));
    g.drawFittedText(getButtonText(), getLocalBounds(), juce::Justification::centred, max_text_lines, 0.0f);
    paint_frame(g, *this);
}
} // namespace vlmr
