#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace vlmr
{
// One line of the layout text after preprocessing. tokens[0] is the level marker, one "_" a
// level; an "=" inside a token is split out as a token of its own; quoted runs keep their
// quotes. line counts the preprocessed lines from 1, so error reports name the line the
// reader saw, not the line of the source text.
struct LineRecord
{
    juce::String text;
    juce::StringArray tokens;
    int line = 0;

    int level() const noexcept { return tokens.isEmpty() ? 0 : tokens[0].length(); }
    juce::String word() const { return tokens[1]; }
};

// Why a line was reported while the text was read, with the record it concerns.
struct LayoutTextError
{
    int line = 0;
    juce::String text;
    juce::String message;
};

// The four preprocessing stages: continuation and comments, SET macros, DEF blocks, records.
// Faults (indentation that is not a multiple of four) are appended to errors; the line is
// kept all the same.
std::vector<LineRecord> parse_layout_text(const juce::String& text, std::vector<LayoutTextError>& errors);
} // namespace vlmr
