#include "foundation/FileNames.h"

namespace vlmr
{

namespace
{

constexpr int max_filename_chars = 40;

bool is_control_char(juce::juce_wchar c)
{
    return c < 0x20 || c == 0x7f;
}

bool holds_only_dots(const juce::String& text)
{
    return text.containsOnly(".");
}

} // namespace

juce::String remove_illegal_filename_chars(const juce::String& name, const juce::String& default_name)
{
    static const juce::String forbidden = "\"#@,;:<>*^|?\\/";

    juce::String cleaned;
    for (auto c : name)
        if (! forbidden.containsChar(c) && ! is_control_char(c))
            cleaned += c;

    cleaned = cleaned.substring(0, max_filename_chars).trim();

    if (cleaned.isEmpty() || holds_only_dots(cleaned))
        return default_name.trim();
    return cleaned;
}

} // namespace vlmr
