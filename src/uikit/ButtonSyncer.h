#pragma once

#include "foundation/Receiver.h"
#include "uikit/FloatValueSyncer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vlmr
{
// Keeps a button's toggle state and a value in step: on while the value's normalised form is
// above 0.5; a click writes 1.0 or 0.0 (real units) as one undoable edit. The button's own
// click listeners also hear about changes of the value. Message thread only.
class ButtonSyncer : public juce::Button::Listener, public Receiver
{
public:
    ButtonSyncer(const std::shared_ptr<FloatValue>& value, juce::Button& button, VlmrUndoManager* undo);
    ~ButtonSyncer() override;

    void buttonClicked(juce::Button*) override;
    void buttonStateChanged(juce::Button*) override {}

private:
    void on_value_changed(float real);

    // A syncer kept alive elsewhere must not touch a button that is gone.
    juce::Component::SafePointer<juce::Button> button;
    FloatValueSyncer value_syncer;
    // Set while this syncer itself toggles the button, so that it ignores the click it caused.
    bool updating = false;

    JUCE_DECLARE_NON_COPYABLE(ButtonSyncer)
};
} // namespace vlmr
