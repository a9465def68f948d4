#pragma once

#include "uikit/ButtonSyncer.h"
#include "uikit/Syncable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vlmr
{
// The Syncable part of every button widget: binding shows the parameter as the button's toggle
// state and makes a click an undoable edit of it. The widget derives from its framework button,
// then Layoutable, then this, so the button outlives the syncer this object owns.
// Message thread only.
class SyncableButton : public Syncable
{
public:
    SyncableButton(juce::Button& button, Layoutable& layoutable);

    // Keeps param, names it in sync_to by its definition id and replaces the previous syncer,
    // which lets go of the button and of its former value.
    void bind(std::shared_ptr<PluginParam> param, VlmrUndoManager* undo) override;

    const std::shared_ptr<PluginParam>& get_param() const noexcept { return param; }

private:
    juce::Button& button;
    std::shared_ptr<PluginParam> param;
    std::shared_ptr<ButtonSyncer> syncer;
};
} // namespace vlmr
