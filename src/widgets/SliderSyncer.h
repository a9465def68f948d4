#pragma once

#include "foundation/Receiver.h"
#include "uikit/FloatValueSyncer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vlmr
{
class FloatValue;
class VlmrUndoManager;

// Keeps a slider and a parameter's value in step both ways. The slider moves in real units along
// exactly the parameter's curve; a drag, a wheel step or a double-click is one undo transaction
// ("change " + the parameter's name) and one host gesture; value changes from anywhere else
// come back through the FloatValueSyncer on the message thread. Message thread only.
class SliderSyncer : public juce::Slider::Listener, public Receiver
{
public:
    // The slider must outlive the syncer (the widget owns it). undo may be null.
    SliderSyncer(const std::shared_ptr<FloatValue>& value, juce::Slider& slider, VlmrUndoManager* undo);
    ~SliderSyncer() override;

    const FloatValue& get_value() const noexcept { return value_syncer.get_value(); }

    void sliderValueChanged(juce::Slider* slider) override;
    void sliderDragStarted(juce::Slider* slider) override;
    void sliderDragEnded(juce::Slider* slider) override;

private:
    void show_value(float real);
    void take_over_range(const FloatValue& value);

    juce::Slider& slider;
    FloatValueSyncer value_syncer;
    // True while the syncer itself moves the slider, so that this move is not written back.
    bool updating = false;

    JUCE_DECLARE_NON_COPYABLE(SliderSyncer)
};
} // namespace vlmr
