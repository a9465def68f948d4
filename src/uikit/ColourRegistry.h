#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace vlmr
{
// Colours by name, filled from the embedded named-colours text. One process-wide
// instance, shared() and created while the library loads, serves every plug-in
// instance. Message thread only: editors read it while they are built and paint
// with it; no lock.
class ColourRegistry
{
public:
    // What a name that no entry defines yields: loud enough to be noticed.
    static constexpr juce::uint32 unknown_colour = 0xFFFF0000;

    ColourRegistry() = default;

    static ColourRegistry& shared();

    // Adds or overwrites the entries that the text defines; keeps the others.
    void read(juce::InputStream& stream);

    void set(const juce::String& name, juce::uint32 argb);
    bool contains(const juce::String& name) const;
    int size() const;

    // 0 (transparent) while nothing at all is registered, else the entry's
    // colour, else unknown_colour.
    juce::uint32 lookup(const juce::String& name) const;

    // A non-empty text of A-Z, a-z, 0-9 and '_'.
    static bool valid_name(const juce::String& text);
    // "AARRGGBB" or "0xAARRGGBB": exactly eight hexadecimal digits.
    static std::optional<juce::uint32> parse_argb(const juce::String& text);

private:
    void read_line(juce::String line);

    static constexpr int initial_slots = 101;
    juce::HashMap<juce::String, juce::uint32> colours { initial_slots };

    JUCE_DECLARE_NON_COPYABLE(ColourRegistry)
};
} // namespace vlmr
