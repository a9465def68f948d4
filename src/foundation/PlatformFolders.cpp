#include "foundation/PlatformFolders.h"

#include <cstdlib>

namespace vlmr::platform
{

namespace platform_folders_cpp
{
juce::String environment_value(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? juce::String::fromUTF8(value) : juce::String {};
}

// The XDG base-directory rules ignore a variable that is empty or relative.
juce::File xdg_folder(const char* variable, const char* home_relative_default)
{
    const auto value = environment_value(variable);
    if (value.startsWithChar('/'))
        return juce::File { value };
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(home_relative_default);
}
} // namespace platform_folders_cpp

juce::File user_app_data_folder()
{
    return platform_folders_cpp::xdg_folder("XDG_CONFIG_HOME", ".config");
}

juce::File common_app_data_folder()
{
    return platform_folders_cpp::xdg_folder("XDG_DATA_HOME", ".local/share");
}

juce::String user_language_code()
{
    // The first variable that is set decides, as in setlocale(); "C" and
    // "POSIX" name no language.
    for (const char* variable : { "LC_ALL", "LC_MESSAGES", "LANG" })
    {
        const auto value = platform_folders_cpp::environment_value(variable);
        if (value.isEmpty())
            continue;
        auto code = value.initialSectionNotContaining("_.@").toLowerCase();
        if (code.isEmpty() || code == "c" || code == "posix")
            return "en";
        return code;
    }
    return "en";
}

} // namespace vlmr::platform
