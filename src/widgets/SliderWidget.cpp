#include "widgets/SliderWidget.h"

#include "state/PluginParam.h"
#include "uikit/ColourRegistry.h"
#include "widgets/SliderColours.h"
#include "widgets/SliderSyncer.h"

namespace vlmr
{
namespace slider_widget_cpp
{
// Shift, Ctrl or Alt turn a wheel step into a tenth of a step.
constexpr float fine_wheel_factor = 0.1f;

bool wants_fine_steps(const juce::ModifierKeys& mods)
{
    return mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown();
}
} // namespace slider_widget_cpp

SliderWidget::SliderWidget(const std::shared_ptr<ISliderStyle>& initial_style)
    : Layoutable(this),
      Syncable(static_cast<Layoutable&>(*this))
{
    if (initial_style != nullptr)
        set_style(initial_style->clone());
}

SliderWidget::~SliderWidget()
{
    stop_polling();
}

void SliderWidget::set_style(std::shared_ptr<ISliderStyle> new_style)
{
    style = std::move(new_style);
    if (style != nullptr)
        style->configure_slider(*this);
}

void SliderWidget::bind(std::shared_ptr<PluginParam> new_param, VlmrUndoManager* undo)
{
    jassert(new_param != nullptr);
    if (syncer == nullptr || &syncer->get_value() != new_param->value.get())
    {
        // The old syncer goes first, so it never hears the new one move the slider.
        syncer.reset();
        syncer = std::make_shared<SliderSyncer>(new_param->value, *this, undo);
    }
    param = std::move(new_param);
    start_polling();
}

bool SliderWidget::is_bipolar() const
{
    return param != nullptr && param->def.bipolar;
}

juce::Colour SliderWidget::value_colour_with_selection()
{
    if (! isEnabled())
        return grey_out(value_clr.colour());
    return selected ? selected_clr.colour() : value_clr.colour();
}

SliderWidget::Shown SliderWidget::shown_values() const
{
    const float value01 = param->get_value01();
    return { value01, juce::jlimit(0.0f, 1.0f, value01 + param->mod_offset.global_offset()) };
}

void SliderWidget::paint(juce::Graphics& g)
{
    if (style == nullptr)
    {
        g.fillAll(juce::Colour(ColourRegistry::unknown_colour));
    }
    else if (param != nullptr)
    {
        const auto [value01, modulated] = shown_values();
        last_value = value01;
        last_modulated = modulated;
        style->paint_with_modulation(g, value01, modulated, *this);
    }
    else
    {
        style->paint(g, static_cast<float>(valueToProportionOfLength(getValue())), *this);
    }
    paint_frame(g, *this);
}

// Idle widgets only compare two floats: nothing is painted unless what shows has changed.
void SliderWidget::poll()
{
    const auto [value01, modulated] = shown_values();
    if (value01 != last_value || modulated != last_modulated)
        repaint();
}

void SliderWidget::resized()
{
    juce::Slider::resized();
    if (style != nullptr)
        style->set_bounds(*this, getLocalBounds().toFloat());
}

void SliderWidget::mouseDown(const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        if (auto* parent = getParentComponent())
            parent->mouseDown(e);
        return;
    }
    juce::Slider::mouseDown(e);
}

// A right press never reaches the framework slider, but the framework still drags with the
// state of the last left press: a right drag would move the slider away from its parameter.
void SliderWidget::mouseDrag(const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        juce::Slider::mouseDrag(e);
}

void SliderWidget::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    using namespace slider_widget_cpp;
    auto step = wheel;
    if (wants_fine_steps(e.mods))
    {
        step.deltaX *= fine_wheel_factor;
        step.deltaY *= fine_wheel_factor;
    }
    juce::Slider::mouseWheelMove(e, step);
}
} // namespace vlmr
