#pragma once

#include "foundation/Receiver.h"
#include "foundation/Signal.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

namespace vlmr
{
class FloatValue;
class VlmrUndoManager;

// The shared core of every widget syncer: it brings a value's changes to the message thread
// as real (range) values and wraps widget edits into one undo transaction and one host gesture.
// The value is the single source of truth: an edit writes it, and the widget follows what comes
// back through _on_float_value_changed, the same path as automation, undo and patch loads.
// Threads: `pending` is the only field written off the message thread (atomic); everything else,
// the signal included, belongs to the message thread.
class FloatValueSyncer : public juce::AsyncUpdater, public Receiver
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

    void handleAsyncUpdate() override;

    // The value in the parameter's real units. Message thread only.
    Signal<float> _on_float_value_changed { "FloatValueSyncer::_on_float_value_changed" };

private:
    void on_value01_changed(float value01);

    // Shared, so a bound value lives at least as long as the widget's syncer.
    const std::shared_ptr<FloatValue> value;
    VlmrUndoManager* const undo;
    std::atomic<float> pending { 0.0f };

    JUCE_DECLARE_NON_COPYABLE(FloatValueSyncer)
};
} // namespace vlmr
