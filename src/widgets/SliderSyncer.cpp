#include "widgets/SliderSyncer.h"

#include "state/FloatValue.h"

namespace vlmr
{
namespace slider_syncer_cpp
{
// The framework leaves Shift out of the keys that swap into velocity mode; the editor's
// fine drag answers to all three.
constexpr int velocity_swap_keys =
    juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier;

float default_real_value(const FloatValue& value)
{
    const auto& range = value.get_range();
    return range.snapToLegalValue(range.convertFrom0to1(juce::jlimit(0.0f, 1.0f, value.get_default_value01())));
}
} // namespace slider_syncer_cpp

SliderSyncer::SliderSyncer(const std::shared_ptr<FloatValue>& value, juce::Slider& slider_to_sync,
                           VlmrUndoManager* undo)
    : slider(slider_to_sync),
      value_syncer(value, undo)
{
    value_syncer._on_float_value_changed.connect(*this, &SliderSyncer::show_value);
    // Shared: the slider may call these after a rebind has replaced this syncer.
    slider.valueFromTextFunction = [value](const juce::String& text) {
        return static_cast<double>(value->text_to_value(text));
    };
    slider.textFromValueFunction = [value](double real) { return value->value_to_text(static_cast<float>(real)); };
    slider.setDoubleClickReturnValue(true, slider_syncer_cpp::default_real_value(*value),
                                     juce::ModifierKeys::altModifier);
    take_over_range(*value);
    slider.valueChanged(); // a widget refreshes itself there
    slider.setValue(value->get_value(), juce::dontSendNotification);
    slider.addListener(this); // the framework's list adds a listener only once
    slider.setVelocityModeParameters(1.0, 1, 0.0, true,
                                     static_cast<juce::ModifierKeys::Flags>(slider_syncer_cpp::velocity_swap_keys));
}

SliderSyncer::~SliderSyncer()
{
    unlink_all();
    slider.removeListener(this);
}

// The slider works in doubles, the value in floats: the slider's range forwards every mapping to
// a copy of the value's own range, so both agree on every position to the last bit.
void SliderSyncer::take_over_range(const FloatValue& value)
{
    const auto& own = value.get_range();
    juce::NormalisableRange<double> range(
        own.start, own.end,
        [own](double, double, double value01) {
            return static_cast<double>(own.convertFrom0to1(static_cast<float>(value01)));
        },
        [own](double, double, double real) { return static_cast<double>(own.convertTo0to1(static_cast<float>(real))); },
        [own](double, double, double real) {
            return static_cast<double>(own.snapToLegalValue(static_cast<float>(real)));
        });
    range.interval = own.interval;
    range.skew = own.skew;
    range.symmetricSkew = own.symmetricSkew;
    slider.setNormalisableRange(range);
}

void SliderSyncer::show_value(float real)
{
    const bool was_updating = updating;
    updating = true;
    // Another listener of the slider may destroy the widget and with it this syncer.
    const juce::WeakReference<Receiver> self(this);
    slider.setValue(real, juce::sendNotificationSync);
    if (self != nullptr)
        updating = was_updating;
}

void SliderSyncer::sliderValueChanged(juce::Slider*)
{
    // The right button belongs to the owner's context handling, never to the value.
    if (updating || juce::ModifierKeys::currentModifiers.isRightButtonDown())
        return;
    auto& value = value_syncer.get_value();
    const auto& range = value.get_range();
    const float value01 = range.convertTo0to1(range.snapToLegalValue(static_cast<float>(slider.getValue())));
    if (value01 != value.get_value01())
        value.set_value01_undoable(value01);
}

void SliderSyncer::sliderDragStarted(juce::Slider*)
{
    value_syncer.begin_gesture();
}

void SliderSyncer::sliderDragEnded(juce::Slider*)
{
    value_syncer.end_gesture();
}
} // namespace vlmr
