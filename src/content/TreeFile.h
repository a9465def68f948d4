#pragma once

#include "state/PatchFile.h"

#include <juce_data_structures/juce_data_structures.h>

namespace vlmr
{

// Whole state trees as files in the host state blob format, for packs. Failures come back as
// texts the caller can show. Stateless; callable on any thread (packs are built on a worker).

// The largest tree file read: the files read are patches, which are never larger.
constexpr juce::int64 max_tree_file_bytes = max_patch_file_bytes;

// Replaces the file with the tree's blob; the empty text on success, else "Can't save " + path.
// A failed save keeps the file that was there before, byte for byte.
juce::String save_tree_to_file(const juce::ValueTree& tree, const juce::File& file);

// The tree of a blob file whose root type is exactly the expected one. On failure ok is false,
// error names the reason and the path, and the tree is invalid.
juce::ValueTree load_tree_from_file(const juce::File& file, const juce::Identifier& expected_root_type, bool& ok,
                                    juce::String& error);

} // namespace vlmr
