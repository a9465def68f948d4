/*
 * For each curve in the table, finds the strip source whose CURVE_TARGET names that curve and
 * makes sure the routing tree has a routing from that source's object_id to the curve's key at
 * full depth. An existing matching routing has its depth reset; otherwise a new one with a fresh
 * id is appended. Properties are compared as text, so a missing one counts as an empty string.
 */
#include "modulation/VoskCurveModSanitizer.h"

#include "identifiers/StateIds.h"

namespace vlmr
{

namespace vosk_curve_mod_sanitizer_cpp
{
const juce::String depth_type_id { "mod_depth" };
constexpr double full_depth = 1.0;

juce::String text_of(const juce::ValueTree& tree, const juce::Identifier& property)
{
    // A missing property reads as an empty string rather than the text of a void value.
    return tree.hasProperty(property) ? tree[property].toString() : juce::String();
}

// The object_id of the strip's first source that plays the curve; empty when none does.
juce::String source_of(const juce::ValueTree& strip_tree, const juce::String& target)
{
    // The first matching child wins; later sources for the same curve are ignored.
    for (const auto& child : strip_tree)
        if (child.hasProperty(StateIds::CURVE_TARGET) && text_of(child, StateIds::CURVE_TARGET) == target)
            return text_of(child, StateIds::object_id);
    return {};
}

juce::ValueTree find_routing(const juce::ValueTree& mods, const juce::String& src, const juce::String& dest)
{
    // Only the first routing matching both ends is reset; duplicates stay as they are.
    for (const auto& child : mods)
        if (text_of(child, StateIds::mod_src_uuid) == src && text_of(child, StateIds::mod_dest_uuid) == dest)
            return child;
    return {};
}

juce::ValueTree make_routing(const juce::String& src, const juce::String& dest)
{
    juce::ValueTree mod(StateIds::MOD);
    // A fresh uuid for every appended routing.
    mod.setProperty(StateIds::object_id, juce::Uuid().toString(), nullptr);
    mod.setProperty(StateIds::mod_src_uuid, src, nullptr);
    mod.setProperty(StateIds::mod_dest_uuid, dest, nullptr);
    mod.setProperty(StateIds::type_id, depth_type_id, nullptr);
    mod.setProperty(StateIds::value, full_depth, nullptr);
    return mod;
}
} // namespace vosk_curve_mod_sanitizer_cpp

VoskCurveModSanitizer::VoskCurveModSanitizer(const CurveTable* curves_, std::weak_ptr<ModStripState> strip_)
    : curves(curves_),
      strip(std::move(strip_))
{}

void VoskCurveModSanitizer::sanitize(ModulationRegistry&, juce::ValueTree tree)
{
    using namespace vosk_curve_mod_sanitizer_cpp;
    const auto live_strip = strip.lock();
    // A strip that is gone or a missing table leaves the tree unchanged.
    if (live_strip == nullptr || curves == nullptr)
        return;
    const auto strip_tree = live_strip->get_tree();
    for (CurveTable::Iterator it(*curves); it.next();)
    {
        const auto dest = it.getKey();
        // When no source names the curve, src is empty and is used as it is.
        const auto src = source_of(strip_tree, dest);
        auto routing = find_routing(tree, src, dest);
        // Example: a routing already at depth 0.3 from src to dest is set back to 1.0 rather than
        // duplicated.
        if (routing.isValid())
            routing.setProperty(StateIds::value, full_depth, nullptr);
        else
            tree.appendChild(make_routing(src, dest), nullptr);
    }
}

} // namespace vlmr
