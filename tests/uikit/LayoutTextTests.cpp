#include "uikit/LayoutRecord.h"

#include <gtest/gtest.h>

namespace vlmr
{
namespace layout_text_tests_cpp
{
std::vector<LineRecord> parse(const juce::String& text)
{
    std::vector<LayoutTextError> errors;
    return parse_layout_text(text, errors);
}

juce::StringArray texts_of(const std::vector<LineRecord>& records)
{
    juce::StringArray texts;
    for (auto& record : records)
        texts.add(record.text);
    return texts;
}

juce::String macro_slot_of(const juce::String& name)
{
    return juce::String((int)((juce::uint32)name.hashCode() % 101u));
}

TEST(LayoutText, SplitsALineIntoLevelMarkerWordsAndAttributeTriples)
{
    auto records = parse("        HL=top_row H=0.7 back_clr=\"shade1\" tooltip=\"a=b c\"\n");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].tokens, juce::StringArray({ "___", "HL", "=", "top_row", "H", "=", "0.7", "back_clr", "=",
                                                     "\"shade1\"", "tooltip", "=", "\"a=b c\"" }));
    EXPECT_EQ(records[0].level(), 3);
    EXPECT_EQ(records[0].text, "        HL=top_row H=0.7 back_clr=\"shade1\" tooltip=\"a=b c\"");
}

TEST(LayoutText, CutsCommentsJoinsContinuedLinesAndCountsOnlyTheLinesThatSurvive)
{
    struct Case
    {
        const char* text;
        juce::StringArray lines;
    };
    const Case cases[] = {
        { "A # comment\n\n   \n// gone\nB // comment\n", { "A ", "B " } },
        // Both markers count inside quotes; the quote then runs to the end of the line.
        { "Label text=\"a#b\" W=2\nLabel text=\"http://x\"\n", { "Label text=\"a", "Label text=\"http:" } },
        // Every "&" of a joined line goes, quoted ones and single ones too.
        { "VL W=1 &&\n   text=\"R&B\"\nHL\n", { "VL W=1    text=\"RB\"", "HL" } },
        { "a&&\nb&&\nc\nd\n", { "abc", "d" } },
        { "A\r\nB\rC\n", { "A", "B", "C" } },
    };
    for (auto& c : cases)
    {
        auto records = parse(c.text);
        EXPECT_EQ(texts_of(records), c.lines) << c.text;
        for (size_t i = 0; i < records.size(); ++i)
            EXPECT_EQ(records[i].line, (int)i + 1) << c.text;
    }
}

TEST(LayoutText, ReportsIndentationThatIsNotAMultipleOfFourAndKeepsTheLine)
{
    std::vector<LayoutTextError> errors;
    auto records = parse_layout_text("# banner\nSET X 1\nVL\n      HL\n\tLabel\n    VL\n", errors);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[1].level(), 2);
    EXPECT_EQ(records[2].level(), 1); // a tab counts as one blank
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].line, 2);
    EXPECT_EQ(errors[0].text, "      HL");
    EXPECT_EQ(errors[0].message, "invalid indentation");
    EXPECT_EQ(errors[1].line, 3);
}

TEST(LayoutText, AppliesMacrosWhereverTheyStandIncludingDefinitionsAfterTheirUse)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        { "SPACER W=1\nSET SPACER VL\n", "VL W=1" },
        { "SET just_left -1\nLabel h_just=just_left\n", "Label h_just=-1" },
        { "SET attrs A=0.1 B=2\nVL attrs W=1\n", "VL A=0.1 B=2 W=1" },
        { "SET attrs A=0.1\nVL W=1 attrs  \n", "VL W=1 A=0.1  " },
        // Once a macro applies, every occurrence goes, inside words and quotes too.
        { "SET bar 1\nSlider style=\"bar\" bar_margin_w=0 bar\n", "Slider style=\"1\" 1_margin_w=0 1" },
        // Only inside longer words, the macro does not apply at all.
        { "SET bar 1\nSlider style=\"bar\" bar_margin_w=0\n", "Slider style=\"bar\" bar_margin_w=0" },
        // A SET without a name defines the empty name, which would match every line: it applies to none.
        { "SET \nVL W=1\n", "VL W=1" },
        // A SET without the blank is no definition.
        { "SETX 1\n", "SETX 1" },
        // The value follows the name's first occurrence, trimmed.
        { "SET   m    text=\"m\"   \nVL m\n", "VL text=\"m\"" },
    };
    for (auto& c : cases)
    {
        auto records = parse(c.text);
        ASSERT_EQ(records.size(), 1u) << c.text;
        EXPECT_EQ(records[0].text, c.expected) << c.text;
    }
}

TEST(LayoutText, ExpandsANestedMacroOnlyWhenTheNamedOneComesLaterInTheTableOrder)
{
    // Two macros in different slots of the 101-slot table: the table is walked from slot 0, so
    // the one in the lower slot is applied first.
    const juce::String early = "m1", late = "m2";
    ASSERT_LT(macro_slot_of(early).getIntValue(), macro_slot_of(late).getIntValue());

    auto outer_early = parse("SET " + early + " x=1 " + late + "\nSET " + late + " y=2\nVL " + early + "\n");
    EXPECT_EQ(outer_early[0].text, "VL x=1 y=2");

    auto outer_late = parse("SET " + late + " x=1 " + early + "\nSET " + early + " y=2\nVL " + late + "\n");
    EXPECT_EQ(outer_late[0].text, "VL x=1 " + early);
}

TEST(LayoutText, OfTwoMacrosInOneSlotTheLaterDefinedIsAppliedFirst)
{
    // Two names of equal length (neither inside the other) that share a slot.
    juce::String inner, outer;
    for (int i = 10; i < 100 && outer.isEmpty(); ++i)
        for (int j = 10; j < i && outer.isEmpty(); ++j)
            if (macro_slot_of("n" + juce::String(i)) == macro_slot_of("n" + juce::String(j)))
            {
                inner = "n" + juce::String(i);
                outer = "n" + juce::String(j);
            }
    ASSERT_TRUE(outer.isNotEmpty());

    // The inner macro, defined later, is applied first, before the outer one brings it in.
    auto records = parse("SET " + outer + " a=" + inner + "\nSET " + inner + " 7\nVL " + outer + "\n");
    EXPECT_EQ(records[0].text, "VL a=" + inner);
    records = parse("SET " + inner + " 7\nSET " + outer + " a=" + inner + "\nVL " + outer + "\n");
    EXPECT_EQ(records[0].text, "VL a=7");
}

TEST(LayoutText, ExpandsDefBlocksWithArgumentsAtTheCallersIndentation)
{
    auto records = parse("DEF row(id, colour)\n"
                         "HL=id back_clr=colour\n"
                         "    Label text=\"id\"\n"
                         "END\n"
                         "DEF pair (who)\n"
                         "row(who, \"x,y\")\n"
                         "row(b)\n"
                         "ENDING\n"
                         "VL\n"
                         "    pair(first)\n"
                         "    row ( second , 'c,d' ) rest\n");
    EXPECT_EQ(texts_of(records),
              juce::StringArray({ "VL", "    HL=first back_clr=\"x,y\"", "        Label text=\"first\"",
                                  "    HL=b back_clr=", "        Label text=\"b\"", "    HL=second back_clr='c,d'",
                                  "        Label text=\"second\"" }));
    EXPECT_EQ(records.back().line, 7);
}

TEST(LayoutText, ADefBlockWithoutEndTakesTheRestOfTheText)
{
    auto records = parse("VL\nDEF block\nHL\nLabel\n");
    EXPECT_EQ(texts_of(records), juce::StringArray({ "VL" }));
}
} // namespace layout_text_tests_cpp
} // namespace vlmr
