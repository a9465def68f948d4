#pragma once

#include "foundation/LockWithCounter.h"
#include "foundation/Receiver.h"
#include "foundation/Signal.h"
#include "state/TheState.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>
#include <vector>

namespace vlmr
{

class ModSrcRegistry;
class ModulationRegistry;
class VlmrUndoManager;

// The modulation strip: the mod_strip part of the state, an ordered list of source trees of
// which each becomes one live modulation source. It repairs every incoming strip and turns
// insertions, removals and moves of source trees in the live strip into signals.
// Threads: message thread only. The model holds it as a shared object, so that sanitizers of
// other parts can keep a weak reference to it.
class ModStripState : public TheState::Part, public Receiver
{
public:
    // Repairs a strip tree: the live one at start-up and every incoming one during a load.
    class ISanitizer
    {
    public:
        virtual ~ISanitizer() = default;
        // Repairs the strip's live tree.
        virtual void sanitize_current(ModStripState& strip) { sanitize(strip, strip.get_tree()); }
        virtual void sanitize(ModStripState& strip, juce::ValueTree tree) = 0;
    };

    // The undo manager and the routing table complete the model's uniform list of part
    // arguments; the strip needs neither, since its repairs are never undoable.
    ModStripState(const juce::Identifier& type, std::shared_ptr<LockWithCounter> state_lock,
                  VlmrUndoManager* undo_manager, std::shared_ptr<ModSrcRegistry> source_registry,
                  const std::shared_ptr<ModulationRegistry>& modulation_registry);
    ~ModStripState() override;

    void on_child_added(juce::ValueTree& parent, juce::ValueTree& child) override;
    void on_child_removed(juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void on_child_order_changed(juce::ValueTree& parent, int old_index, int new_index) override;
    juce::ValueTree get_tree() override;
    // Runs the sanitizers, drops sources of unknown types (with a log line) and completes the
    // rest. False for a tree that is not a strip.
    bool accept_tree(juce::ValueTree tree) override;

    void add_sanitizer(std::shared_ptr<ISanitizer> sanitizer);
    // Under the state lock, because the sanitizers change the live tree.
    void run_sanitizers();

    ModSrcRegistry& get_source_registry() const noexcept { return *source_registry; }

    // (source tree, its former index)
    Signal<juce::ValueTree&, int> _on_fx_removed { "ModStripState::_on_fx_removed" };
    // (source tree, its index)
    Signal<juce::ValueTree&, int> _on_fx_inserted { "ModStripState::_on_fx_inserted" };
    // (old index, new index) of a source tree that moved within the strip
    Signal<int, int> _on_order_changed { "ModStripState::_on_order_changed" };

private:
    juce::ValueTree tree;
    const std::shared_ptr<LockWithCounter> state_lock;
    const std::shared_ptr<ModSrcRegistry> source_registry;
    std::vector<std::shared_ptr<ISanitizer>> sanitizers;

    JUCE_DECLARE_NON_COPYABLE(ModStripState)
};

} // namespace vlmr
