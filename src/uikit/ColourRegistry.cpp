/*
 * Fills a process-wide map from colour names to ARGB values by parsing "name = value" lines, where
 * the value is eight hex digits or the name of a colour already defined.
 */
#include "uikit/ColourRegistry.h"

namespace vlmr
{
namespace colour_registry_cpp
{
bool is_name_char(juce::juce_wchar c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

juce::String strip_comment(const juce::String& line, const juce::String& marker)
{
    const auto start = line.indexOf(marker);
    return start < 0 ? line : line.substring(0, start);
}

// Created while the library loads, before any plug-in instance or editor, so
// every instance in the process finds the same registry.
[[maybe_unused]] const ColourRegistry& load_time_registry = ColourRegistry::shared();
} // namespace colour_registry_cpp

ColourRegistry& ColourRegistry::shared()
{
    // Created on the first call; the load-time reference below makes that call happen when the
    // library loads.
    static ColourRegistry registry;
    return registry;
}

void ColourRegistry::read(juce::InputStream& stream)
{
    while (! stream.isExhausted())
        read_line(stream.readNextLine());
}

void ColourRegistry::read_line(juce::String line)
{
    // "#" is cut first, then "//": "bg = 0xff202020 // dark" becomes "bg = 0xff202020 ".
    line = colour_registry_cpp::strip_comment(colour_registry_cpp::strip_comment(line, "#"), "//");
    // Splits at the first '=', so any later '=' ends up in the value, which then parses as neither
    // hex nor a name and is dropped.
    const auto equals = line.indexOfChar('=');
    if (equals < 0)
        return;

    const auto key = line.substring(0, equals).trim();
    const auto value = line.substring(equals + 1).trim();
    if (! valid_name(key))
        return;

    // Hex is tried first, so "deadbeef" is read as a colour rather than as an alias; an alias to
    // an unknown name stores unknown_colour.
    if (const auto argb = parse_argb(value))
        set(key, *argb);
    else if (valid_name(value))
        // An alias copies the colour it finds now; redefining the aliased name
        // later does not follow through.
        set(key, contains(value) ? colours[value] : unknown_colour);
}

void ColourRegistry::set(const juce::String& name, juce::uint32 argb)
{
    colours.set(name, argb);
}

bool ColourRegistry::contains(const juce::String& name) const
{
    return colours.contains(name);
}

int ColourRegistry::size() const
{
    return colours.size();
}

// An empty registry answers 0 for every name; once it holds any colour, names it lacks give
// unknown_colour.
juce::uint32 ColourRegistry::lookup(const juce::String& name) const
{
    if (colours.size() == 0)
        return 0;
    return contains(name) ? colours[name] : unknown_colour;
}

bool ColourRegistry::valid_name(const juce::String& text)
{
    if (text.isEmpty())
        return false;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (! colour_registry_cpp::is_name_char(*p))
            return false;
    return true;
}

std::optional<juce::uint32> ColourRegistry::parse_argb(const juce::String& text)
{
    // Only a lowercase "0x" prefix is removed; "0XFF00FF00" keeps ten characters and fails the
    // length check.
    const auto digits = text.startsWith("0x") ? text.substring(2) : text;
    if (digits.length() != 8 || ! digits.containsOnly("0123456789abcdefABCDEF"))
        return std::nullopt;
    return static_cast<juce::uint32>(digits.getHexValue32());
}
} // namespace vlmr
