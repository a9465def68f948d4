/*
 * Maps each pack chooser mode to JUCE chooser flags and launches the system chooser
 * asynchronously, passing back the single chosen file.
 */
#include "editor/PackChooser.h"

namespace vlmr
{

namespace
{
int flags_for(PackChooser::Mode mode)
{
    using Flags = juce::FileBrowserComponent::FileChooserFlags;
    switch (mode)
    {
        case PackChooser::Mode::open_folder:
            return Flags::openMode | Flags::canSelectDirectories;
        case PackChooser::Mode::save_file:
            // Saving always warns about overwriting, unlike the request-driven flags of the other
            // chooser.
            return Flags::saveMode | Flags::canSelectFiles | Flags::warnAboutOverwriting;
        case PackChooser::Mode::open_file:
            break;
    }
    return Flags::openMode | Flags::canSelectFiles;
}
} // namespace

void NativePackChooser::choose(const Request& request, Answer answer)
{
    // Replacing the old chooser destroys it, and its callback with it, so an earlier request never
    // answers.
    chooser = std::make_unique<juce::FileChooser>(request.title, request.start, "*");
    // getResult gives an empty File when the user cancelled.
    chooser->launchAsync(flags_for(request.mode),
                         [answer = std::move(answer)](const juce::FileChooser& done) { answer(done.getResult()); });
}

} // namespace vlmr
