/*
 * Builds the plug-in's editor from the layout text alone: it registers itself and an OpenGL master
 * as named widgets, adds the placeholders and lets the layout reader build the kit around them. It
 * then sets the first size and binds the kit's syncable widgets to the model's parameter registry.
 */
#include "editor/LayoutOnlyUi.h"

#include "engine/VoskModel.h"
#include "engine/VoskProcessor.h"
#include "uikit/OGL_Layout.h"
#include "widgets/EditorPlaceholders.h"

namespace vlmr
{
LayoutOnlyUi::LayoutOnlyUi(VoskProcessor& vosk_processor)
    : PluginUi(vosk_processor),
      param_registry(vosk_processor.model->param_registry)
{
    // Both widgets are registered before build_kit so that the layout text can place panels inside
    // them.
    register_widget("plugin_ui", this, false);
    register_widget("ogl_master", new OGL_Layout(this, opengl_disabled, get_channel()), true);
    register_editor_placeholders(get_kit(), this);
    get_layout_reader().build_kit(get_kit());
    apply_initial_size();
    sync_widgets();
}

LayoutOnlyUi::~LayoutOnlyUi() = default;

void LayoutOnlyUi::sync_widgets()
{
    get_kit().bind_syncables({}, *param_registry);
}
} // namespace vlmr
