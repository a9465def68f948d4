#pragma once

#include <cstddef>

namespace vlmr
{

// Elements nested deeper than this are refused before any parser sees them. A state is a
// handful of levels deep; the framework's parser, tree conversion and destructors recurse once
// per level, so tens of thousands of levels overflow the stack.
constexpr int max_xml_depth = 64;

// Whether the UTF-8 text is XML of the plain kind the framework writes and nests no deeper than
// max_depth elements. Plain means: an optional header, comments and processing instructions,
// then one element with quoted attributes, text, CDATA, comments, the five named entities and
// numeric ones. Anything else (a DOCTYPE with its own entities, a broken entity, a tag the
// framework would read another way, a processing instruction inside an element, on which the
// framework's parser loops for ever when text follows) is refused, so that the depth counted
// here is the depth the framework reaches and the framework's parse ends. Reads the text once, without recursion; stops at a zero byte as the framework does.
// Stateless; any thread.
bool is_plain_xml_within_depth(const char* text, std::size_t size, int max_depth = max_xml_depth);

} // namespace vlmr
