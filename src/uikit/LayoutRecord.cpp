/*
 * Preprocesses layout text into numbered records in four passes, each taking and returning a
 * StringArray: read_lines joins continued lines and cuts comments, apply_macros lifts SET lines
 * out and substitutes them, apply_blocks lifts DEF ... END blocks out and expands their calls, and
 * parse_layout_text tokenises what is left behind a level marker taken from the indentation.
 * Macros are substituted before blocks are read, so a macro may appear in a DEF header or body.
 * Indentation faults are collected in errors and the line still becomes a record.
 */
#include "uikit/LayoutRecord.h"

namespace vlmr
{
namespace layout_record_cpp
{
// The macro table iterates like the layout text expects: the framework's String-hashed map of
// 101 slots, newest entry first within a slot, slots in order. The embedded text orders its
// nested macros by this iteration, so no other map will do.
constexpr int macro_slots = 101;
using MacroTable = juce::HashMap<juce::String, juce::String>;

// A DEF block: its body holds the lines between DEF and END, already expanded against the blocks
// defined before it.
struct DefBlock
{
    juce::String name;
    juce::StringArray params;
    juce::StringArray body;
};

// Whitespace-separated tokens; a run inside double quotes stays in its token with its quotes.
juce::StringArray split_tokens(const juce::String& text)
{
    juce::StringArray tokens;
    // The quote argument keeps a double-quoted run, spaces included, inside one token;
    // removeEmptyStrings drops the empty tokens that adjacent separators produce.
    tokens.addTokens(text, " \t\r\n", "\"");
    tokens.removeEmptyStrings();
    return tokens;
}

// Stage 1: lines joined at "&&", comments cut at "#" and "//", blank lines dropped.
juce::StringArray read_lines(const juce::String& text)
{
    juce::MemoryInputStream in(text.toRawUTF8(), text.getNumBytesAsUTF8(), false);
    juce::StringArray lines;
    while (! in.isExhausted())
    {
        auto last = in.readNextLine();
        auto built = last;
        // Each line read while the last one still holds "&&" is appended, and the joined text
        // loses its '&' characters, so "VL W=1 &&" followed by " H=2" gives "VL W=1  H=2"; at the
        // end of the text an empty line ends the loop.
        while (last.contains("&&"))
        {
            last = in.isExhausted() ? juce::String() : in.readNextLine();
            built = (built + last).removeCharacters("&");
        }
        if (built.contains("#"))
            built = built.upToFirstOccurrenceOf("#", false, false);
        if (built.contains("//"))
            built = built.upToFirstOccurrenceOf("//", false, false);
        // Whitespace-only lines are dropped here, so record numbers later count only lines that
        // carry content.
        if (built.containsNonWhitespaceChars())
            lines.add(built);
    }
    return lines;
}

// A name counts as used only where it stands like a word: between spaces, touching an '=', at the
// end after a space, alone, or first before a space.
bool macro_applies(const juce::String& line, const juce::String& name)
{
    auto trimmed = line.trimEnd();
    return line.contains(" " + name + " ") || line.contains("=" + name) || line.contains(name + "=") ||
           trimmed.endsWith(" " + name) || trimmed == name || trimmed.startsWith(name + " ");
}

// Stage 2: SET lines leave the text into the macro table, which is then applied to every line.
juce::StringArray apply_macros(const juce::StringArray& lines)
{
    MacroTable macros { macro_slots };
    juce::StringArray rest;
    for (auto& line : lines)
    {
        auto stripped = line.trimStart();
        if (! stripped.startsWith("SET "))
        {
            rest.add(line);
            continue;
        }
        // The name is the first token and the value is everything after it, trimmed, so "SET CLR
        // \"red\"" stores CLR as "\"red\"" with its quotes; a later SET of the same name
        // overwrites the earlier one.
        auto definition = stripped.substring(4);
        auto name = split_tokens(definition)[0];
        auto value = definition.substring(definition.indexOf(name) + name.length()).trim();
        macros.set(name, value);
    }

    // All SET lines are collected before any substitution, so a macro also applies to lines above
    // its SET; replacements pile up within a line, so a value inserted by one macro may be
    // replaced by a macro visited later.
    for (auto& line : rest)
        for (MacroTable::Iterator macro(macros); macro.next();)
            // An empty name would match every line and replace nothing sensible.
            if (macro.getKey().isNotEmpty() && macro_applies(line, macro.getKey()))
                line = line.replace(macro.getKey(), macro.getValue());
    return rest;
}

bool starts_keyword(const juce::String& line, const char* keyword)
{
    return line.trimStart().startsWith(keyword);
}

// Commas become spaces before the parameters are split, so "DEF knob(label, clr)" gives name knob
// and parameters label and clr; a header without "(" gives a block with no parameters.
DefBlock read_def_header(const juce::String& line)
{
    DefBlock block;
    auto header = line.trimStart().substring(4).trimStart();
    block.name = header.upToFirstOccurrenceOf("(", false, false).trim();
    auto after_name = header.substring(header.indexOf(block.name) + block.name.length()).trim().replace(",", " ");
    if (! after_name.contains("("))
        return block;
    auto inside = after_name.fromFirstOccurrenceOf("(", false, false).upToFirstOccurrenceOf(")", false, false);
    for (auto& token : split_tokens(inside))
        if (token.trim().isNotEmpty())
            block.params.add(token.trim());
    return block;
}

// Arguments split at commas, except inside double or single quotes, which stay in place.
juce::StringArray split_arguments(const juce::String& text)
{
    // A quote of the other kind inside an open quote does not close it; "'a,b', 2" gives "'a,b'"
    // and "2", and empty text still yields one empty argument.
    juce::StringArray args;
    juce::String current;
    juce::juce_wchar quote = 0;
    for (auto c : text)
    {
        if (quote == 0 && c == ',')
        {
            args.add(current.trim());
            current.clear();
            continue;
        }
        if (quote == 0 && (c == '"' || c == '\''))
            quote = c;
        else if (c == quote)
            quote = 0;
        current += juce::String::charToString(c);
    }
    args.add(current.trim());
    return args;
}

// Each leading whitespace character counts one, a tab included.
int leading_whitespace(const juce::String& line)
{
    int count = 0;
    for (auto c : line)
    {
        if (! juce::CharacterFunctions::isWhitespace(c))
            break;
        ++count;
    }
    return count;
}

// The name may sit anywhere in the line, but the text after its first occurrence must begin with
// "(" once trimmed, so "knob (x)" also counts as a call.
bool block_matches(const DefBlock& block, const juce::String& line)
{
    auto stripped = line.trimStart();
    if (! stripped.contains(block.name))
        return false;
    return stripped.substring(stripped.indexOf(block.name) + block.name.length()).trim().startsWith("(");
}

// Arguments come from between the first "(" and the last ")"; text outside them on the call line
// is not kept.
juce::StringArray call_block(const DefBlock& block, const juce::String& line)
{
    auto stripped = line.trimStart();
    auto call = stripped.substring(stripped.indexOf(block.name) + block.name.length()).trim();
    auto inside = call.fromFirstOccurrenceOf("(", false, false);
    if (inside.contains(")"))
        inside = inside.upToLastOccurrenceOf(")", false, false);
    auto args = split_arguments(inside);
    // The call's indentation is prefixed to every body line, so a body line indented 4 under a
    // call indented 8 ends up at 12 spaces, level 4.
    auto indent = juce::String::repeatedString(" ", leading_whitespace(line));

    juce::StringArray expanded;
    for (auto body_line : block.body)
    {
        // Parameters are replaced textually in declaration order; a parameter without an argument
        // gets the empty string that StringArray returns for an index out of range.
        for (int i = 0; i < block.params.size(); ++i)
            body_line = body_line.replace(block.params[i], args[i]);
        expanded.add(indent + body_line);
    }
    return expanded;
}

juce::StringArray expand_blocks(const juce::StringArray& lines, const std::vector<DefBlock>& blocks)
{
    juce::StringArray expanded;
    for (auto& line : lines)
    {
        // Only the first block, in definition order, that matches a line is expanded.
        auto match = std::find_if(blocks.begin(), blocks.end(),
                                  [&line](const DefBlock& block) { return block_matches(block, line); });
        if (match == blocks.end())
            expanded.add(line);
        else
            expanded.addArray(call_block(*match, line));
    }
    return expanded;
}

// Stage 3: DEF ... END blocks leave the text; every call of a block is replaced by its body.
juce::StringArray apply_blocks(const juce::StringArray& lines)
{
    std::vector<DefBlock> blocks;
    juce::StringArray rest;
    for (int i = 0; i < lines.size(); ++i)
    {
        if (! starts_keyword(lines[i], "DEF "))
        {
            rest.add(lines[i]);
            continue;
        }
        auto block = read_def_header(lines[i]);
        juce::StringArray body;
        // The body runs to the next line starting with END, which the loop's ++i then skips;
        // without an END the rest of the text becomes the body.
        while (++i < lines.size() && ! starts_keyword(lines[i], "END"))
            body.add(lines[i]);
        // Expanding against the blocks defined so far lets a block call earlier blocks, not later
        // ones or itself.
        block.body = expand_blocks(body, blocks);
        blocks.push_back(std::move(block));
    }
    return expand_blocks(rest, blocks);
}

// "VL W=2" at level 2 gives "__", "VL", "W", "=", "2": each token is split at its first '=', and
// an empty side such as the value of "W=" is dropped.
juce::StringArray record_tokens(const juce::String& line, int level)
{
    juce::StringArray tokens;
    for (auto& token : split_tokens(juce::String::repeatedString("_", level) + " " + line.trimStart()))
    {
        auto equals = token.indexOf("=");
        if (equals < 0)
        {
            tokens.add(token);
            continue;
        }
        tokens.add(token.substring(0, equals));
        tokens.add("=");
        tokens.add(token.substring(equals + 1));
    }
    tokens.removeEmptyStrings();
    return tokens;
}
} // namespace layout_record_cpp

// Stage 4: numbered records with the level marker in front of the tokens.
std::vector<LineRecord> parse_layout_text(const juce::String& text, std::vector<LayoutTextError>& errors)
{
    using namespace layout_record_cpp;
    auto lines = apply_blocks(apply_macros(read_lines(text)));
    std::vector<LineRecord> records;
    for (auto& line : lines)
    {
        LineRecord record;
        record.text = line;
        record.line = (int)records.size() + 1;
        auto indentation = leading_whitespace(line);
        // An indentation of 6 is reported, yet the record is kept at level 6 / 4 + 1 = 2.
        if (indentation % 4 != 0)
            errors.push_back({ record.line, line, "invalid indentation" });
        // Unindented lines get level 1, a single "_".
        record.tokens = record_tokens(line, indentation / 4 + 1);
        records.push_back(std::move(record));
    }
    return records;
}
} // namespace vlmr
