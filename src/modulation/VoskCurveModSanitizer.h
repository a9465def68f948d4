#pragma once

#include "modulation/CurveTable.h"
#include "modulation/ModStripState.h"
#include "modulation/ModulationRegistry.h"

#include <memory>

namespace vlmr
{

// Gives every routing table one routing per curve of the model, from the curve's source in
// the strip to the curve's own parameter, at depth 1.0: an existing one gets its depth set
// back to 1.0, a missing one is appended, in curve table order. Other routings stay as they
// are. Does nothing once the strip is gone.
// Threads: message thread only; changes are made without undo. It runs after the strip has
// been repaired, so it sees the strip's new sources.
class VoskCurveModSanitizer : public ModulationRegistry::ISanitizer
{
public:
    // The table must outlive the sanitizer.
    VoskCurveModSanitizer(const CurveTable* curves, std::weak_ptr<ModStripState> strip);

    void sanitize(ModulationRegistry& registry, juce::ValueTree tree) override;

private:
    const CurveTable* const curves;
    const std::weak_ptr<ModStripState> strip;
};

} // namespace vlmr
