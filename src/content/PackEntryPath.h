#pragma once

#include <juce_core/juce_core.h>

namespace vlmr
{

// What installing does with one zip entry, judged from its name and type alone, before anything
// is written. Stateless; any thread.
struct PackEntryPath
{
    enum class Kind
    {
        file,    // unpacked to `relative` below the pack's folder
        skipped, // a folder entry or a macOS resource fork: nothing to write
        unsafe   // absolute, climbing out of the pack's folder, a level made of dots only, a symbolic
                 // link, or a name that is no plain text: refuses the pack
    };

    // Names may separate their levels by '/' (the zip standard) or '\' (archives made on
    // Windows); `relative` always uses '/', with empty and "." levels dropped.
    static PackEntryPath of(const juce::String& entry_name, bool is_symbolic_link);

    Kind kind = Kind::unsafe;
    juce::String relative;
};

} // namespace vlmr
