/*
 * Saves and loads a ValueTree as a state blob file. Saving encodes the tree, refuses a blob that
 * patch_fit does not accept, and writes through replace_file_safely. Loading checks that the file
 * exists, reads it whole within max_tree_file_bytes, decodes it and checks the root type. Each
 * failure becomes a reason followed by the path.
 */
#include "content/TreeFile.h"

#include "foundation/FileChecks.h"
#include "state/PatchFile.h"
#include "state/StateBlob.h"

namespace vlmr
{

juce::String save_tree_to_file(const juce::ValueTree& tree, const juce::File& file)
{
    juce::MemoryBlock bytes;
    write_state_blob(tree, bytes);
    // Never a file that load_tree_from_file would refuse.
    if (bytes.isEmpty() || patch_fit(bytes) != PatchFit::fits || replace_file_safely(file, bytes).failed())
        return "Can't save " + file.getFullPathName();
    return {};
}

namespace tree_file_cpp
{
enum class ReadOutcome
{
    read,
    unopenable,
    unreadable
};

ReadOutcome read_whole_file(const juce::File& file, juce::MemoryBlock& bytes)
{
    // A FIFO would wait for a writer for ever, a device could read without end.
    if (! is_regular_file(file))
        return ReadOutcome::unopenable;
    juce::FileInputStream in(file);
    if (! in.openedOk())
        return ReadOutcome::unopenable;
    const auto length = in.getTotalLength();
    // A negative length means the stream could not tell its size; an oversized file is refused
    // before any byte is read.
    if (length < 0 || length > max_tree_file_bytes)
        return ReadOutcome::unreadable;
    // Any count other than the measured length, such as a file that shrank or grew after the
    // check, is unreadable, as is any stream error.
    const bool complete = in.readIntoMemoryBlock(bytes) == static_cast<size_t>(length);
    return complete && in.getStatus().wasOk() ? ReadOutcome::read : ReadOutcome::unreadable;
}

juce::ValueTree parse_tree(const juce::MemoryBlock& bytes, const juce::Identifier& expected_root_type,
                           juce::String& error)
{
    auto tree = read_state_blob(bytes.getData(), static_cast<int>(bytes.getSize()));
    // Texts end in ": " because load_tree_from_file appends the path.
    if (! tree.isValid())
        error = "Invalid file format: ";
    else if (tree.getType() != expected_root_type)
        error = "Wrong file format: ";
    else
        return tree;
    return {};
}
} // namespace tree_file_cpp

juce::ValueTree load_tree_from_file(const juce::File& file, const juce::Identifier& expected_root_type, bool& ok,
                                    juce::String& error)
{
    using namespace tree_file_cpp;
    // Outputs are reset first, so a caller reusing them sees only this call's result.
    ok = false;
    error = {};
    juce::ValueTree tree;
    juce::MemoryBlock bytes;
    // An empty path is refused here, before any open is tried.
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        error = "File does not exist: ";
    else if (const auto outcome = read_whole_file(file, bytes); outcome == ReadOutcome::unopenable)
        error = "Could not open file: ";
    else if (outcome == ReadOutcome::unreadable)
        error = "Could not read file: ";
    else
        tree = parse_tree(bytes, expected_root_type, error);

    // ok follows the tree alone, so every branch that set an error leaves ok false and gets the
    // path appended.
    ok = tree.isValid();
    if (! ok)
        error += file.getFullPathName();
    return tree;
}

} // namespace vlmr
