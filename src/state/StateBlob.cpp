#include "state/StateBlob.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vlmr
{

void write_state_blob(const juce::ValueTree& tree, juce::MemoryBlock& dest)
{
    dest.reset();
    if (const auto xml = tree.createXml())
        juce::AudioProcessor::copyXmlToBinary(*xml, dest);
}

std::unique_ptr<juce::XmlElement> read_state_blob(const void* data, int size)
{
    if (data == nullptr)
        return nullptr;
    return juce::AudioProcessor::getXmlFromBinary(data, size);
}

bool has_root_tag(const juce::XmlElement& xml, const juce::Identifier& root_type)
{
    return xml.getTagName().equalsIgnoreCase(root_type.toString());
}

} // namespace vlmr
