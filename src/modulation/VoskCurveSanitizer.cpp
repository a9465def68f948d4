/*
 * For each curve in the table that no strip child targets, asks the strip's source registry for a
 * default VOSK_CURVE tree, points its CURVE_TARGET at the curve and appends it.
 */
#include "modulation/VoskCurveSanitizer.h"

#include "identifiers/StateIds.h"
#include "modulation/ModSrcRegistry.h"

namespace vlmr
{

namespace vosk_curve_sanitizer_cpp
{
bool has_source_for(const juce::ValueTree& strip_tree, const juce::String& target)
{
    // A child of any type counts, as long as its CURVE_TARGET matches.
    for (const auto& child : strip_tree)
        if (child.hasProperty(StateIds::CURVE_TARGET) && child[StateIds::CURVE_TARGET].toString() == target)
            return true;
    return false;
}
} // namespace vosk_curve_sanitizer_cpp

VoskCurveSanitizer::VoskCurveSanitizer(const CurveTable* curves_) : curves(curves_) {}

void VoskCurveSanitizer::sanitize(ModStripState& strip, juce::ValueTree tree)
{
    if (curves == nullptr)
        return;
    for (CurveTable::Iterator it(*curves); it.next();)
    {
        const auto target = it.getKey();
        if (vosk_curve_sanitizer_cpp::has_source_for(tree, target))
            continue;
        auto source = strip.get_source_registry().make_default_tree(StateIds::VOSK_CURVE.toString());
        // If the registry cannot make a default tree, that curve is skipped without a source.
        if (! source.isValid())
            continue;
        source.setProperty(StateIds::CURVE_TARGET, target, nullptr);
        tree.appendChild(source, nullptr);
    }
}

} // namespace vlmr
