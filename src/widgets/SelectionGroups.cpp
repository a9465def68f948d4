/*
 * operator[] stores an empty pointer for a new name, which is then filled, so each name is made
 * once and shared after that.
 */
#include "widgets/SelectionGroups.h"

namespace vlmr
{
std::shared_ptr<SelectionGroup> SelectionGroups::get(const juce::String& name)
{
    auto& group = groups[name];
    if (group == nullptr)
        group = make_selection_group(name);
    return group;
}
} // namespace vlmr
