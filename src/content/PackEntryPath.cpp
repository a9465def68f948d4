#include "content/PackEntryPath.h"

#include "foundation/FileNames.h"

#include <cstring>

namespace vlmr
{

namespace pack_entry_path_cpp
{
// Archives made on macOS carry their resource forks in a folder of this name.
const juce::String resource_fork_folder { "__MACOSX" };

// Names come from the archive's bytes as they are: a name that is no valid UTF-8 would lie on the
// disk as a file that the framework cannot list again, and control characters belong to no name.
bool is_plain_text(const juce::String& name)
{
    const auto* bytes = name.toRawUTF8();
    if (! juce::CharPointer_UTF8::isValidString(bytes, static_cast<int>(std::strlen(bytes))))
        return false;
    for (const auto c : name)
        if (is_control_character(c))
            return false;
    return true;
}

bool is_absolute(const juce::String& name)
{
    // A drive letter counts too: a pack made on Windows must not name a place on any disk.
    return name.startsWithChar('/') || (name.length() >= 2 && name[1] == ':');
}
} // namespace pack_entry_path_cpp

PackEntryPath PackEntryPath::of(const juce::String& entry_name, bool is_symbolic_link)
{
    using namespace pack_entry_path_cpp;
    const auto name = entry_name.replaceCharacter('\\', '/');
    if (is_symbolic_link || name.isEmpty() || ! is_plain_text(name) || is_absolute(name))
        return {};

    juce::StringArray levels;
    levels.addTokens(name, "/", {});
    levels.removeEmptyStrings();
    levels.removeString(".");
    // ".." climbs out; other names made of dots only are no names on some systems, and the
    // framework's folder walk takes them for references and stops, leaving files behind.
    for (const auto& level : levels)
        if (level.containsOnly("."))
            return {};

    if (levels.isEmpty() || name.endsWithChar('/') || levels[0] == resource_fork_folder)
        return { Kind::skipped, {} };
    return { Kind::file, levels.joinIntoString("/") };
}

} // namespace vlmr
