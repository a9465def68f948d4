#include "engine/PathTranslation.h"

#include "foundation/DataFolders.h"

namespace vlmr
{

namespace path_translation_cpp
{
// The maker's all-users folders where patches made elsewhere point. Compared
// without regard to case: both file systems ignore case by default.
const char* const foreign_maker_folders[] = {
    "/Library/Application Support/Velmora",
    "C:\\ProgramData\\Velmora",
};

bool is_separator(juce::juce_wchar c) noexcept
{
    return c == '/' || c == '\\';
}

// The length of the foreign maker folder that begins `path`, or 0. The folder
// must end at a separator or at the end, so "...\VelmoraOld" stays foreign.
int foreign_prefix_length(const juce::String& path)
{
    for (const char* folder : foreign_maker_folders)
    {
        const juce::String prefix(folder);
        if (path.startsWithIgnoreCase(prefix) &&
            (path.length() == prefix.length() || is_separator(path[prefix.length()])))
            return prefix.length();
    }
    return 0;
}
} // namespace path_translation_cpp

TranslatedPath translate_mac_path(const juce::String& path)
{
    const int prefix = path_translation_cpp::foreign_prefix_length(path);
    if (prefix == 0)
        return { path, path };

    const auto maker_folder = common_data_dir().getParentDirectory().getFullPathName();
    const auto rest = path.substring(prefix).replaceCharacter('\\', '/');
    return { path, maker_folder + rest };
}

juce::String source_name_of(const juce::String& path)
{
    const int last_separator = juce::jmax(path.lastIndexOfChar('\\'), path.lastIndexOfChar('/'));
    const auto file_name = path.substring(last_separator + 1);
    const int dot = file_name.lastIndexOfChar('.');
    return dot > 0 ? file_name.substring(0, dot) : file_name;
}

} // namespace vlmr
