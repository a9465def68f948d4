#pragma once

#include "uikit/SelectionGroup.h"

#include <map>
#include <memory>

namespace vlmr
{
// An editor's selection groups by name, each made the first time it is asked for. The editor
// shell owns one; widgets that join a group reach it through this class, so they need not know
// the shell. Message thread only.
class SelectionGroups
{
public:
    std::shared_ptr<SelectionGroup> get(const juce::String& name);
    void clear() { groups.clear(); }

private:
    std::map<juce::String, std::shared_ptr<SelectionGroup>> groups;
};
} // namespace vlmr
