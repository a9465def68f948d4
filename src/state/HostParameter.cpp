#include "state/HostParameter.h"

namespace vlmr
{

HostParameter::HostParameter(juce::AudioParameterFloat& bound_parameter, int decimals, bool notify_from_any_thread_)
    : parameter(&bound_parameter),
      notify_from_any_thread(notify_from_any_thread_),
      value_relay([this] { _on_value01_changed.emit(pending_value01.load()); }),
      gesture_relay([this] { _on_gesture_changed.emit(pending_gesture.load()); })
{
    parameter->addListener(this);
    id = parameter->paramID;
    key = parameter->paramID;
    set_text_decimals(decimals);
    undo_name = "change " + parameter->name;
}

HostParameter::~HostParameter()
{
    unbind();
}

void HostParameter::unbind()
{
    if (! bound)
        return;
    bound = false;
    // The framework takes its listener lock here, so a host thread still inside
    // parameterValueChanged finishes before the relays go.
    parameter->removeListener(this);
}

float HostParameter::get_value() const
{
    return parameter->get();
}

float HostParameter::get_default_value01() const
{
    // AudioParameterFloat hides the override; the base interface gives the normalised default.
    const juce::AudioProcessorParameter& base = *parameter;
    return base.getDefaultValue();
}

// The framework's parameter tree records the change in the undo history on its own
// timer, so both setters differ only in how the extra emit travels.
void HostParameter::set_value01(float x)
{
    parameter->setValueNotifyingHost(x);
    if (get_value01() != x)
        emit_value01(x);
}

void HostParameter::set_value01_undoable(float x)
{
    parameter->setValueNotifyingHost(x);
    if (get_value01() != x)
        _on_value01_changed.emit(x);
}

void HostParameter::begin_gesture()
{
    parameter->beginChangeGesture();
    _on_gesture_changed.emit(true);
}

void HostParameter::end_gesture()
{
    parameter->endChangeGesture();
    _on_gesture_changed.emit(false);
}

const juce::NormalisableRange<float>& HostParameter::get_range() const
{
    return parameter->getNormalisableRange();
}

void HostParameter::parameterValueChanged(int, float new_value01)
{
    if (! notify_from_any_thread && ! juce::MessageManager::existsAndIsCurrentThread())
        return;
    emit_value01(new_value01);
}

void HostParameter::parameterGestureChanged(int, bool starting)
{
    emit_gesture(starting);
}

void HostParameter::emit_value01(float x)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        _on_value01_changed.emit(x);
        return;
    }
    pending_value01.store(x);
    value_relay.post();
}

void HostParameter::emit_gesture(bool starting)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        _on_gesture_changed.emit(starting);
        return;
    }
    pending_gesture.store(starting);
    gesture_relay.post();
}

} // namespace vlmr
