#pragma once

#include "foundation/LogFile.h"

namespace vlmr::test
{

// How often a text appears in the log file so far.
inline int count_in_log(const juce::String& text)
{
    const auto log = LogFile::location().loadFileAsString();
    int count = 0;
    for (int at = log.indexOf(text); at >= 0; at = log.indexOf(at + 1, text))
        ++count;
    return count;
}

} // namespace vlmr::test
