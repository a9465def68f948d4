#pragma once

#include "state/ParamDef.h"

#include <map>
#include <vector>

namespace vlmr
{

// The parameter definitions by id. The process-wide instance is filled once while
// the library loads and is read-only afterwards, so any thread reads it without a lock.
class ParamDefRegistry
{
public:
    // The first definition of an id stays; returns whether this one was stored.
    bool add(const ParamDef& definition);

    // A copy of the definition registered under the exact id, else the invalid definition.
    ParamDef get(const juce::String& id) const;

    bool contains(const juce::String& id) const;
    int size() const;

    // Copies of every definition; callers that need an order sort for themselves.
    std::vector<ParamDef> all() const;

private:
    std::map<juce::String, ParamDef> definitions;
};

const ParamDefRegistry& get_param_def_registry();

ParamDef get_param_def(const juce::String& id);

} // namespace vlmr
