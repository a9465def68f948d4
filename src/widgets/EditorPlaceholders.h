#pragma once

namespace vlmr
{
class PluginUi;
class UiKit;

// Registers, owned by the kit, stand-ins for the components that the product editor makes in
// code and the layout text places by id: the file-drop panels (main_rows, wave_1_layout to
// wave_3_layout), the wave display, the level meter, the logo and symbol buttons, undo and redo,
// the tooltip and user-message lines. Each accepts the attributes its line sets, so the kit
// builds without an error line. The product editor replaces this call with its own
// registrations; the shell registers itself (plugin_ui) and its master layout (ogl_master).
void register_editor_placeholders(UiKit& kit, PluginUi* owner);
} // namespace vlmr
