/*
 * Bridges one FloatValue to widgets: normalised changes come back as snapped real values, and
 * edits are wrapped in an undo transaction around the value's own gesture.
 */
#include "uikit/FloatValueSyncer.h"

#include "state/FloatValue.h"
#include "state/VlmrUndoManager.h"

namespace vlmr
{
FloatValueSyncer::FloatValueSyncer(std::shared_ptr<FloatValue> value_to_sync, VlmrUndoManager* undo_manager)
    : value(std::move(value_to_sync)),
      undo(undo_manager)
{
    jassert(value != nullptr);
    value->_on_value01_changed.connect(*this, [this](float v) { on_value01_changed(v); });
}

FloatValueSyncer::~FloatValueSyncer()
{
    unlink_all();
}

void FloatValueSyncer::on_value01_changed(float value01)
{
    // Clamps, maps to real units, then snaps: with a 0 to 10 range of interval 1, 0.46 gives 4.6
    // and then 5, and 1.3 clamps to 1 and gives 10.
    const auto& range = value->get_range();
    const float clamped = juce::jlimit(0.0f, 1.0f, value01);
    _on_float_value_changed.emit(range.snapToLegalValue(range.convertFrom0to1(clamped)));
}

void FloatValueSyncer::begin_gesture()
{
    // The transaction opens before the value's gesture and end_gesture closes it after, so the
    // gesture nests inside it.
    if (undo != nullptr)
        undo->begin_transaction(value->undo_name);
    value->begin_gesture();
}

void FloatValueSyncer::end_gesture()
{
    value->end_gesture();
    if (undo != nullptr)
        undo->end_transaction();
}

void FloatValueSyncer::set_value_with_gesture(float real)
{
    begin_gesture();
    const auto& range = value->get_range();
    const float value01 = range.convertTo0to1(range.snapToLegalValue(real));
    // Also true when either side is NaN, so a broken stored value is always overwritten.
    if (value01 != value->get_value01())
        value->set_value01_undoable(value01);
    end_gesture();
}
} // namespace vlmr
