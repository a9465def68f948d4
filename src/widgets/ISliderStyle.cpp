/*
 * Holds the drag setup every style shares: rotary drag, horizontal or vertical, with no text box.
 */
#include "widgets/ISliderStyle.h"

namespace vlmr
{
void ISliderStyle::use_drag_without_text_box(juce::Slider& slider)
{
    slider.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
}
} // namespace vlmr
