/*
 * Tests is_plain_xml_within_depth, a pre-check on raw bytes that accepts only a plain subset of
 * XML nested no deeper than a limit. The table runs each case against a limit of 8. Every accepted
 * text is also passed to juce::parseXML, which must return an element for it. Further tests check
 * that the scan stops at a zero byte and that the two-argument call turns away extreme nesting.
 */
#include "foundation/XmlNesting.h"

#include <gtest/gtest.h>

#include <string>

namespace vlmr
{
namespace
{

// Builds depth opening tags and then as many closing tags; for example, nested(2) gives
// "<a><a></a></a>", two levels and 14 characters long.
std::string nested(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}

// What is accepted must be read by the framework as the same elements: every accepted text
// parses, so the depth counted here is the depth the parser reaches.
TEST(XmlNesting, AcceptsPlainXmlWithinTheDepthAndRefusesEverythingElse)
{
    struct Case
    {
        const char* what;
        std::string text;
        bool accepted;
    };
    // In "self-closing at the limit", nested(7) starts with 21 characters of "<a>". Inserting at
    // 21 puts "<b/>" innermost, so it sits at level 8, exactly the limit.
    const Case cases[] {
        { "written by the framework",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root a=\"1 &amp; &lt;2&gt; &quot;x&quot; &apos;\" "
          "b='&#10;&#x1F941;'><Child/><Child c=\"\"></Child></Root>",
          true },
        { "comments, CDATA and text", "<?pi?><!-- c --><R><!-- <x> --><![CDATA[<y>]]>t &gt; u<!-- --> v</R>", true },
        // The framework's parser steps back before the instruction for the text and loops for ever.
        { "instruction inside an element", "<R><?pi?>text</R>", false },
        { "at the limit", nested(8), true },
        { "self-closing at the limit", nested(7).insert(21, "<b/>"), true },
        { "one level too deep", nested(9), false },
        { "a quote hides no tag from the count", "<R a=\"<b>\"><c><d></d></c></R>", true },
        { "unknown entity", "<R>&e;</R>", false },
        { "broken entity", "<R a=\"&#x\"><b><c></c></b></R>", false },
        { "too many digits", "<R>&#1234567890123;</R>", false },
        { "DOCTYPE", "<!DOCTYPE R [<!ENTITY e \"<a><a>\">]><R>&e;</R>", false },
        { "space before a name", "< R></R>", false },
        { "unquoted attribute", "<R a=1></R>", false },
        { "unclosed", "<R><a>", false },
        { "unterminated comment", "<R><!-- </R>", false },
        { "no element", "just words", false },
        { "empty", "", false },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(is_plain_xml_within_depth(c.text.data(), c.text.size(), 8), c.accepted) << c.what;
        if (c.accepted)
        {
            // The length is given explicitly and cast to int, the width juce::String takes.
            EXPECT_NE(juce::parseXML(juce::String::fromUTF8(c.text.data(), static_cast<int>(c.text.size()))), nullptr)
                << c.what;
        }
    }
}

TEST(XmlNesting, StopsAtAZeroByteLikeTheParser)
{
    // The zero sits at index 7, after a complete element, so the trailing "<a>" is never read. In
    // cut, the zero at index 3 hides "</R>", which leaves R unclosed.
    const std::string text("<R></R>\0<a>", 11);
    EXPECT_TRUE(is_plain_xml_within_depth(text.data(), text.size()));
    const std::string cut("<R>\0</R>", 8);
    EXPECT_FALSE(is_plain_xml_within_depth(cut.data(), cut.size()));
}

TEST(XmlNesting, RefusesNestingTheParserCouldNotSurvive)
{
    // The two-argument call refuses 200000 levels but accepts exactly max_xml_depth levels.
    const auto deep = nested(200000);
    EXPECT_FALSE(is_plain_xml_within_depth(deep.data(), deep.size()));
    const auto real = nested(max_xml_depth);
    EXPECT_TRUE(is_plain_xml_within_depth(real.data(), real.size()));
}

} // namespace
} // namespace vlmr
