#include "state/StateBlob.h"

#include "foundation/XmlNesting.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vlmr
{

void write_state_blob(const juce::ValueTree& tree, juce::MemoryBlock& dest)
{
    dest.reset();
    if (const auto xml = tree.createXml())
        juce::AudioProcessor::copyXmlToBinary(*xml, dest);
}

namespace
{
constexpr int header_bytes = 8; // magic and length

// The framework decodes the text without checking it: a character cut off at the end of the
// text (a truncated file) or a broken one inside it makes its parser read past the text. Its
// parser also recurses once per level of nesting, so a deeply nested text would overflow the
// stack: the text is judged before the framework reads it.
bool text_is_safe_to_parse(const void* data, int size)
{
    if (size <= header_bytes)
        return true; // nothing to decode; the framework refuses the block anyway
    const auto length = static_cast<int>(juce::ByteOrder::littleEndianInt(juce::addBytesToPointer(data, 4)));
    const int text_bytes = juce::jmin(size - header_bytes, length);
    if (text_bytes <= 0)
        return true;
    const auto* text = static_cast<const char*>(data) + header_bytes;
    return juce::CharPointer_UTF8::isValidString(text, text_bytes) &&
           is_plain_xml_within_depth(text, static_cast<size_t>(text_bytes));
}
} // namespace

std::unique_ptr<juce::XmlElement> read_state_blob(const void* data, int size)
{
    if (data == nullptr || ! text_is_safe_to_parse(data, size))
        return nullptr;
    return juce::AudioProcessor::getXmlFromBinary(data, size);
}

bool has_root_tag(const juce::XmlElement& xml, const juce::Identifier& root_type)
{
    return xml.getTagName().equalsIgnoreCase(root_type.toString());
}

} // namespace vlmr
