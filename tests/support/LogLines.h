#pragma once

#include "foundation/LogFile.h"
#include "support/TextLines.h"

namespace vlmr::test
{

// An error line's message as the log writes it, after its stamp and tag.
inline juce::String error_line(const juce::String& text)
{
    return "ERROR - " + text + error_line_suffix();
}

// The whole log file as it is now, earlier runs' lines included.
inline juce::String log_text()
{
    return LogFile::location().loadFileAsString();
}

// How often a text appears in the log file so far.
inline int count_in_log(const juce::String& text)
{
    return count_of(text, log_text());
}

// What the log received from the moment the watch was made, read afresh on each call. The
// watch holds the log open, taken before its length is read, so that the log is open (and
// trimmed, if it was) when the watch begins and is not closed and trimmed under it.
class LogWatch
{
public:
    juce::String text() const { return log_text().substring(start); }

    // The lines written since, empty ones left out.
    juce::StringArray lines() const
    {
        juce::StringArray found;
        found.addLines(text());
        found.removeEmptyStrings();
        return found;
    }

    // The lines written since without their time stamps and tags (all up to the first "] ").
    juce::StringArray messages() const
    {
        auto found = lines();
        for (auto& line : found)
            line = line.fromFirstOccurrenceOf("] ", false, false);
        return found;
    }

    int count(const juce::String& part) const { return count_of(part, text()); }

    // How many of the lines written since contain part.
    int lines_containing(const juce::String& part) const
    {
        int found = 0;
        for (const auto& line : lines())
            found += line.contains(part) ? 1 : 0;
        return found;
    }

private:
    juce::SharedResourcePointer<LogFile> keep_open;
    const int start = log_text().length();
};

} // namespace vlmr::test
