#pragma once

#include <cstddef>
#include <vector>

namespace vlmr
{

// Elements nested deeper than this are refused before any parser sees them. A state is a
// handful of levels deep; the framework's parser, tree conversion and destructors recurse once
// per level, so tens of thousands of levels overflow the stack.
constexpr int max_xml_depth = 64;

// The framework's reader copies an attribute's value so far at each escaped character in it, so
// a value full of escapes costs the square of its length: a few MiB of them take minutes. A real
// state's escaped values (names, and paths in scripts other than Latin, where every character is
// escaped) cost at most a few MiB of such copies; a text that would cost more is refused.
constexpr std::size_t max_attribute_copy_bytes = std::size_t { 256 } << 20;

// A state is a few dozen elements of a few attributes each. Every element and attribute costs the
// framework's reader an allocation, and a tree's property is found by a search through its
// element's attributes, so a text of millions of tiny elements or attributes would exhaust memory
// or take minutes while being far smaller than the largest patch file.
constexpr int max_xml_elements = 1 << 16;
constexpr int max_xml_attributes = 256; // in one element

// The framework writes binary data as an attribute whose name begins with this; a state holds one
// such value for each sample it embeds.
constexpr char binary_attribute_prefix[] = "base64:";
constexpr int max_xml_binary_values = 256;

// Where an attribute's value lies in the text: from the byte after its opening quote to its
// closing quote, as offsets from the text's start.
struct XmlValueSpan
{
    std::size_t begin = 0;
    std::size_t end = 0;
};

// Whether the UTF-8 text is XML of the plain kind the framework writes, nests no deeper than
// max_depth elements, keeps within the limits above and costs the framework's reader no more
// than max_attribute_copy_bytes of copying in its attribute values. With binary_values given, it
// receives where each binary attribute's value lies, in the order of the text. Plain means: an
// optional header, comments and processing instructions, then one element with quoted attributes,
// text, CDATA, comments, the five named entities and numeric ones. Anything else (a DOCTYPE with
// its own entities, a broken entity, a tag the framework would read another way, a processing
// instruction inside an element, on which the framework's parser loops for ever when text
// follows) is refused, so that the depth counted here is the depth the framework reaches and the
// framework's parse ends. Reads the text once, without recursion; stops at a zero byte as the
// framework does.
// Stateless; any thread.
bool is_plain_xml_within_limits(const char* text, std::size_t size, int max_depth = max_xml_depth,
                                std::vector<XmlValueSpan>* binary_values = nullptr);

} // namespace vlmr
