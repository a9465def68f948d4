#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>

namespace vlmr
{

class VlmrUndoManager;

// Mirrors the "value" property of one tree node in an atomic float, so that the audio
// thread reads the value without touching the tree.
// Threads: the audio thread reads `cache` (atomic); the tree, its callbacks and every
// write belong to the message thread.
class CachedValue : public juce::ValueTree::Listener
{
public:
    CachedValue(juce::ValueTree tree, VlmrUndoManager* undo_manager);

    // The property as a number straight from the tree; 0 when the node or property is missing.
    float read() const;
    float get() const { return cache.load(); }

    // Both write only when x differs from the cached value, so an unchanged value
    // leaves the tree and the undo history alone.
    void set_without_undo(float x);
    void set_undoable(float x);

    void valueTreePropertyChanged(juce::ValueTree& changed, const juce::Identifier& changed_property) override;

private:
    void write(float x, juce::UndoManager* manager);

    juce::ValueTree tree;
    juce::Identifier property;
    VlmrUndoManager* undo_manager;
    std::atomic<float> cache;

    JUCE_DECLARE_NON_COPYABLE(CachedValue)
};

} // namespace vlmr
