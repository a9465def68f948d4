/*
 * Tests for saving the plugin state to patch files and loading it back. A save names the patch
 * after the file, writes the state blob without its file path, marks the state clean and signals
 * the file; a load restores parts, host values, name and path. Unreadable, oversized, too-deep and
 * non-regular files are refused with the state left as it was, each with its user message or none.
 * Failed saves must keep any earlier file and leave no other files behind; helpers build patches
 * of an exact byte size and check the messages, log lines and unchanged state a failed save
 * leaves.
 */
#include "StateRig.h"

#include "foundation/XmlPrescan.h"
#include "state/PatchFile.h"
#include "state/StateBlob.h"
#include "support/HostileInputs.h"
#include "support/LogLines.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

namespace vlmr::test
{
namespace patch_file_tests_cpp
{

// A fresh folder for one test's patches, removed afterwards.
struct PatchFolder
{
    // createTempFile only picks an unused name; the folder is made here and removed with
    // everything in it when the fixture goes.
    PatchFolder() { folder.createDirectory(); }
    ~PatchFolder() { folder.deleteRecursively(); }

    juce::File file(const juce::String& name) const { return folder.getChildFile(name); }
    // The sorted names of everything directly in the folder, so tests can prove no extra file was
    // left behind.
    juce::StringArray names() const
    {
        juce::StringArray result;
        // Hidden files too: that is where temporary files would be left.
        for (const auto& entry : folder.findChildFiles(juce::File::findFilesAndDirectories, false))
            result.add(entry.getFileName());
        // Case-sensitive sort, so the expected arrays must be given in that order.
        result.sort(false);
        return result;
    }

    juce::File folder = juce::File::createTempFile("patches");
};

// Reads a patch as the loader would; an invalid tree stands for any read or parse failure.
juce::ValueTree read_patch_tree(const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (! read_patch_file(file, bytes))
        return {};
    return read_state_blob(bytes.getData(), static_cast<int>(bytes.getSize()));
}

TEST(PatchFile, NameIsTheFileNameWithoutItsExtension)
{
    // Only the last extension is cut: a dot in a folder name is ignored, "Kick.v2" keeps its inner
    // dot, and a name that is only ".Brimvale" stays whole.
    const std::vector<std::pair<juce::String, juce::String>> cases {
        { "/patches/My Kick.Brimvale", "My Kick" },
        { "/patches/Kick", "Kick" },
        { "/pat.ches/Kick", "Kick" },
        { "/pat.ches/Kick.v2.Brimvale", "Kick.v2" },
        { "/patches/.Brimvale", ".Brimvale" },
        { "Kick.Brimvale", "Kick" },
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(patch_name_from_path(path), name) << path;
}

TEST(PatchFile, SavedFileHoldsTheStateNamedAfterTheFileButNotItsPath)
{
    PatchFolder patches;
    StateRig rig;
    rig.curve.add_point(0.4f);
    rig.state.set_patch_name("Old Name", false);
    rig.state.set_dirty(true);
    juce::File saved_signal;
    rig.state._on_state_saved.connect(rig.receiver, [&](juce::File file) { saved_signal = file; });
    // The subfolder does not exist yet, so the save must create it.
    const auto file = patches.folder.getChildFile("new sub/My Kick.Brimvale");

    ASSERT_TRUE(rig.state.save_plugin_state_to_file(file));

    const auto tree = read_patch_tree(file);
    ASSERT_TRUE(tree.isValid());
    const auto parts = tree.getChildWithName("PARTS");
    EXPECT_EQ(parts["PATCH_NAME"].toString(), "My Kick");
    // The file path is kept in the state but not written into the patch.
    EXPECT_FALSE(parts.hasProperty("PATCH_FILENAME"));
    EXPECT_EQ(parts.getChildWithName("Gain_Curve").getNumChildren(), 1);

    EXPECT_EQ(rig.state.get_patch_name(), "My Kick");
    EXPECT_EQ(rig.state.get_patch_filename(), file.getFullPathName());
    // The name and path come from the file, and the save marks the state clean.
    EXPECT_FALSE(rig.state.is_dirty());
    EXPECT_EQ(saved_signal, file);
    EXPECT_EQ(rig.messages, juce::StringArray("info: Successfully wrote current state as 'My Kick.Brimvale'"));
    const auto lines = rig.log.messages();
    EXPECT_TRUE(lines.contains("Successfully wrote current state as 'My Kick.Brimvale'"));
    // The success line must be logged before the "saved state" line.
    EXPECT_LT(lines.indexOf("Successfully wrote current state as 'My Kick.Brimvale'"), lines.indexOf("saved state"));
}

TEST(PatchFile, SavingRightAfterAParameterChangeLeavesTheStateClean)
{
    PatchFolder patches;
    StateRig rig;
    rig.set_host_value("master_gain", 3.0f); // not yet written into the tree
    ASSERT_TRUE(rig.state.save_plugin_state_to_file(patches.file("Fresh.Brimvale")));
    // Lets any update still queued from the parameter change arrive after the save; it must not
    // mark the state dirty again.
    pump_messages(100);
    EXPECT_FALSE(rig.state.is_dirty());
}

TEST(PatchFile, RoundTripThroughAFile)
{
    PatchFolder patches;
    StateRig source;
    source.curve.add_point(0.2f);
    source.wave.tree.setProperty("level", 0.8, nullptr);
    source.set_host_value("master_gain", 1.5f);
    const auto file = patches.file("Round.Brimvale");
    ASSERT_TRUE(source.state.save_plugin_state_to_file(file));

    StateRig target;
    // The second argument decides whether loaded_patch_file is updated: true sets it to this file.
    ASSERT_TRUE(target.state.set_plugin_state_from_file(file, true, {}));
    EXPECT_TRUE(target.curve.tree.isEquivalentTo(source.curve.tree));
    EXPECT_EQ(static_cast<double>(target.wave.tree["level"]), 0.8);
    EXPECT_FLOAT_EQ(target.host_value("master_gain"), 1.5f);
    EXPECT_EQ(target.state.get_patch_name(), "Round");
    EXPECT_EQ(target.state.get_patch_filename(), file.getFullPathName());
    EXPECT_EQ(target.state.loaded_patch_file, file.getFullPathName());
    EXPECT_TRUE(target.log.messages().contains("set_plugin_state_from_file"));

    target.state.loaded_patch_file = "/patches/previous.Brimvale";
    // With false, loaded_patch_file keeps the previous path while the patch filename still follows
    // the loaded file.
    ASSERT_TRUE(target.state.set_plugin_state_from_file(file, false, {}));
    EXPECT_EQ(target.state.loaded_patch_file, "/patches/previous.Brimvale");
    EXPECT_EQ(target.state.get_patch_filename(), file.getFullPathName());
}

TEST(PatchFile, FilesThatCannotBeReadAreRefusedSilently)
{
    PatchFolder patches;
    StateRig rig;
    const auto before = rig.blob();
    // An empty File, a missing file and a folder are refused with no user message, no error line
    // and no change to the state.
    for (const auto& file : { juce::File(), patches.file("missing.Brimvale"), patches.folder })
    {
        EXPECT_FALSE(rig.state.set_plugin_state_from_file(file, true, {})) << file.getFullPathName();
    }
    EXPECT_TRUE(rig.messages.isEmpty());
    EXPECT_FALSE(rig.log.messages().joinIntoString("\n").contains("ERROR"));
    EXPECT_EQ(rig.blob(), before);

    const auto garbage = patches.file("garbage.Brimvale");
    // Text that is not a state blob is read, fails to parse and is reported to the user as an
    // invalid format.
    garbage.replaceWithText("not a patch");
    EXPECT_FALSE(rig.state.set_plugin_state_from_file(garbage, true, {}));
    EXPECT_EQ(rig.messages, juce::StringArray("error: Can't load - invalid format!"));
    EXPECT_EQ(rig.state.loaded_patch_file, "");
}

TEST(PatchFile, OversizedFilesAndFifosAreNotReadAtAll)
{
    PatchFolder patches;
    const auto oversized = patches.file("oversized.Brimvale");
    ASSERT_TRUE(oversized.create());
    // Sparse: claims the size without taking the disk space.
    std::filesystem::resize_file(oversized.getFullPathName().toStdString(),
                                 static_cast<std::uintmax_t>(max_patch_file_bytes + 1));
    // Opening a FIFO for reading would wait for a writer for ever.
    const auto fifo = patches.file("fifo.Brimvale");
    ASSERT_EQ(mkfifo(fifo.getFullPathName().toRawUTF8(), 0600), 0);

    StateRig rig;
    const auto before = rig.blob();
    for (const auto& file : { oversized, fifo })
    {
        juce::MemoryBlock bytes;
        // Refused before reading: the out buffer stays empty.
        EXPECT_FALSE(read_patch_file(file, bytes)) << file.getFullPathName();
        EXPECT_TRUE(bytes.isEmpty());
        EXPECT_FALSE(rig.state.set_plugin_state_from_file(file, true, {}));
    }
    EXPECT_EQ(rig.blob(), before);
    EXPECT_EQ(rig.state.loaded_patch_file, "");

    // The oversized file is refused with its reason, its size told apart from the limit; the FIFO,
    // which is no file, silently.
    const juce::String reason = "75.497473 MB, a patch file holds at most 75.497472 MB";
    const auto why = "patch too large (" + reason + "): " + oversized.getFullPathName();
    EXPECT_EQ(rig.messages, juce::StringArray("error: Can't load - " + why));
    // Exactly one error line, for the oversized file; the FIFO adds none.
    EXPECT_EQ(rig.log.lines_containing("ERROR - "), 1);
    EXPECT_TRUE(rig.log.messages().contains(
        error_line("can't load patch file as it is too large (" + reason + "): " + oversized.getFullPathName())));
}

// Patch files as an attacker or a damaged disk hands them over: each is refused with the state
// left as it was, or loaded with its name cut to a name's length.
TEST(PatchFile, HostileFilesAreRefusedOrLoadedWithinTheLimits)
{
    PatchFolder patches;
    // Makes a case's maker: it writes the text as a state blob into the given file.
    auto text_file = [&](const juce::String& text) {
        return [text](const juce::File& file) {
            const auto blob = blob_of(text);
            return file.replaceWithData(blob.getData(), blob.getSize());
        };
    };
    struct Case
    {
        const char* what;
        std::function<bool(const juce::File&)> make;
        juce::String loaded_name;  // empty: refused
        juce::String user_message; // for a refusal
    };
    // An empty loaded_name marks a refusal; an empty user_message marks a refusal with no message.
    // The nesting limit sits between max_xml_depth - 2 and max_xml_depth - 1, and a 4 MiB name
    // loads cut to 40 characters.
    const Case cases[] {
        { "nested to the limit", text_file(deeply_nested_state(max_xml_depth - 2)), "Deep", {} },
        { "one level too deep",
          text_file(deeply_nested_state(max_xml_depth - 1)),
          {},
          "error: Can't load - invalid format!" },
        { "50000 levels", text_file(deeply_nested_state(50000)), {}, "error: Can't load - invalid format!" },
        { "a name of 4 MiB", text_file(state_with_long_name(4 << 20)), juce::String::repeatedString("k", 40), {} },
        { "fifo", make_fifo, {}, {} },
        { "device link", make_device_link, {}, {} },
        { "folder", [](const juce::File& file) { return file.createDirectory().wasOk(); }, {}, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto file = patches.file(juce::String(c.what) + ".Brimvale");
        ASSERT_TRUE(c.make(file));
        // A fresh rig per case, so a refusal is checked against untouched state.
        StateRig rig;
        const auto before = rig.blob();

        const bool loaded = rig.state.set_plugin_state_from_file(file, true, {});

        EXPECT_EQ(loaded, c.loaded_name.isNotEmpty());
        if (loaded)
        {
            EXPECT_EQ(rig.state.get_patch_name(), c.loaded_name);
            continue;
        }
        // On refusal the message, the state blob and loaded_patch_file must all be as before.
        EXPECT_EQ(rig.messages, c.user_message.isEmpty() ? juce::StringArray() : juce::StringArray(c.user_message));
        EXPECT_EQ(rig.blob(), before);
        EXPECT_EQ(rig.state.loaded_patch_file, "");
    }
}

// What a failed save must leave behind: the state unchanged, the user's error text, and the log
// lines that `check_log` is given (those written by the save).
void expect_failed_save(StateRig& rig, const juce::File& file, const juce::String& user_error,
                        const std::function<void(const juce::StringArray&)>& check_log)
{
    const auto name_before = rig.state.get_patch_name();
    const auto filename_before = rig.state.get_patch_filename();
    bool saved = false;
    rig.state._on_state_saved.connect(rig.receiver, [&](juce::File) { saved = true; });
    // Log lines before this index belong to earlier steps and are cut before check_log sees them.
    const auto log_start = rig.log.messages().size();

    EXPECT_FALSE(rig.state.save_plugin_state_to_file(file));

    auto lines = rig.log.messages();
    lines.removeRange(0, log_start);
    check_log(lines);
    EXPECT_EQ(rig.messages, juce::StringArray("error: " + user_error));
    EXPECT_EQ(rig.state.get_patch_name(), name_before);
    EXPECT_EQ(rig.state.get_patch_filename(), filename_before);
    // Callers mark the state dirty first; a failed save must leave it dirty.
    EXPECT_TRUE(rig.state.is_dirty());
    EXPECT_FALSE(saved);
}

// A save the file system refused: two error lines, the second with the system's reason.
void expect_failed_save(StateRig& rig, const juce::File& file, const juce::String& system_text)
{
    // The user's text is fixed; the system's own reason appears only in the second log line.
    expect_failed_save(rig, file, "Save failed - no permission to access the file " + file.getFullPathName(),
                       [&](const juce::StringArray& lines) {
                           ASSERT_EQ(lines.size(), 2) << lines.joinIntoString("\n");
                           EXPECT_EQ(lines[0],
                                     error_line("Can't save current state - failed to open " + file.getFullPathName()));
                           EXPECT_TRUE(lines[1].startsWith("ERROR - ")) << lines[1];
                           EXPECT_TRUE(lines[1].contains(system_text)) << lines[1];
                       });
}

// A save refused because the loader would refuse the file: one error line and the user's text,
// both with the reason.
void expect_refused_save(StateRig& rig, const juce::File& file, const juce::String& reason)
{
    // The same reason goes into the user's text and the single log line.
    const auto why = "patch too large (" + reason + "): " + file.getFullPathName();
    expect_failed_save(rig, file, "Save failed - " + why, [&](const juce::StringArray& lines) {
        EXPECT_EQ(lines, juce::StringArray(error_line("Can't save current state - " + why)));
    });
}

// The length of the patch file the save writes for the rig's state under this name.
juce::int64 patch_bytes(StateRig& rig, const juce::String& name)
{
    auto copy = rig.host_state.copyState();
    auto parts = copy.getChildWithName("PARTS");
    parts.setProperty("PATCH_NAME", name, nullptr);
    // Mirrors the save: the name set, the file path removed, then the blob written.
    parts.removeProperty("PATCH_FILENAME", nullptr);
    juce::MemoryBlock blob;
    write_state_blob(copy, blob);
    return static_cast<juce::int64>(blob.getSize());
}

// Gives the wave part one block of sample data, sized so that the patch saved under the
// returned name is exactly `bytes` long.
juce::String fill_to_patch_size(StateRig& rig, juce::int64 bytes)
{
    // The framework writes a block as its byte count, a dot and four characters for three bytes.
    const auto text_length = [](juce::int64 count) { return juce::String(count).length() + 1 + (count * 8 + 5) / 6; };
    juce::ValueTree source("wave_src");
    rig.wave.tree.appendChild(source, nullptr);
    constexpr juce::int64 probe = 3;
    source.setProperty("wave_data", juce::var(juce::MemoryBlock(probe, true)), nullptr);
    const juce::String stem = "Limit";
    // rest is the byte length of everything but the sample block's text; a probe of 3 bytes takes
    // 1 digit, a dot and 4 characters, 6 in all.
    const auto rest = patch_bytes(rig, stem) - text_length(probe);
    // Starts from four characters per three bytes and steps down until the block's text fits. With
    // 1000 bytes to fill, 750 bytes give 3 digits, a dot and 1000 characters, 1004 in all; the
    // loop stops at 747, whose 3 + 1 + 996 make exactly 1000, leaving no "x" to add.
    auto count = (bytes - rest) / 4 * 3;
    while (rest + text_length(count) > bytes)
        --count;
    source.setProperty("wave_data", juce::var(juce::MemoryBlock(static_cast<size_t>(count), true)), nullptr);
    // A name a byte or two longer makes up the rest.
    return stem + juce::String::repeatedString("x", static_cast<int>(bytes - rest - text_length(count)));
}

// Patches of the size limit and one byte beyond it, saved and loaded: the first saves and loads
// back whole, the second is refused with the reason, the file that was there and the state kept.
TEST(PatchFile, APatchOfTheSizeLimitSavesAndLoadsAndOneByteMoreIsRefusedWithTheReason)
{
    PatchFolder patches;
    StateRig rig;
    // Sets the wave data on the rig and returns the name that makes the patch exactly the limit.
    const auto name = fill_to_patch_size(rig, max_patch_file_bytes);
    struct Case
    {
        juce::String name; // one more letter makes the patch one byte longer
        juce::int64 bytes;
    };
    // The second case adds one ASCII letter to the name, so its patch is one byte past the limit.
    for (const auto& c : { Case { name, max_patch_file_bytes }, Case { name + "x", max_patch_file_bytes + 1 } })
    {
        SCOPED_TRACE(c.bytes);
        const auto file = patches.file(c.name + ".Brimvale");
        ASSERT_TRUE(file.replaceWithText("old patch"));
        // The successful first case leaves the state clean, while expect_failed_save checks that a
        // failed save leaves it dirty; each case starts dirty and with no messages.
        rig.state.set_dirty(true);
        rig.messages.clear();

        if (c.bytes > max_patch_file_bytes)
        {
            expect_refused_save(rig, file,
                                "75.497473 MB, a patch file holds at most 75.497472 MB; its samples are too long "
                                "for their sample rate");
            EXPECT_EQ(file.loadFileAsString(), "old patch");
            // Only the first case's file and this one remain, so the refused save left no other
            // file.
            EXPECT_EQ(patches.names(), juce::StringArray(name + ".Brimvale", file.getFileName()));
            continue;
        }
        ASSERT_TRUE(rig.state.save_plugin_state_to_file(file));
        // The written file is exactly max_patch_file_bytes long, and the loader still takes it.
        EXPECT_EQ(file.getSize(), c.bytes);
        StateRig loaded;
        ASSERT_TRUE(loaded.state.set_plugin_state_from_file(file, true, {}));
        EXPECT_TRUE(loaded.wave.tree.getChild(0).isEquivalentTo(rig.wave.tree.getChild(0)));
        EXPECT_EQ(loaded.state.get_patch_name(), c.name);
    }
}

// Names and paths the framework writes as escapes cost the reader more than the same text read
// raw: a patch that loaded can make a file the reader would refuse.
TEST(PatchFile, ASaveTheReaderWouldRefuseFailsWithTheReason)
{
    PatchFolder patches;
    const auto path = juce::String::repeatedString(juce::String::fromUTF8("\xe9\xbc\x93"), 12000); // a drum
    const auto raw = patches.file("raw.Brimvale");
    // Written raw into the file, where the loader accepts the long path.
    const auto blob = blob_of(state_with_parts_holding("<WAVE_1><wave_src file_path=\"" + path + "\"/></WAVE_1>"));
    ASSERT_TRUE(raw.replaceWithData(blob.getData(), blob.getSize()));
    StateRig rig;
    ASSERT_TRUE(rig.state.set_plugin_state_from_file(raw, true, {}));
    ASSERT_EQ(rig.wave.tree.getChild(0)["file_path"].toString(), path);
    juce::MemoryBlock escaped;
    write_state_blob(rig.host_state.copyState(), escaped);
    // Written back, the same state becomes a blob the reader refuses, which is what the save must
    // detect.
    ASSERT_FALSE(read_state_blob(escaped.getData(), static_cast<int>(escaped.getSize())).isValid());

    const auto file = patches.file("Drums.Brimvale");
    ASSERT_TRUE(file.replaceWithText("old patch"));
    rig.state.set_dirty(true);
    rig.messages.clear();

    // The save is refused before the file is touched, so the old patch stays.
    expect_refused_save(rig, file, "its names, paths or curves pass what the patch reader takes");
    EXPECT_EQ(file.loadFileAsString(), "old patch");
}

TEST(PatchFile, AFolderThatCannotHoldTheFileFailsTheSaveWithItsReport)
{
    PatchFolder patches;
    const auto not_a_folder = patches.file("plain file");
    not_a_folder.replaceWithText("x");
    StateRig rig;
    rig.state.set_dirty(true);

    // The parent is a plain file, so nothing can be created under it.
    expect_failed_save(rig, not_a_folder.getChildFile("Kick.Brimvale"), "");
    // Nothing else appears beside the plain file.
    EXPECT_EQ(patches.names(), juce::StringArray("plain file"));
}

TEST(PatchFile, ADiskThatFillsUpPartWayKeepsTheSavedPatch)
{
    PatchFolder patches;
    StateRig rig;
    rig.curve.add_point(0.9f);
    const auto file = patches.file("Keeper.Brimvale");
    ASSERT_TRUE(rig.state.save_plugin_state_to_file(file));
    juce::MemoryBlock saved;
    ASSERT_TRUE(read_patch_file(file, saved));

    rig.curve.add_point(0.1f);
    rig.state.set_dirty(true);
    rig.messages.clear();
    // The writer writes half the bytes to its destination and then reports a full disk.
    rig.state.set_patch_writer([](const juce::File& destination, const juce::MemoryBlock& bytes) {
        destination.replaceWithData(bytes.getData(), bytes.getSize() / 2);
        return juce::Result::fail("No space left on device");
    });

    expect_failed_save(rig, file, "No space left on device");

    juce::MemoryBlock after;
    ASSERT_TRUE(read_patch_file(file, after));
    // The earlier patch is intact, so the writer's destination was not the patch file itself.
    EXPECT_EQ(after, saved);
    // The half-written destination is removed after the failure.
    EXPECT_EQ(patches.names(), juce::StringArray("Keeper.Brimvale")) << "the partial file must be gone";
}

TEST(PatchFile, TheDiskWriterReportsAFullDisk)
{
    // On Linux every write to /dev/full fails with no space left, so the writer must report that.
    const juce::File full("/dev/full");
    if (! full.exists())
        GTEST_SKIP() << "no /dev/full here";
    juce::MemoryBlock bytes(1000, true);
    const auto result = write_bytes_durably(full, bytes);
    EXPECT_TRUE(result.failed());
    EXPECT_FALSE(result.getErrorMessage().isEmpty());
}

TEST(PatchFile, ReplacingFailsSafelyWhenTheTargetCannotBeReplaced)
{
    PatchFolder patches;
    const auto target = patches.file("Kick.Brimvale");
    target.createDirectory();
    target.getChildFile("inside").replaceWithText("x");

    // A folder with content cannot be replaced; the call fails and the folder keeps its file.
    EXPECT_TRUE(replace_file_safely(target, juce::MemoryBlock("abc", 3)).failed());
    EXPECT_TRUE(target.getChildFile("inside").existsAsFile());
    EXPECT_EQ(patches.names(), juce::StringArray("Kick.Brimvale"));
}

TEST(PatchFile, ReplacingOverwritesALongerOldFileWhole)
{
    PatchFolder patches;
    const auto target = patches.file("Kick.Brimvale");
    target.replaceWithText("a much longer old patch");
    ASSERT_TRUE(replace_file_safely(target, juce::MemoryBlock("new", 3)).wasOk());
    // The new three bytes replace the longer text whole, with no tail of the old file left.
    EXPECT_EQ(target.loadFileAsString(), "new");
    EXPECT_EQ(patches.names(), juce::StringArray("Kick.Brimvale"));
}

// The limit is 75,497,472 bytes, 75.5 MB at one decimal.
TEST(PatchFile, TheOversizeReasonShowsTheSizeApartFromTheLimitWheneverTheyDiffer)
{
    // Decimals grow from one until size and limit differ, up to six: 75,499,000 bytes differs at
    // the third decimal, 75.499 against 75.497; 75,520,000 at the second, 75.52 against 75.50; 4
    // << 30 bytes needs one, 4295.0.
    const std::vector<std::pair<juce::int64, juce::String>> cases {
        { max_patch_file_bytes + 1, "75.497473 MB, a patch file holds at most 75.497472 MB" },
        { 75'499'000, "75.499 MB, a patch file holds at most 75.497 MB" },
        { 75'520'000, "75.52 MB, a patch file holds at most 75.50 MB" },
        { 75'600'000, "75.6 MB, a patch file holds at most 75.5 MB" },
        { 80'100'000, "80.1 MB, a patch file holds at most 75.5 MB" },
        { juce::int64 { 4 } << 30, "4295.0 MB, a patch file holds at most 75.5 MB" },
        // Never refused, but the figures stay as short as ever when they are the same.
        { max_patch_file_bytes, "75.5 MB, a patch file holds at most 75.5 MB" },
    };
    for (const auto& [bytes, reason] : cases)
        EXPECT_EQ(oversize_reason(bytes), reason) << bytes;
}
} // namespace patch_file_tests_cpp
} // namespace vlmr::test
