#pragma once

#include "foundation/Receiver.h"
#include "foundation/Signal.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace vlmr
{
class FloatValue;
class VlmrUndoManager;

// The shared core of every widget syncer: it brings a value's changes to the message thread
// as real (range) values and wraps widget edits into one undo transaction and one host gesture.
// The value is the single source of truth: an edit writes it, and the widget follows what comes
// back through _on_float_value_changed, the same path as automation, undo and patch loads.
// Threads: message thread only. Values announce their changes there alone (a host parameter
// changed on another thread hands the change over through its relay), so no change needs a
// further hop here.
class FloatValueSyncer : public Receiver
{
public:
    // undo may be null: edits are then made without a transaction.
    FloatValueSyncer(std::shared_ptr<FloatValue> value, VlmrUndoManager* undo);
    ~FloatValueSyncer() override;

    void begin_gesture();
    void end_gesture();
    // One complete edit: always exactly one transaction and one gesture, even when the value
    // already holds `real`, so that a click is one step for the host and the history alike.
    void set_value_with_gesture(float real);

    FloatValue& get_value() const noexcept { return *value; }

    // The value in the parameter's real units. Message thread only.
    Signal<float> _on_float_value_changed { "FloatValueSyncer::_on_float_value_changed" };

private:
    void on_value01_changed(float value01);

    // Shared, so a bound value lives at least as long as the widget's syncer.
    const std::shared_ptr<FloatValue> value;
    VlmrUndoManager* const undo;

    JUCE_DECLARE_NON_COPYABLE(FloatValueSyncer)
};
} // namespace vlmr
