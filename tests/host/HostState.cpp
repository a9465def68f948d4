/*
 * Unpacks the host's saved XML, base64-decodes the IComponent text, reads the plug-in's blob,
 * hands its XML to the edit callback, then re-encodes it with the trailing framework bytes copied
 * unchanged.
 */
#include "host/HostState.h"

#include <gtest/gtest.h>

namespace vlmr::test
{

juce::MemoryBlock edit_plugin_state(const juce::MemoryBlock& host_state,
                                    const std::function<void(juce::XmlElement&)>& edit)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary(host_state.getData(), static_cast<int>(host_state.getSize()));
    auto* component = xml != nullptr ? xml->getChildByName("IComponent") : nullptr;
    if (component == nullptr)
    {
        ADD_FAILURE() << "no component state";
        return {};
    }
    juce::MemoryBlock bytes;
    bytes.fromBase64Encoding(component->getAllSubText());
    // Nine bytes are magic, length and zero byte around the text: a length of 1000 gives 1009.
    const auto own_size = 9 + juce::ByteOrder::littleEndianInt(juce::addBytesToPointer(bytes.getData(), 4));
    auto own = juce::AudioProcessor::getXmlFromBinary(bytes.getData(), static_cast<int>(own_size));
    if (own == nullptr)
    {
        ADD_FAILURE() << "no plug-in state";
        return {};
    }
    edit(*own);
    juce::MemoryBlock edited;
    juce::AudioProcessor::copyXmlToBinary(*own, edited);
    edited.append(juce::addBytesToPointer(bytes.getData(), own_size), bytes.getSize() - own_size);

    component->deleteAllTextElements();
    component->addTextElement(edited.toBase64Encoding());
    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary(*xml, result);
    return result;
}

} // namespace vlmr::test
