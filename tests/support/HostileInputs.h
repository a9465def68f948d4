#pragma once

#include <juce_core/juce_core.h>

#include <sys/stat.h>

namespace vlmr::test
{

// Inputs an attacker or a damaged disk hands over, made on the spot: nesting far beyond any real
// state, texts far beyond any name, and paths that are no regular file.

// A plug-in state whose PARTS hold a chain of `extra_levels` elements, so that the whole text
// nests extra_levels + 2 deep; a real state is a handful of levels deep.
inline juce::String deeply_nested_state(int extra_levels, const juce::String& root = "Brimvale_Plugin")
{
    juce::String text;
    text.preallocateBytes(static_cast<size_t>(extra_levels) * 8 + 100);
    text << "<" << root << "><PARTS PATCH_NAME=\"Deep\">";
    for (int i = 0; i < extra_levels; ++i)
        text << "<n>";
    for (int i = 0; i < extra_levels; ++i)
        text << "</n>";
    text << "</PARTS></" << root << ">";
    return text;
}

// A plug-in state named "Deep" whose PARTS hold the given elements.
inline juce::String state_with_parts_holding(const juce::String& elements)
{
    return "<Brimvale_Plugin><PARTS PATCH_NAME=\"Deep\">" + elements + "</PARTS></Brimvale_Plugin>";
}

// A plug-in state whose patch name is `length` characters long.
inline juce::String state_with_long_name(int length)
{
    return "<Brimvale_Plugin><PARTS PATCH_NAME=\"" + juce::String::repeatedString("k", length) +
           "\"/></Brimvale_Plugin>";
}

// The state blob of an XML text: magic, length, the text and a closing zero.
inline juce::MemoryBlock blob_of(const juce::String& text)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out(block, false);
    out.writeInt(0x21324356);
    out.writeInt(static_cast<int>(text.getNumBytesAsUTF8()));
    out.write(text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte(0);
    out.flush();
    return block;
}

// A FIFO: opening it for reading waits for a writer for ever.
inline bool make_fifo(const juce::File& file)
{
    return mkfifo(file.getFullPathName().toRawUTF8(), 0600) == 0;
}

// A link to a device that reads without end, named like the file a reader expects.
inline bool make_device_link(const juce::File& file)
{
    return juce::File("/dev/zero").createSymbolicLink(file, true);
}

} // namespace vlmr::test
