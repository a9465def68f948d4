/*
 * Mirrors one node's value property in an atomic float. The constructor reads the first value and
 * starts listening. Writes update the cache before the tree, and the listener reloads the cache
 * from the tree on every change to that property, including undo, redo and outside edits.
 */
#include "state/CachedValue.h"

#include "identifiers/StateIds.h"
#include "state/VlmrUndoManager.h"

namespace vlmr
{

CachedValue::CachedValue(juce::ValueTree tree_to_mirror, VlmrUndoManager* undo)
    : tree(std::move(tree_to_mirror)),
      property(StateIds::value),
      undo_manager(undo),
      cache(read())
{
    tree.addListener(this);
}

float CachedValue::read() const
{
    if (! tree.isValid() || ! tree.hasProperty(property))
        return 0.0f;
    // A stored double is narrowed to float.
    return static_cast<float>(static_cast<double>(tree.getProperty(property)));
}

void CachedValue::set_without_undo(float x)
{
    write(x, nullptr);
}

void CachedValue::set_undoable(float x)
{
    write(x, undo_manager);
}

void CachedValue::write(float x, juce::UndoManager* manager)
{
    // An exact compare: writing the cached value again touches neither the tree nor the undo
    // history.
    if (x == cache.load())
        return;
    cache.store(x);
    tree.setProperty(property, static_cast<double>(x), manager);
}

void CachedValue::valueTreePropertyChanged(juce::ValueTree& changed, const juce::Identifier& changed_property)
{
    // Changes to other properties or nodes are ignored.
    if (changed == tree && changed_property == property)
        cache.store(read());
}

} // namespace vlmr
