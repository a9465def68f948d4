#pragma once

#include "uikit/Layouts.h"
#include "uikit/NamedColour.h"
#include "uikit/UiKit.h"

#include <functional>

namespace vlmr
{
class PluginUi;

// Asks, over the whole editor, what to do with a file about to be written that exists already:
// keep it (cancel), overwrite it, or write under the next free version of its name. Its content
// comes from the layout text's "FileExistsDialog" section; the buttons act on mouse-down. The
// editor makes one on first use and keeps it. Message thread only; the owner must outlive it.
class FileExistsDialog : public V_Layout
{
public:
    using Result = std::function<void(const juce::String& file_to_write)>;

    explicit FileExistsDialog(PluginUi& owner_editor);
    ~FileExistsDialog() override;

    // Shows the dialog over the owner's "ogl_master" for an existing file (not a folder); any
    // other path, or an empty result function, drops the request and leaves the dialog as it is.
    // Showing again replaces the file and the function.
    void show(const juce::String& path, Result result_function);

    void on_cancel();
    void on_overwrite();
    void on_versionize();
    // Takes the dialog off the editor; the file and function stay until the next show.
    void close();

    void paint(juce::Graphics& g) override;

    UiKit& get_kit() noexcept { return kit; }

    float center_h = 0.6f;
    float center_w = 0.5f;

private:
    void connect_button(const juce::String& button_id, void (FileExistsDialog::*action)());
    void set_label(const juce::String& label_id, const juce::String& text);
    // Hands `file_to_write` to the result function, then closes unless the function closed the
    // editor, and this dialog with it.
    void answer(const juce::String& file_to_write);

    PluginUi& owner;
    UiKit kit { "FileExistsDialog" };
    NamedColour backdrop_clr { "trans_dark" };
    NamedColour panel_clr { "panel_back_clr" };
    juce::String file;
    Result result;

    JUCE_DECLARE_NON_COPYABLE(FileExistsDialog)
};
} // namespace vlmr
