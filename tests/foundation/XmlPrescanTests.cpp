#include "foundation/XmlPrescan.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace vlmr
{
namespace xml_prescan_tests_cpp
{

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
TEST(XmlPrescan, AcceptsPlainXmlWithinTheDepthAndRefusesEverythingElse)
{
    struct Case
    {
        const char* what;
        std::string text;
        bool accepted;
    };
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
        EXPECT_EQ(is_plain_xml_within_limits(c.text.data(), c.text.size(), 8), c.accepted) << c.what;
        if (c.accepted)
        {
            EXPECT_NE(juce::parseXML(juce::String::fromUTF8(c.text.data(), static_cast<int>(c.text.size()))), nullptr)
                << c.what;
        }
    }
}

TEST(XmlPrescan, StopsAtAZeroByteLikeTheParser)
{
    const std::string text("<R></R>\0<a>", 11);
    EXPECT_TRUE(is_plain_xml_within_limits(text.data(), text.size()));
    const std::string cut("<R>\0</R>", 8);
    EXPECT_FALSE(is_plain_xml_within_limits(cut.data(), cut.size()));
}

TEST(XmlPrescan, RefusesNestingTheParserCouldNotSurvive)
{
    const auto deep = nested(200000);
    EXPECT_FALSE(is_plain_xml_within_limits(deep.data(), deep.size()));
    const auto real = nested(max_xml_depth);
    EXPECT_TRUE(is_plain_xml_within_limits(real.data(), real.size()));
}

std::string repeated(const std::string& piece, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

// One element with `count` attributes of the same value.
std::string element_with_values(const std::string& value, int count)
{
    std::string text = "<R";
    for (int i = 0; i < count; ++i)
        text += " a" + std::to_string(i) + "=\"" + value + "\"";
    return text + "/>";
}

// The framework's reader copies a value so far at each escape in it; what that would copy is
// bounded over the whole text, far above what real names and paths cost.
TEST(XmlPrescan, RefusesEscapedValuesThatWouldCostTheReaderMinutes)
{
    // The longest path in a script other than Latin: 2048 two-byte characters, each escaped.
    const auto path = repeated("&#1078;", 2048);
    const auto real = element_with_values(path, 3);
    EXPECT_TRUE(is_plain_xml_within_limits(real.data(), real.size()));

    const auto one_long = element_with_values(repeated("&lt;", 1 << 20), 1);
    EXPECT_FALSE(is_plain_xml_within_limits(one_long.data(), one_long.size()));
    const auto many = element_with_values(path, 40);
    EXPECT_FALSE(is_plain_xml_within_limits(many.data(), many.size()));

    // Plain characters cost one copy however long the value is: a sample's encoded data.
    const auto plain = element_with_values(std::string(std::size_t { 8 } << 20, 'A') + "&amp;", 1);
    EXPECT_TRUE(is_plain_xml_within_limits(plain.data(), plain.size()));
}

bool accepted(const std::string& text, std::vector<XmlValueSpan>* binary_values = nullptr)
{
    return is_plain_xml_within_limits(text.data(), text.size(), max_xml_depth, binary_values);
}

// Millions of tiny elements or attributes fit in a patch file and would exhaust memory in the
// framework's reader; a real state has a few dozen elements of a few attributes each.
TEST(XmlPrescan, RefusesMoreElementsAttributesOrBinaryValuesThanItsLimits)
{
    const auto elements = [](int count) { return "<R>" + repeated("<n/>", count - 1) + "</R>"; };
    EXPECT_TRUE(accepted(elements(max_xml_elements)));
    EXPECT_FALSE(accepted(elements(max_xml_elements + 1)));

    const auto attributes = [](int count) {
        std::string text = "<R";
        for (int i = 0; i < count; ++i)
            text += " a" + std::to_string(i) + "=\"\"";
        return text + "/>";
    };
    EXPECT_TRUE(accepted(attributes(max_xml_attributes)));
    EXPECT_FALSE(accepted(attributes(max_xml_attributes + 1)));

    const auto binary = [](int count) { return "<R>" + repeated("<n base64:d=\"0.\"/>", count) + "</R>"; };
    EXPECT_TRUE(accepted(binary(max_xml_binary_values)));
    EXPECT_FALSE(accepted(binary(max_xml_binary_values + 1)));
}

TEST(XmlPrescan, ListsWhereTheBinaryValuesLie)
{
    const std::string text = "<R base64:a=\"3.xyz\" b=\"base64:x\" base64:=\"0.\"><!-- base64:c=\"1.\" -->"
                             "<c base64:d='1.AB'/></R>";
    std::vector<XmlValueSpan> spans;
    ASSERT_TRUE(accepted(text, &spans));
    std::vector<std::string> values;
    for (const auto& span : spans)
        values.push_back(text.substr(span.begin, span.end - span.begin));
    EXPECT_EQ(values, (std::vector<std::string> { "3.xyz", "0.", "1.AB" }));
}

} // namespace xml_prescan_tests_cpp
} // namespace vlmr
