#include "uikit/ButtonSyncer.h"

#include "state/FloatValue.h"

namespace vlmr
{
namespace button_syncer_cpp
{
bool is_on(float value01)
{
    return value01 > 0.5f;
}
} // namespace button_syncer_cpp

ButtonSyncer::ButtonSyncer(const std::shared_ptr<FloatValue>& value, juce::Button& button_to_sync,
                           VlmrUndoManager* undo)
    : button(&button_to_sync),
      value_syncer(value, undo)
{
    // Not yet a listener: showing the current value writes nothing back.
    button_to_sync.setToggleState(button_syncer_cpp::is_on(value->get_value01()), juce::sendNotification);
    value_syncer._on_float_value_changed.connect(*this, &ButtonSyncer::on_value_changed);
    button_to_sync.addListener(this); // the framework's list adds a listener only once
}

ButtonSyncer::~ButtonSyncer()
{
    unlink_all();
    if (button != nullptr)
        button->removeListener(this);
}

// The signal carries the real value; a button's parameters are 0..1, where both forms agree.
void ButtonSyncer::on_value_changed(float real)
{
    const bool on = button_syncer_cpp::is_on(real);
    if (button == nullptr || button->getToggleState() == on)
        return;
    const bool was_updating = updating;
    updating = true;
    // A click listener may destroy the button and with it this syncer.
    const juce::WeakReference<Receiver> self(this);
    button->setToggleState(on, juce::sendNotificationSync);
    if (self != nullptr)
        updating = was_updating;
}

void ButtonSyncer::buttonClicked(juce::Button*)
{
    if (updating || button == nullptr)
        return;
    value_syncer.set_value_with_gesture(button->getToggleState() ? 1.0f : 0.0f);
}
} // namespace vlmr
