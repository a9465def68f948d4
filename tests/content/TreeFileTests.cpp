/*
 * Checks that a value tree saved with save_tree_to_file loads back equal through
 * load_tree_from_file, and that a saved file holds exactly the bytes write_state_blob produces. It
 * also checks that a failed save returns "Can't save " plus the path, keeps the old file and
 * leaves no temporary file. Loads that fail return an invalid tree, clear ok and set error to a
 * reason prefix plus the full path; the cases cover malformed blobs, a wrong root type, missing
 * paths, oversized files, deep nesting and paths that are not regular files. Each test works in
 * its own new folder under the home directory, which TearDown deletes.
 */
#include "content/TreeFile.h"

#include "foundation/XmlPrescan.h"
#include "state/StateBlob.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace vlmr
{
namespace tree_file_tests_cpp
{

// Root type that every load in these tests asks for; the "root differs in case" case shows the
// comparison is case-sensitive.
const juce::Identifier plugin_type { "Brimvale_Plugin" };

class TreeFileFolder : public testing::Test
{
protected:
    void SetUp() override
    {
        // getNonexistentChildFile picks a name not yet taken, so a folder left by an earlier run
        // is never reused.
        root = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getNonexistentChildFile("tree_file", "");
        ASSERT_TRUE(root.createDirectory());
    }

    void TearDown() override { root.deleteRecursively(); }

    // Holds raw float bytes, a double and a non-ASCII path, so one round trip covers binary,
    // numeric and UTF-8 properties. Each call builds a new tree, so results are compared with an
    // independent copy.
    static juce::ValueTree patch()
    {
        juce::ValueTree tree(plugin_type);
        juce::ValueTree parts("PARTS");
        juce::ValueTree source("wave_src");
        const float samples[] = { 0.5f, -2.0f, 1.0e-20f };
        source.setProperty("wave_data", juce::var(juce::MemoryBlock(samples, sizeof(samples))), nullptr);
        source.setProperty("src_sample_rate", 44100.0, nullptr);
        source.setProperty("file_path", juce::String(juce::CharPointer_UTF8("/tmp/K\xc3\xa4sekick.wav")), nullptr);
        juce::ValueTree wave("WAVE_1");
        wave.appendChild(source, nullptr);
        parts.appendChild(wave, nullptr);
        tree.appendChild(parts, nullptr);
        return tree;
    }

    // The exact bytes a successful save should leave on disk.
    static juce::MemoryBlock blob_of(const juce::ValueTree& tree)
    {
        juce::MemoryBlock bytes;
        write_state_blob(tree, bytes);
        return bytes;
    }

    // The framework's replaceWithData deletes the file for no bytes and needs a longer name
    // for its temporary file than the tests' long names leave.
    static bool write_raw(const juce::File& file, const juce::MemoryBlock& bytes)
    {
        // deleteFile also succeeds when nothing exists yet, so new names work; with zero bytes the
        // result is an empty file.
        return file.deleteFile() && file.create() && file.appendData(bytes.getData(), bytes.getSize());
    }

    juce::File root;
};

TEST_F(TreeFileFolder, SavedTreeLoadsBackEqual)
{
    const auto file = root.getChildFile("Kick.Brimvale");
    // An empty string is the success result.
    ASSERT_EQ(save_tree_to_file(patch(), file), "");

    bool ok = false;
    // Preset to a non-empty value so the test sees a successful load clear it.
    juce::String error = "stale";
    const auto loaded = load_tree_from_file(file, plugin_type, ok, error);
    EXPECT_TRUE(ok);
    EXPECT_EQ(error, "");
    EXPECT_TRUE(loaded.isEquivalentTo(patch()));
}

TEST_F(TreeFileFolder, SavingOverALongerFileLeavesExactlyTheNewBlob)
{
    const auto file = root.getChildFile("Kick.Brimvale");
    // About 400000 bytes, far longer than the blob, so any tail of the old content left behind
    // would break the equality below.
    ASSERT_TRUE(file.replaceWithText(juce::String::repeatedString("old ", 100000)));
    ASSERT_EQ(save_tree_to_file(patch(), file), "");

    juce::MemoryBlock content;
    ASSERT_TRUE(file.loadFileAsData(content));
    EXPECT_EQ(content, blob_of(patch()));
}

TEST_F(TreeFileFolder, AFailedSaveReportsAndKeepsTheOldFileByteForByte)
{
    // No folder can hold a file inside a plain file; a name at the system's length limit
    // leaves no room for the temporary file beside it while the old file stays reachable.
    const auto plain_file = root.getChildFile("plain");
    ASSERT_TRUE(plain_file.replaceWithText("x"));
    const auto under_plain_file = plain_file.getChildFile("Kick.Brimvale");
    // Nothing can be created under a plain file, so the save must fail and report that path.
    EXPECT_EQ(save_tree_to_file(patch(), under_plain_file), "Can't save " + under_plain_file.getFullPathName());

    const auto long_named = root.getChildFile(juce::String::repeatedString("k", 250));
    // Nine letters plus a NUL and 0x01 make the 11 bytes, so the comparison covers non-text bytes
    // too.
    const juce::MemoryBlock old_bytes("old patch\0\x01", 11);
    ASSERT_TRUE(write_raw(long_named, old_bytes));
    EXPECT_EQ(save_tree_to_file(patch(), long_named), "Can't save " + long_named.getFullPathName());
    juce::MemoryBlock content;
    ASSERT_TRUE(long_named.loadFileAsData(content));
    EXPECT_EQ(content, old_bytes);
    // Only "plain" and the long-named file may remain.
    EXPECT_EQ(root.getNumberOfChildFiles(juce::File::findFilesAndDirectories, "*"), 2)
        << "no temporary file may be left behind";

    // A path the framework writes as escapes that cost the reader more than it allows.
    auto escaped = patch();
    // The three getChild(0) calls reach PARTS, WAVE_1 and then wave_src.
    escaped.getChild(0).getChild(0).getChild(0).setProperty(
        "file_path", juce::String::repeatedString(juce::String::fromUTF8("\xe9\xbc\x93"), 12000), nullptr);
    const auto kept = root.getChildFile("Kept.Brimvale");
    ASSERT_TRUE(write_raw(kept, old_bytes));
    EXPECT_EQ(save_tree_to_file(escaped, kept), "Can't save " + kept.getFullPathName());
    juce::MemoryBlock kept_content;
    ASSERT_TRUE(kept.loadFileAsData(kept_content));
    EXPECT_EQ(kept_content, old_bytes);
}

TEST_F(TreeFileFolder, BadFilesAreRefusedWithTheirReasonAndPath)
{
    const auto good = blob_of(patch());
    // Returns the good blob with the 32-bit length field overwritten in little-endian order.
    auto with_length = [&](juce::uint32 length) {
        auto bytes = good;
        // The length follows the four bytes of the magic.
        const auto little = juce::ByteOrder::swapIfBigEndian(length);
        // Copies 4 bytes to offset 4, right after the magic.
        bytes.copyFrom(&little, 4, 4);
        return bytes;
    };
    struct Case
    {
        const char* name;
        juce::MemoryBlock content;
        const char* error;
    };
    // A malformed blob gives "Invalid file format: "; a well-formed blob with another root type
    // gives "Wrong file format: ".
    const Case cases[] = {
        { "empty", {}, "Invalid file format: " },
        { "header only", juce::MemoryBlock(good.getData(), 8), "Invalid file format: " },
        { "plain xml", juce::MemoryBlock("<Brimvale_Plugin/>", 18), "Invalid file format: " },
        { "wrong magic",
          [&] {
              auto b = good;
              // Replaces the first magic byte.
              b[0] = 'X';
              return b;
          }(),
          "Invalid file format: " },
        { "truncated", juce::MemoryBlock(good.getData(), good.getSize() / 2), "Invalid file format: " },
        { "zero length", with_length(0), "Invalid file format: " },
        { "huge claimed length", with_length(0xffffffffu), "Invalid file format: " },
        { "broken utf8",
          [&] {
              auto b = good;
              // 0xff never occurs in valid UTF-8; offset 20 lies past the 8-byte header.
              b[20] = static_cast<char>(0xff);
              return b;
          }(),
          "Invalid file format: " },
        { "wrong root", blob_of(juce::ValueTree("Brimvale_Layout")), "Wrong file format: " },
        { "root differs in case", blob_of(juce::ValueTree("brimvale_plugin")), "Wrong file format: " },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto file = root.getChildFile(c.name);
        ASSERT_TRUE(write_raw(file, c.content));
        // Preset to true so the test sees a failed load clear it.
        bool ok = true;
        juce::String error;
        EXPECT_FALSE(load_tree_from_file(file, plugin_type, ok, error).isValid());
        EXPECT_FALSE(ok);
        EXPECT_EQ(error, c.error + file.getFullPathName());
    }
}

TEST_F(TreeFileFolder, MissingFoldersAndOversizedFilesAreNotRead)
{
    const auto oversized = root.getChildFile("oversized.Brimvale");
    ASSERT_TRUE(oversized.create());
    // Sparse: claims the size without taking the disk space.
    std::filesystem::resize_file(oversized.getFullPathName().toStdString(),
                                 static_cast<std::uintmax_t>(max_tree_file_bytes + 1));
    struct Case
    {
        juce::File file;
        juce::String error;
    };
    // A folder and the default empty File both count as missing; for the empty File the message
    // ends with its empty path.
    const Case cases[] = {
        { root.getChildFile("missing.Brimvale"), "File does not exist: " },
        { root, "File does not exist: " },
        { juce::File(), "File does not exist: " },
        { oversized, "Could not read file: " },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file.getFullPathName());
        bool ok = true;
        juce::String error;
        EXPECT_FALSE(load_tree_from_file(c.file, plugin_type, ok, error).isValid());
        EXPECT_FALSE(ok);
        EXPECT_EQ(error, c.error + c.file.getFullPathName());
    }
}

// What pack creation may be handed: nesting that overflowed the parser's stack, a name of
// megabytes, and paths that are no regular file (a FIFO blocked the reader for ever, a device
// read until memory ran out).
TEST_F(TreeFileFolder, HostileFilesAreRefusedOrLoadedWithinTheLimits)
{
    struct Case
    {
        const char* name;
        std::function<bool(const juce::File&)> make;
        juce::String error; // empty: loads
    };
    auto text_file = [](const juce::String& text) {
        // Writes the blob built from the given state text.
        return [text](const juce::File& file) { return write_raw(file, test::blob_of(text)); };
    };
    // The limit sits between max_xml_depth - 2 and max_xml_depth - 1 levels, as
    // deeply_nested_state counts them.
    const Case cases[] = {
        { "nested to the limit", text_file(test::deeply_nested_state(max_xml_depth - 2)), {} },
        { "one level too deep", text_file(test::deeply_nested_state(max_xml_depth - 1)), "Invalid file format: " },
        { "200000 levels", text_file(test::deeply_nested_state(200000)), "Invalid file format: " },
        { "4 MiB name", text_file(test::state_with_long_name(4 << 20)), {} },
        { "fifo", test::make_fifo, "Could not open file: " },
        { "device link", test::make_device_link, "Could not open file: " },
        { "folder", [](const juce::File& file) { return file.createDirectory().wasOk(); }, "File does not exist: " },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto file = root.getChildFile(c.name);
        ASSERT_TRUE(c.make(file));
        bool ok = false;
        juce::String error;
        const auto tree = load_tree_from_file(file, plugin_type, ok, error);
        // ok must be true exactly when the case expects no error, and the tree must be valid
        // exactly when ok is.
        EXPECT_EQ(ok, c.error.isEmpty());
        EXPECT_EQ(tree.isValid(), ok);
        EXPECT_EQ(error, c.error.isEmpty() ? juce::String() : c.error + file.getFullPathName());
    }
}

} // namespace tree_file_tests_cpp
} // namespace vlmr
