#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

namespace vlmr
{

// The byte form in which the whole state leaves and enters the plug-in, for the host's
// projects and for patch files alike: "VC2!", the little-endian length of the XML text (the
// block size minus 9), the tree as one line of XML, and a zero byte.
// Stateless; callable on any thread.

// Replaces the block's contents with the tree's blob.
void write_state_blob(const juce::ValueTree& tree, juce::MemoryBlock& dest);

// The tree of a block that has the magic, a positive length and parsable UTF-8 text of plain XML
// within the reader's limits (see XmlPrescan.h) whose binary values are well formed; a length
// beyond the block reads to the block's end. The tree is the one the framework's ValueTree::fromXml
// would make of the text. Invalid for anything else.
juce::ValueTree read_state_blob(const void* data, int size);

// Whether read_state_blob's checks before it parses pass: the header, UTF-8 text, and plain XML
// within the reader's limits. A blob that write_state_blob made can fail only those limits.
bool passes_reader_checks(const void* data, int size);

// Hosts and older files may have changed the letter case of the root tag.
bool has_root_tag(const juce::ValueTree& tree, const juce::Identifier& root_type);

} // namespace vlmr
