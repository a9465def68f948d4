#include "state/StateBlob.h"

#include "foundation/BinaryText.h"
#include "foundation/XmlPrescan.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstring>
#include <vector>

namespace vlmr
{

void write_state_blob(const juce::ValueTree& tree, juce::MemoryBlock& dest)
{
    dest.reset();
    if (const auto xml = tree.createXml())
        juce::AudioProcessor::copyXmlToBinary(*xml, dest);
}

namespace state_blob_cpp
{
constexpr int header_bytes = 8; // magic and length
constexpr juce::uint32 blob_magic = 0x21324356;
// What a binary value becomes in the text handed to the framework: an empty block, which the
// framework reads at once and which keeps the property's place among its element's properties.
constexpr char binary_placeholder[] = "0.";

// The blob's text as the framework would take it: up to the length field, the block's end or a
// zero byte, whichever comes first. Null when the blob has no text.
const char* text_of(const void* data, int size, std::size_t& text_bytes)
{
    if (data == nullptr || size <= header_bytes || juce::ByteOrder::littleEndianInt(data) != blob_magic)
        return nullptr;
    const auto length = static_cast<int>(juce::ByteOrder::littleEndianInt(juce::addBytesToPointer(data, 4)));
    if (length <= 0)
        return nullptr;
    const auto* text = static_cast<const char*>(data) + header_bytes;
    text_bytes = strnlen(text, static_cast<std::size_t>(juce::jmin(size - header_bytes, length)));
    return text;
}

// The blob's text when it is valid UTF-8 and plain XML within the reader's limits, with where its
// binary values lie when asked; null otherwise.
const char* checked_text_of(const void* data, int size, std::size_t& text_bytes, std::vector<XmlValueSpan>* spans)
{
    const auto* text = text_of(data, size, text_bytes);
    if (text == nullptr || ! juce::CharPointer_UTF8::isValidString(text, static_cast<int>(text_bytes)) ||
        ! is_plain_xml_within_limits(text, text_bytes, max_xml_depth, spans))
        return nullptr;
    return text;
}

// The text with every binary value replaced by the placeholder.
juce::String text_without_binary_values(const char* text, std::size_t size, const std::vector<XmlValueSpan>& spans)
{
    juce::String result;
    result.preallocateBytes(size);
    std::size_t from = 0;
    for (const auto& span : spans)
    {
        result.appendCharPointer(juce::CharPointer_UTF8(text + from), juce::CharPointer_UTF8(text + span.begin));
        result += binary_placeholder;
        from = span.end;
    }
    result.appendCharPointer(juce::CharPointer_UTF8(text + from), juce::CharPointer_UTF8(text + size));
    return result;
}

bool is_unique_name(const juce::ValueTree& node, int index)
{
    const auto name = node.getPropertyName(index);
    for (int i = 0; i < node.getNumProperties(); ++i)
        if (i != index && node.getPropertyName(i) == name)
            return false;
    return true;
}

// Puts the decoded blocks in place of the placeholders, which are the tree's binary values in
// the order of the text (properties before children, as the framework builds the tree). A
// binary value must have a name of its own in its element, as the framework writes it: another
// property of that name would hide it or be hidden.
bool fill_binary_values(const juce::ValueTree& node, std::vector<juce::MemoryBlock>& blocks, std::size_t& next)
{
    for (int i = 0; i < node.getNumProperties(); ++i)
    {
        auto* const slot = node.getProperty(node.getPropertyName(i)).getBinaryData();
        if (slot == nullptr)
            continue;
        if (next == blocks.size() || ! is_unique_name(node, i))
            return false;
        *slot = std::move(blocks[next++]);
    }
    for (const auto& child : node)
        if (! fill_binary_values(child, blocks, next))
            return false;
    return true;
}
} // namespace state_blob_cpp

// The framework's own reader would decode a sample's text a bit at a time and copy it twice more
// on the way: the binary values are decoded here, straight from the blob, and the framework reads
// the rest. Its parser decodes the text without checking it (a character cut off at the end, or a
// broken one inside, makes it read past the text) and recurses once per level of nesting, so the
// text is judged before the framework reads it.
juce::ValueTree read_state_blob(const void* data, int size)
{
    using namespace state_blob_cpp;
    std::size_t text_bytes = 0;
    std::vector<XmlValueSpan> spans;
    const auto* text = checked_text_of(data, size, text_bytes, &spans);
    if (text == nullptr)
        return {};

    std::vector<juce::MemoryBlock> blocks(spans.size());
    for (std::size_t i = 0; i < spans.size(); ++i)
        if (! decode_binary_text(text + spans[i].begin, spans[i].end - spans[i].begin, blocks[i]))
            return {};

    const auto xml = juce::parseXML(text_without_binary_values(text, text_bytes, spans));
    if (xml == nullptr)
        return {};
    auto tree = juce::ValueTree::fromXml(*xml);
    std::size_t filled = 0;
    if (! fill_binary_values(tree, blocks, filled) || filled != blocks.size())
        return {};
    return tree;
}

bool passes_reader_checks(const void* data, int size)
{
    std::size_t text_bytes = 0;
    return state_blob_cpp::checked_text_of(data, size, text_bytes, nullptr) != nullptr;
}

bool has_root_tag(const juce::ValueTree& tree, const juce::Identifier& root_type)
{
    return tree.getType().toString().equalsIgnoreCase(root_type.toString());
}

} // namespace vlmr
