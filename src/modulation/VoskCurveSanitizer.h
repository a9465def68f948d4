#pragma once

#include "modulation/CurveTable.h"
#include "modulation/ModStripState.h"

namespace vlmr
{

// Gives every strip one curve source per curve of the model: a curve without a source tree
// (one whose CURVE_TARGET names it, whatever its type) gets a default VOSK_CURVE tree
// appended, in curve table order.
// Threads: message thread only; changes are made without undo.
class VoskCurveSanitizer : public ModStripState::ISanitizer
{
public:
    // The table must outlive the sanitizer.
    explicit VoskCurveSanitizer(const CurveTable* curves);

    void sanitize(ModStripState& strip, juce::ValueTree tree) override;

private:
    const CurveTable* const curves;
};

} // namespace vlmr
