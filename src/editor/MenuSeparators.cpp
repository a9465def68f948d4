/*
 * Appends a separator to a popup menu only when the menu's current last item exists and is not one
 * already.
 */
#include "editor/MenuSeparators.h"

namespace vlmr
{
void add_separator_after_item(juce::PopupMenu& menu)
{
    juce::PopupMenu::MenuItemIterator items(menu);
    const juce::PopupMenu::Item* last = nullptr;
    // Only the last item matters, so the loop keeps overwriting the pointer until the end.
    while (items.next())
        last = &items.getItem();
    if (last != nullptr && ! last->isSeparator)
        menu.addSeparator();
}
} // namespace vlmr
