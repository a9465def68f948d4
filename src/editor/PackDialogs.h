#pragma once

#include "content/PackCreator.h"
#include "content/PackInstaller.h"
#include "editor/FileChooserSeam.h"
#include "editor/ProgressWidget.h"

namespace vlmr
{

// The editor's pack actions: choosing a folder and making a pack of it behind the progress
// panel, storing the pack where the user wants it, and installing a chosen or dropped pack, each
// outcome reported as an error or an information text. Nothing waits: the choosers answer and
// the job ends through callbacks, each of which finds out first whether these dialogs still
// exist, so the host may close the editor at any moment. Message thread only.
class PackDialogs
{
public:
    struct Report
    {
        std::function<void(const juce::String&)> error;
        std::function<void(const juce::String&)> info;
    };

    // The progress panel lies over the editor; the created pack is first proposed in store_folder
    // (the desktop).
    PackDialogs(juce::Component& editor, PackCreator creator, PackInstaller installer, juce::File store_folder,
                Report report, FileChooserSeam& chooser);
    // Stops a running creation and waits for it (it stops between two patches).
    ~PackDialogs();

    void create_pack_dialog();
    void install_pack_dialog();
    void install_pack(const juce::File& zip);

    bool is_creating() const noexcept { return running != nullptr; }

private:
    void create_pack(const juce::File& folder);
    void pack_created(const PackResult& result);
    void store_pack(const juce::File& zip, const juce::File& target);

    juce::Component& editor;
    const PackCreator creator;
    const PackInstaller installer;
    const juce::File store_folder;
    const Report report;
    FileChooserSeam& chooser;
    std::unique_ptr<ProgressWidget<PackResult>> running;

    JUCE_DECLARE_WEAK_REFERENCEABLE(PackDialogs)
    JUCE_DECLARE_NON_COPYABLE(PackDialogs)
};

} // namespace vlmr
