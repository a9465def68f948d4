#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace vlmr
{
class Layoutable;
class PluginParam;
class VlmrUndoManager;

// A widget that the layout text can tie to a parameter through its "sync_to" attribute; the
// kit's binding pass calls bind with the parameter that attribute names. Message thread only.
class Syncable
{
public:
    // Registers "sync_to" on the widget's Layoutable, which must outlive this object (a widget
    // derives from Layoutable before Syncable).
    explicit Syncable(Layoutable& layoutable);
    virtual ~Syncable() = default;

    // May be called again with another parameter; each call replaces what the previous one
    // set up. undo may be null.
    virtual void bind(std::shared_ptr<PluginParam> param, VlmrUndoManager* undo) = 0;

    // The parameter id the layout text names; empty leaves the widget unbound.
    juce::String sync_to;

private:
    JUCE_DECLARE_NON_COPYABLE(Syncable)
};
} // namespace vlmr
