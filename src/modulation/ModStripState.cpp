/*
 * Owns the strip tree and reacts only to changes among its direct children, forwarding them as
 * insertion, removal and reorder signals. accept_tree repairs an incoming strip in place in three
 * steps. The sanitizers run first. Then children of unregistered types are removed. Last, each
 * remaining child is completed from its type's default tree.
 */
#include "modulation/ModStripState.h"

#include "foundation/LogFile.h"
#include "identifiers/StateIds.h"
#include "modulation/ModSrcRegistry.h"

namespace vlmr
{

ModStripState::ModStripState(const juce::Identifier& type, std::shared_ptr<LockWithCounter> state_lock_,
                             VlmrUndoManager*, std::shared_ptr<ModSrcRegistry> source_registry_,
                             const std::shared_ptr<ModulationRegistry>&)
    : TheState::Part(type),
      tree(make_state_node(type)),
      state_lock(std::move(state_lock_)),
      source_registry(std::move(source_registry_))
{}

ModStripState::~ModStripState() = default;

void ModStripState::on_child_added(juce::ValueTree& parent, juce::ValueTree& child)
{
    // These callbacks also fire for changes deeper in a source tree. Only direct children of the
    // strip count as sources.
    if (parent != tree)
        return;
    // The index is looked up after the insertion, so it is the child's position in the updated
    // strip.
    _on_fx_inserted.emit(child, tree.indexOf(child));
}

void ModStripState::on_child_removed(juce::ValueTree& parent, juce::ValueTree& child, int index)
{
    if (parent != tree)
        return;
    _on_fx_removed.emit(child, index);
}

void ModStripState::on_child_order_changed(juce::ValueTree& parent, int old_index, int new_index)
{
    if (parent != tree)
        return;
    _on_order_changed.emit(old_index, new_index);
}

juce::ValueTree ModStripState::get_tree()
{
    return tree;
}

bool ModStripState::accept_tree(juce::ValueTree incoming)
{
    if (! incoming.hasType(tree.getType()))
        return false;
    for (const auto& sanitizer : sanitizers)
        sanitizer->sanitize(*this, incoming);

    // The index advances only when a child is kept, because after removeChild(i) the next child
    // slides into slot i. For children [known, unknown, known], i stays at 1 after the removal and
    // then reads the third child.
    for (int i = 0; i < incoming.getNumChildren();)
    {
        const auto type = incoming.getChild(i).getType().toString();
        if (source_registry->is_registered(type))
        {
            ++i;
            continue;
        }
        log_static_error("Removed unknown mod source: " + type);
        // The removal passes no undo manager.
        incoming.removeChild(i, nullptr);
    }
    for (const auto& source : incoming)
    {
        // After the filtering above, every type is registered. A single failed completion still
        // rejects the whole tree.
        if (! source_registry->complete_tree(source))
            return false;
    }
    return true;
}

void ModStripState::add_sanitizer(std::shared_ptr<ISanitizer> sanitizer)
{
    sanitizers.push_back(std::move(sanitizer));
}

void ModStripState::run_sanitizers()
{
    const LockWithCounter::ScopedLock lock(*state_lock);
    for (const auto& sanitizer : sanitizers)
        sanitizer->sanitize_current(*this);
}

} // namespace vlmr
