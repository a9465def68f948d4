#pragma once

#include <juce_core/juce_core.h>

namespace vlmr::test
{

// How often part appears in text, overlapping appearances included.
inline int count_of(const juce::String& part, const juce::String& text)
{
    int count = 0;
    for (int at = text.indexOf(part); at >= 0; at = text.indexOf(at + 1, part))
        ++count;
    return count;
}

// The index of the first line from start on that contains text, or -1.
inline int index_of_line_containing(const juce::StringArray& lines, const juce::String& text, int start = 0)
{
    for (int i = start; i < lines.size(); ++i)
        if (lines[i].contains(text))
            return i;
    return -1;
}

} // namespace vlmr::test
