#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstddef>
#include <cstdint>

namespace vlmr::fuzz
{

// Decodes fuzz input into a state tree: a program of edits applied to a copy of a valid state
// (set, remove or retype properties, add, remove, copy and move nodes), drawing names from
// those the valid state uses, so that most results are near misses the loaders must catch
// rather than trees rejected at the root. The same bytes always give the same tree.
juce::ValueTree mutate_tree(const juce::ValueTree& valid_state, const std::uint8_t* data, std::size_t size);

} // namespace vlmr::fuzz
