#include "uikit/SyncableButton.h"

#include "state/PluginParam.h"

namespace vlmr
{
SyncableButton::SyncableButton(juce::Button& button_to_sync, Layoutable& layoutable)
    : Syncable(layoutable),
      button(button_to_sync)
{}

void SyncableButton::bind(std::shared_ptr<PluginParam> new_param, VlmrUndoManager* undo)
{
    jassert(new_param != nullptr);
    param = std::move(new_param);
    sync_to = param->def.id;
    // The old syncer goes first, so it never hears the new syncer set the button.
    syncer.reset();
    syncer = std::make_shared<ButtonSyncer>(param->value, button, undo);
}
} // namespace vlmr
