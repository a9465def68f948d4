#include "foundation/FileNames.h"

namespace vlmr
{

namespace file_names_cpp
{

constexpr int max_filename_chars = 40;

bool holds_only_dots(const juce::String& text)
{
    return text.containsOnly(".");
}

} // namespace file_names_cpp

bool is_control_character(juce::juce_wchar c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

juce::String remove_illegal_filename_chars(const juce::String& name, const juce::String& default_name)
{
    using namespace file_names_cpp;
    static const juce::String forbidden = "\"#@,;:<>*^|?\\/";

    // Only as many characters as are kept are looked at: a name from a file may be megabytes long.
    juce::String cleaned;
    cleaned.preallocateBytes(static_cast<size_t>(max_filename_chars) * 4);
    int kept = 0;
    for (auto c = name.getCharPointer(); kept < max_filename_chars && ! c.isEmpty();)
        if (const auto character = c.getAndAdvance();
            ! forbidden.containsChar(character) && ! is_control_character(character))
        {
            cleaned += juce::String::charToString(character);
            ++kept;
        }

    cleaned = cleaned.trim();

    if (cleaned.isEmpty() || holds_only_dots(cleaned))
        return default_name.trim();
    return cleaned;
}

} // namespace vlmr
