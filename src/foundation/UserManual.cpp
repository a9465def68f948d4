#include "foundation/UserManual.h"

#include "foundation/DataFolders.h"
#include "foundation/PlatformFolders.h"

#include <sys/stat.h>

namespace vlmr
{

namespace user_manual_cpp
{
// The manual's path is built inside the folder, so only its last name can lead elsewhere: a
// link there (say, to a program) is refused rather than followed.
bool is_regular_file_itself(const juce::File& file)
{
    struct stat info
    {};
    return ::lstat(file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG(info.st_mode);
}
} // namespace user_manual_cpp

bool is_german_language(const juce::String& language_code)
{
    const auto code = language_code.toLowerCase();
    return code == "de" || code == "ger" || code == "deu";
}

juce::File user_manual_file()
{
    return manual_file(is_german_language(platform::user_language_code()));
}

juce::String open_user_manual(Launcher& launcher)
{
    const auto manual = user_manual_file();
    if (! user_manual_cpp::is_regular_file_itself(manual))
        return {};
    return launcher.open(manual.getFullPathName());
}

} // namespace vlmr
