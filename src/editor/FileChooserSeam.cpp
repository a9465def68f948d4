#include "editor/FileChooserSeam.h"

namespace vlmr
{

namespace file_chooser_seam_cpp
{
int flags_for(const FileChooserRequest& request)
{
    using Flags = juce::FileBrowserComponent::FileChooserFlags;
    switch (request.mode)
    {
        case FileChooserRequest::Mode::save_file:
            return Flags::saveMode | Flags::canSelectFiles |
                   (request.warn_about_overwriting ? Flags::warnAboutOverwriting : 0);
        case FileChooserRequest::Mode::open_folder:
            return Flags::openMode | Flags::canSelectDirectories;
        case FileChooserRequest::Mode::open_file:
            break;
    }
    return Flags::openMode | Flags::canSelectFiles;
}
} // namespace file_chooser_seam_cpp

void AsyncFileChooser::choose(const FileChooserRequest& request, Answer answer)
{
    active = std::make_unique<juce::FileChooser>(request.title, request.start, case_tolerant_filters(request.filters));
    // The chooser owns the lambda and is owned here: when this object goes, so does the
    // callback, and the answer cannot reach an editor that is gone.
    active->launchAsync(
        file_chooser_seam_cpp::flags_for(request),
        [answer = std::move(answer)](const juce::FileChooser& chooser) { answer(chooser.getResults()); });
}

juce::String case_tolerant_filters(const juce::String& filters)
{
    juce::StringArray patterns;
    patterns.addTokens(filters, ";", {});
    patterns.trim();
    patterns.removeEmptyStrings();
    juce::StringArray widened;
    for (const auto& pattern : patterns)
        for (const auto& spelling : { pattern, pattern.toLowerCase(), pattern.toUpperCase() })
            widened.addIfNotAlreadyThere(spelling);
    return widened.joinIntoString(";");
}

} // namespace vlmr
