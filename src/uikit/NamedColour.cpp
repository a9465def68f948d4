#include "uikit/NamedColour.h"

namespace vlmr
{
NamedColour::NamedColour(const juce::String& default_name, const ColourRegistry& registry_to_use)
    : name(default_name),
      registry(&registry_to_use),
      resolved_for(default_name)
{
    resolve();
}

juce::uint32 NamedColour::get()
{
    // Copies of one String share their text, so the pointer test settles the usual case.
    if (name.getCharPointer() != resolved_for.getCharPointer() && name != resolved_for)
        resolve();
    return argb;
}

void NamedColour::resolve()
{
    argb = registry->lookup(name);
    resolved_for = name;
}
} // namespace vlmr
