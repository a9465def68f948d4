#include "state/ParamDefRegistry.h"

#include "state/ParamDefTable.h"

namespace vlmr
{

bool ParamDefRegistry::add(const ParamDef& definition)
{
    return definitions.emplace(definition.id, definition).second;
}

ParamDef ParamDefRegistry::get(const juce::String& id) const
{
    const auto found = definitions.find(id);
    return found != definitions.end() ? found->second : make_invalid_param_def();
}

bool ParamDefRegistry::contains(const juce::String& id) const
{
    return definitions.count(id) != 0;
}

int ParamDefRegistry::size() const
{
    return (int)definitions.size();
}

std::vector<ParamDef> ParamDefRegistry::all() const
{
    std::vector<ParamDef> result;
    result.reserve(definitions.size());
    for (const auto& [id, definition] : definitions)
        result.push_back(definition);
    return result;
}

const ParamDefRegistry& get_param_def_registry()
{
    // A function-local static: thread-safe creation, and no dependence on the
    // order in which other translation units initialise their statics.
    static const ParamDefRegistry registry = [] {
        ParamDefRegistry filled;
        for (const auto& definition : make_param_def_table())
            filled.add(definition);
        return filled;
    }();
    return registry;
}

ParamDef get_param_def(const juce::String& id)
{
    return get_param_def_registry().get(id);
}

namespace param_def_registry_cpp
{
// Fills the registry while the library loads, before any processor can exist.
[[maybe_unused]] const bool registered_at_load = (get_param_def_registry(), true);
} // namespace param_def_registry_cpp

} // namespace vlmr
