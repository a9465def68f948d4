/*
 * A full-editor overlay that asks whether to cancel, overwrite or write a versioned copy of an
 * existing file. The constructor builds its content from the owner's layout reader and wires the
 * three buttons. show checks the path, fills the labels, stores the file and result function, and
 * puts itself over "ogl_master". Each button ends in close, which only detaches it, or in answer,
 * which calls the stored function first.
 */
#include "editor/FileExistsDialog.h"

#include "content/FileUtils.h"
#include "editor/PluginUi.h"
#include "widgets/TextLabel.h"

namespace vlmr
{
FileExistsDialog::FileExistsDialog(PluginUi& owner_editor) : owner(owner_editor)
{
    add_float_attribute("center_h", center_h);
    add_float_attribute("center_w", center_w);
    // The dialog must be in its kit before build_kit so that the layout text can place the labels
    // and buttons inside it.
    kit.add("FileExistsDialog", this, false);
    owner.get_layout_reader().build_kit(kit);
    connect_button("cancel", &FileExistsDialog::on_cancel);
    connect_button("overwrite", &FileExistsDialog::on_overwrite);
    connect_button("versionize", &FileExistsDialog::on_versionize);
    update_layout();
}

FileExistsDialog::~FileExistsDialog()
{
    unlink_all();
}

void FileExistsDialog::connect_button(const juce::String& button_id, void (FileExistsDialog::*action)())
{
    // A button missing from the layout text is skipped, and its action then cannot be reached.
    if (auto* button = kit.get_layoutable(button_id))
        button->get_observer()._on_mouse_down.connect(*this, action);
}

void FileExistsDialog::set_label(const juce::String& label_id, const juce::String& text)
{
    if (auto* label = kit.get_as<TextLabel>(label_id))
        label->set_text(text);
}

void FileExistsDialog::show(const juce::String& path, Result result_function)
{
    if (result_function == nullptr || path.isEmpty() || ! juce::File::isAbsolutePath(path) ||
        ! juce::File(path).existsAsFile())
        return;
    const juce::File existing(path);
    const juce::String separator(juce::File::getSeparatorString());
    // Example: "/home/u/Kicks/a.wav" shows "".../Kicks/"" and "a.wav".
    set_label("dir", "..." + separator + existing.getParentDirectory().getFileName() + separator);
    set_label("filename", existing.getFileName());
    // File and function are replaced before the master is looked up, so without "ogl_master" the
    // new request is stored but nothing is shown.
    file = path;
    result = std::move(result_function);

    auto* master = owner.get_kit().get("ogl_master");
    if (master == nullptr)
        return;
    setVisible(true);
    master->addAndMakeVisible(this);
    toFront(false);
    // Covering the master's whole area lets the backdrop block the rest of the editor.
    setBounds(master->getLocalBounds());
    update_layout();
}

void FileExistsDialog::on_cancel()
{
    close();
}

void FileExistsDialog::on_overwrite()
{
    answer(file);
}

void FileExistsDialog::on_versionize()
{
    answer(versioned_file(file));
}

void FileExistsDialog::answer(const juce::String& file_to_write)
{
    if (result == nullptr)
    {
        close();
        return;
    }
    juce::Component::SafePointer<FileExistsDialog> alive(this);
    // A copy: the function may show the dialog again and so replace itself while it runs.
    const auto function = result;
    function(file_to_write);
    if (alive != nullptr)
        close();
}

void FileExistsDialog::close()
{
    // The dialog is detached but not deleted; the owner keeps it for the next show.
    if (auto* parent = getParentComponent())
        parent->removeChildComponent(this);
}

void FileExistsDialog::paint(juce::Graphics& g)
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    g.fillAll(backdrop_clr.colour());
    g.setColour(panel_clr.colour());
    // Example: at 800 by 500 with center_w 0.5 and center_h 0.6, the panel is 400 by 300 at (200,
    // 100).
    g.fillRect((w - w * center_w) / 2.0f, (h - h * center_h) / 2.0f, w * center_w, h * center_h);
}
} // namespace vlmr
