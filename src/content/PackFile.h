#pragma once

#include "foundation/FileChecks.h"

#include <juce_core/juce_core.h>

#include <utility>

namespace vlmr
{

// Names and limits of pack files: zip archives of patches and their samples, installed into one
// folder each under the packs folder. Stateless; any thread (packs are built on a worker).

// What a pack job hands back: the zip on success, else an empty file and the error text; both
// empty when the job was stopped.
using PackResult = std::pair<juce::File, juce::String>;

// Installing refuses anything larger before it writes a byte: a pack of a few hundred patches
// with long samples stays far below these, a zip bomb does not.
constexpr juce::int64 max_pack_bytes = juce::int64(2) * 1024 * 1024 * 1024;
constexpr int max_pack_entries = 10000;
// Deflate can shrink a run of zeros a thousandfold; real patches and samples shrink to a half at
// best. A pack that unpacks to more than this many times its size (and more than the small
// allowance any pack gets) is a zip bomb.
constexpr juce::int64 max_pack_ratio = 100;
constexpr juce::int64 pack_ratio_allowance_bytes = juce::int64 { 16 } * 1024 * 1024;

// The sample folders of a pack, in the order of the wave parts.
juce::StringArray pack_part_names();

// <pack name> + "_BrimvalePack.zip".
juce::String pack_file_name(const juce::String& pack_name);

// A regular file whose name without extension ends with "_BrimvalePack" (letter case as given)
// and whose extension is ".zip" in any letter case.
bool is_pack_file(const juce::File& file);

// The name of the pack a zip holds: its file name before the first "_BrimvalePack" (the whole
// name when it holds none).
juce::String pack_name_of(const juce::File& zip);

// Whether a name can be a folder of the packs folder: not empty, not hidden (a leading '.', which
// also rules out references to the folder itself or its parent), free of control characters and
// of separators of any platform, so that it can never reach out of the packs folder, here or on
// the machine the pack goes to, and is always listed.
bool is_usable_pack_name(const juce::String& name);

// The path with every link resolved, as far as it exists; where two paths really lie is told by
// these, not by their texts.
juce::File resolved_path(const juce::File& file);

} // namespace vlmr
