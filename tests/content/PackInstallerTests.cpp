/*
 * Drives PackInstaller end to end on a temporary data folder. Each test writes a zip made by the
 * test support into an incoming folder, installs it into data/PACKS and checks the result string
 * and the installed files; on refusal it checks that a snapshot of the tree is unchanged. The
 * cases cover names, unsafe or forged entries, size bounds, links in the packs folder and
 * truncated files. An InterruptingOps wrapper around PackFolderOps fails or stops the install at
 * each disk step, after which list_installed_packs must settle the hidden leftovers. The last
 * tests hold PacksFolderLock and PacksInstallLock as another process would, to check waiting,
 * refusal and the time bound.
 */
#include "support/PackTestSupport.h"

#include "content/PackArchive.h"
#include "content/PackFile.h"
#include "content/PackInstaller.h"
#include "content/PackList.h"
#include "content/PacksFolderLock.h"
#include "foundation/LogFile.h"
#include "support/LogLines.h"

#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace vlmr
{
namespace pack_installer_tests_cpp
{

using test::ZipEntry;

// A data folder with its packs folder and a file beside it, and a folder the packs come from.
class PackInstall : public testing::Test
{
protected:
    PackInstall()
    {
        // Creating the packs folder also makes data, which must exist before the keep file beside
        // it can be written.
        packs.createDirectory();
        incoming.createDirectory();
        beside_packs.replaceWithText("keep");
    }
    // Removing root clears data, incoming and any link made under them, without following links.
    ~PackInstall() override { root.deleteRecursively(false); }

    // Writes the zip bytes under the given name, which decides the pack name; the default installs
    // into the Kicks folder.
    juce::File write_pack(const juce::MemoryBlock& zip, const juce::String& name = "Kicks_BrimvalePack.zip")
    {
        const auto file = incoming.getChildFile(name);
        EXPECT_TRUE(file.replaceWithData(zip.getData(), zip.getSize()));
        return file;
    }

    // A fresh installer with the real disk operations per call; an empty string means success, any
    // other text is the error shown to the user.
    juce::String install(const juce::File& zip) const { return PackInstaller(packs).install(zip); }

    juce::String installed(const juce::String& relative) const
    {
        // Reads a file of the Kicks pack; a missing file reads as empty text.
        return kicks.getChildFile(relative).loadFileAsString();
    }

    // A pack of that name installed before, which a refused install must leave as it was.
    void install_old_pack()
    {
        // A failing ASSERT only returns from this helper; the calling test carries on.
        ASSERT_EQ(install(write_pack(test::make_zip({ { "Patches/Old.Brimvale", "old" } }))), "");
    }

    const juce::File root { juce::File::createTempFile("pack-install") };
    const juce::File packs { root.getChildFile("data/PACKS") };
    const juce::File incoming { root.getChildFile("incoming") };
    // Sits next to the packs folder, so a pack that wrote outside its own folder would change this
    // file or add items beside it.
    const juce::File beside_packs { root.getChildFile("data/keep.txt") };
    const juce::File kicks { packs.getChildFile("Kicks") };
};

TEST_F(PackInstall, UnpacksEveryFileIntoThePacksOwnFolderWhateverSeparatorItsNamesUse)
{
    // One entry per naming quirk: back-slash separators, a bare folder entry, a __MACOSX
    // resource-fork entry, and a leading ./ with a doubled slash. Every file must land under Kicks
    // with a plain path.
    const auto zip = write_pack(test::make_zip({
        { "Patches/Kick A.Brimvale", "patch a" },
        { "Samples\\Body\\Kick A - Body.wav", "body a" },
        { "Samples/", "" },
        { "__MACOSX/Patches/._Kick A.Brimvale", "resource fork" },
        { "./Samples//Tail/Kick A - Tail.wav", "tail a" },
    }));

    EXPECT_EQ(install(zip), "");

    EXPECT_EQ(installed("Patches/Kick A.Brimvale"), "patch a");
    EXPECT_EQ(installed("Samples/Body/Kick A - Body.wav"), "body a");
    EXPECT_EQ(installed("Samples/Tail/Kick A - Tail.wav"), "tail a");
    EXPECT_FALSE(kicks.getChildFile("__MACOSX").exists());
    // Nothing hidden (the unpacking folder) is left behind.
    EXPECT_EQ(test::snapshot(kicks).size(), 7u);
    const auto listed = list_installed_packs(packs);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].folder, kicks.getFullPathName());
    EXPECT_EQ(listed[0].name, "Kicks");
}

TEST_F(PackInstall, InstallingAgainAddsAndOverwritesButRemovesNothing)
{
    ASSERT_EQ(install(write_pack(test::make_zip({ { "Patches/A.Brimvale", "a1" }, { "Patches/B.Brimvale", "b1" } }))),
              "");
    ASSERT_EQ(install(write_pack(test::make_zip({ { "Patches/A.Brimvale", "a2" }, { "Patches/C.Brimvale", "c2" } }))),
              "");

    EXPECT_EQ(installed("Patches/A.Brimvale"), "a2");
    EXPECT_EQ(installed("Patches/B.Brimvale"), "b1");
    EXPECT_EQ(installed("Patches/C.Brimvale"), "c2");
}

TEST_F(PackInstall, ThePackNameIsTheFileNameBeforeTheFirstSuffixInAnyExtensionCase)
{
    const auto pack = test::make_zip({ { "Patches/A.Brimvale", "a" } });
    // Both files install: the first under Kicks, since only the first suffix is cut, the second
    // under Deep despite .ZIP.
    EXPECT_EQ(install(write_pack(pack, "Kicks_BrimvalePack_BrimvalePack.zip")), "");
    EXPECT_EQ(install(write_pack(pack, "Deep_BrimvalePack.ZIP")), "");

    EXPECT_EQ(installed("Patches/A.Brimvale"), "a");
    EXPECT_TRUE(packs.getChildFile("Deep/Patches/A.Brimvale").existsAsFile());
}

TEST_F(PackInstall, RefusesFilesThatAreNoPackOrNameNoPackFolder)
{
    const auto pack = test::make_zip({ { "Patches/A.Brimvale", "a" } });
    struct Case
    {
        juce::String file_name;
        juce::String complaint;
    };
    // Three complaints: an unusable name before the suffix, a suffix that is not exactly
    // _BrimvalePack, and no .zip extension.
    const Case cases[] {
        { "_BrimvalePack.zip", "does not name a pack." },
        // A hidden pack would install and never be listed; control characters garble the menus.
        { ".Kicks_BrimvalePack.zip", "does not name a pack." },
        { "Ki\x01"
          "cks_BrimvalePack.zip",
          "does not name a pack." },
        { juce::String(juce::CharPointer_UTF8("Ki\xc2\x85"
                                              "cks_BrimvalePack.zip")),
          "does not name a pack." },
        { ".._BrimvalePack.zip", "does not name a pack." },
        { "..\\Kicks_BrimvalePack.zip", "does not name a pack." },
        { "Kicks_brimvalepack.zip", "is not a _BrimvalePack.zip file." },
        { "Kicks_BrimvalePack.tar", "is not a .zip file." },
        { "Kicks_BrimvalePack", "is not a .zip file." },
    };
    for (const auto& c : cases)
    {
        const auto zip = write_pack(pack, c.file_name);
        // The snapshot covers root, so a refusal must write nothing into the packs folder, beside
        // it or into incoming.
        const auto before = test::snapshot(root);

        EXPECT_EQ(install(zip), "The file '" + zip.getFullPathName() + "' " + c.complaint) << c.file_name;
        EXPECT_EQ(test::snapshot(root), before) << c.file_name;
    }
}

TEST_F(PackInstall, RefusesWhatIsNoRegularFile)
{
    const auto fifo = incoming.getChildFile("Fifo_BrimvalePack.zip");
    // A FIFO with a valid pack name, which is still no regular file.
    ASSERT_EQ(mkfifo(fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto folder = incoming.getChildFile("Folder_BrimvalePack.zip");
    folder.createDirectory();

    // A default File, a missing path, a folder and the FIFO all get the same does-not-exist
    // complaint.
    for (const auto& file : { juce::File(), incoming.getChildFile("Missing_BrimvalePack.zip"), folder, fifo })
        EXPECT_EQ(install(file), "The file '" + file.getFullPathName() + "' does not exist.");
    EXPECT_TRUE(list_installed_packs(packs).isEmpty());
}

// Entries that would write outside the pack's folder: each refuses the whole pack, before
// anything of it is written.
struct HostileCase
{
    const char* what;
    std::vector<ZipEntry> entries;
    juce::String unsafe_entry;
};

// Made on first use: the framework's random numbers are not ready while statics are built.
const juce::String& absolute_target()
{
    // Built once per process with a random UUID in the temp folder, outside root, so a successful
    // escape shows up as this file existing and no other run shares its name.
    static const auto path = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                 .getChildFile("brimvale-escape-" + juce::Uuid().toString() + ".txt")
                                 .getFullPathName();
    return path;
}

// In the two link cases the third field of an entry names a target in the data folder, outside the
// pack's own folder.
std::vector<HostileCase> hostile_cases(const juce::File& outside_folder)
{
    const auto outside = outside_folder.getFullPathName();
    return {
        { "climbs with ..", { { "Patches/A.Brimvale", "a" }, { "../escape.txt", "x" } }, "../escape.txt" },
        { "climbs from a sub-folder", { { "Patches/../../escape.txt", "x" } }, "Patches/../../escape.txt" },
        { "climbs with \\..", { { "..\\escape.txt", "x" } }, "..\\escape.txt" },
        { "climbs with \\ in the middle",
          { { "Samples\\..\\..\\..\\escape.txt", "x" } },
          "Samples\\..\\..\\..\\escape.txt" },
        { "absolute path", { { absolute_target(), "x" } }, absolute_target() },
        { "drive letter", { { "C:\\escape.txt", "x" } }, "C:\\escape.txt" },
        { "link to a file outside",
          { { "Samples/Body/A - Body.wav", "", outside + "/keep.txt" } },
          "Samples/Body/A - Body.wav" },
        { "link to a folder, then a file through it",
          { { "Samples", "", outside }, { "Samples/escape.txt", "x" } },
          "Samples" },
    };
}

TEST_F(PackInstall, RefusesAPackWithAnEntryThatLeavesItsFolderAndWritesNothing)
{
    // The old pack is installed first so that each refusal is also checked to leave an existing
    // install alone.
    install_old_pack();
    for (const auto& c : hostile_cases(root.getChildFile("data")))
    {
        const auto zip = write_pack(test::make_zip(c.entries));
        const auto before = test::snapshot(root);

        EXPECT_EQ(install(zip),
                  "The pack '" + zip.getFullPathName() + "' holds an unsafe entry: '" + c.unsafe_entry + "'.")
            << c.what;
        EXPECT_EQ(test::snapshot(root), before) << c.what;
        // The absolute-path case would create this file if its entry were written.
        EXPECT_FALSE(juce::File(absolute_target()).exists()) << c.what;
    }
}

TEST_F(PackInstall, RefusesEntryNamesThatAreNoPlainText)
{
    auto invalid_utf8 = test::make_zip({ { "Patches/A.Brimvale", "a" }, { "Patches/XX.Brimvale", "x" } });
    // Swapping the placeholder bytes in the stored name gives a name that is not valid UTF-8.
    test::replace_bytes(invalid_utf8, "XX", "\xff\xfe");
    const auto control_character = test::make_zip({ { "Patches/A\x01.Brimvale", "a" } });
    for (const auto& bytes : { invalid_utf8, control_character })
    {
        const auto zip = write_pack(bytes);
        const auto before = test::snapshot(root);
        // Only the prefix is compared, as the unsafe name itself is not text to match.
        EXPECT_TRUE(install(zip).startsWith("The pack '" + zip.getFullPathName() + "' holds an unsafe entry: "));
        EXPECT_EQ(test::snapshot(root), before);
    }
}

TEST_F(PackInstall, RefusesPacksBeyondTheSizeLimitsBeforeWritingAnything)
{
    auto oversized = test::make_zip({ { "Patches/A.Brimvale", "a" } });
    // The claimed size is far beyond what the pack holds, so the refusal must come from the claim,
    // before any byte is unpacked.
    test::claim_uncompressed_size(oversized, 0xF0000000u);
    std::vector<ZipEntry> many;
    // Counting 0 through max_pack_entries inclusive makes one entry more than the limit.
    for (int i = 0; i <= max_pack_entries; ++i)
        many.push_back({ "Patches/" + juce::String(i) + ".Brimvale", "" });

    for (const auto& bytes : { oversized, test::make_zip(many) })
    {
        const auto zip = write_pack(bytes);
        const auto before = test::snapshot(root);
        EXPECT_EQ(install(zip), "The pack '" + zip.getFullPathName() + "' is too large to install.");
        EXPECT_EQ(test::snapshot(root), before);
    }
}

// More data than claimed is how a zip bomb looks; less is a pack cut short or forged.
TEST_F(PackInstall, AnEntryHoldingOtherThanItClaimsIsDamagedAndKeepsTheInstalledPack)
{
    install_old_pack();
    // With 3 claimed, Old.Brimvale's 3 bytes match but the 100000-byte sample holds more. With
    // 1000000 claimed, Old.Brimvale already holds less, so it is the entry named.
    const std::pair<juce::uint32, const char*> cases[] { { 3, "Samples/Body/A - Body.wav" },
                                                         { 1000000, "Patches/Old.Brimvale" } };
    for (const auto& [claimed, damaged] : cases)
    {
        auto forged = test::make_zip({ { "Patches/Old.Brimvale", "new" },
                                       { "Samples/Body/A - Body.wav", juce::String::repeatedString("a", 100000) } });
        test::claim_uncompressed_size(forged, claimed);
        const auto zip = write_pack(forged);
        const auto before = test::snapshot(root);

        EXPECT_EQ(install(zip), "The pack '" + zip.getFullPathName() + "' could not be installed: Entry '" + damaged +
                                    "' is damaged");
        EXPECT_EQ(test::snapshot(root), before);
        // The failure must not touch the installed pack: its file still holds old.
        EXPECT_EQ(installed("Patches/Old.Brimvale"), "old");
    }
}

TEST_F(PackInstall, ATruncatedPackIsNeverReportedAsInstalled)
{
    const auto whole = test::make_zip({
        { "Patches/A.Brimvale", juce::String::repeatedString("patch ", 2000) },
        { "Samples/Body/A - Body.wav", juce::String::repeatedString("body ", 3000) },
    });
    const auto before = test::snapshot(packs);
    // The directory at the end goes first; the last length cuts into its end record.
    const auto size = whole.getSize();
    // Zero bytes, a tenth, a half, nine tenths and all but 23 bytes; each must fail with some
    // message and leave the packs folder as it was.
    for (const size_t length : { size_t(0), size / 10, size / 2, size * 9 / 10, size - 23 })
    {
        const auto zip = write_pack(juce::MemoryBlock(whole.getData(), length));

        EXPECT_NE(install(zip), "") << length;
        EXPECT_EQ(test::snapshot(packs), before) << length;
    }
    for (const auto& nothing_to_install :
         { juce::MemoryBlock("not a zip at all", 16), test::make_zip({ { "Samples/", "" }, { "__MACOSX/._x", "" } }) })
    {
        const auto zip = write_pack(nothing_to_install);
        EXPECT_EQ(install(zip), "The file '" + zip.getFullPathName() + "' is not a valid pack.");
        EXPECT_EQ(test::snapshot(packs), before);
    }
}

TEST_F(PackInstall, ALinkInThePacksFolderCannotCarryThePackElsewhere)
{
    const auto elsewhere = root.getChildFile("elsewhere");
    elsewhere.createDirectory();
    const auto zip = write_pack(test::make_zip({ { "Samples/Body/A - Body.wav", "a" } }));

    // Kicks itself becomes a link to elsewhere, so the pack's folder is not a real folder of the
    // packs folder.
    ASSERT_TRUE(elsewhere.createSymbolicLink(kicks, true));
    EXPECT_EQ(install(zip), "The pack '" + zip.getFullPathName() + "' can't be installed: '" + kicks.getFullPathName() +
                                "' is not a folder of the packs folder.");

    kicks.deleteFile();
    kicks.createDirectory();
    // Now Kicks is real, but its Samples is a link to elsewhere, so the entry's path runs through
    // the link.
    ASSERT_TRUE(elsewhere.createSymbolicLink(kicks.getChildFile("Samples"), true));
    EXPECT_EQ(install(zip), "The pack '" + zip.getFullPathName() +
                                "' can't be installed: something is in the way of 'Samples/Body/A - Body.wav'.");

    // Neither attempt may write through a link into elsewhere.
    EXPECT_EQ(test::snapshot(elsewhere).size(), 0u);
}

// Damage the framework's reader took on trust: each refuses the whole pack, writes nothing and
// leaves the installed pack byte for byte as it was.
struct IntegrityCase
{
    const char* what;
    std::function<juce::MemoryBlock()> make;
    juce::String complaint; // after "The pack '<path>' "
};

std::vector<IntegrityCase> integrity_cases()
{
    const std::vector<ZipEntry> two { { "Patches/Old.Brimvale", "new" },
                                      { "Samples/Body/A - Body.wav", juce::String::repeatedString("body ", 100) } };
    // Returns a maker that builds the two-entry zip afresh and sets one header field, so each case
    // starts from the same bytes.
    auto changed = [two](test::ZipField field, juce::uint32 value, int entry = -1) {
        return [two, field, value, entry] {
            auto zip = test::make_zip(two);
            test::set_zip_field(zip, field, value, entry);
            return zip;
        };
    };
    // Most cases name the damaged entry. The name clashes compare without case and count a file
    // where a folder goes as the same name twice.
    return {
        { "CRC differs from the bytes", changed(test::zip_crc, 0x12345678u, 1),
          "could not be installed: Entry 'Samples/Body/A - Body.wav' is damaged" },
        { "size differs from the local header",
          [two] {
              auto zip = test::make_zip(two);
              test::claim_uncompressed_size(zip, 3);
              return zip;
          },
          "could not be installed: Entry 'Samples/Body/A - Body.wav' is damaged" },
        { "unknown method", changed(test::zip_method, 12),
          "could not be installed: Entry 'Patches/Old.Brimvale' uses an unknown compression method (12)" },
        { "encrypted", changed(test::zip_flags, 1, 1),
          "could not be installed: Entry 'Samples/Body/A - Body.wav' is encrypted" },
        { "entries sharing their data",
          [] {
              auto zip = test::make_zip({ { "Patches/A.Brimvale", "same" }, { "Patches/B.Brimvale", "same" } });
              // Pointing the second entry's local header at offset 0 makes it share the first
              // entry's data. Both hold "same", so sizes and CRC still agree and only the overlap
              // is wrong.
              test::set_zip_field(zip, test::zip_local_offset, 0, 1);
              return zip;
          },
          "could not be installed: Entry 'Patches/B.Brimvale' overlaps another" },
        { "a name twice",
          [] {
              return test::make_zip({ { "Patches/A.Brimvale", "1" }, { "Patches/A.Brimvale", "2" } });
          },
          "holds 'Patches/A.Brimvale' twice." },
        { "names differing in case",
          [] {
              return test::make_zip({ { "Patches/A.Brimvale", "1" }, { "patches/a.BRIMVALE", "2" } });
          },
          "holds 'patches/a.BRIMVALE' twice." },
        { "a file where a folder goes",
          [] {
              return test::make_zip({ { "Samples", "1" }, { "Samples/A.wav", "2" } });
          },
          "holds 'Samples/A.wav' twice." },
        { "a folder of dots only",
          [] {
              // A component of three dots is neither . nor .., yet it is still refused as unsafe.
              return test::make_zip({ { "Samples/.../A.wav", "1" } });
          },
          "holds an unsafe entry: 'Samples/.../A.wav'." },
        // 20 MB of zeros deflate to about 20 KB: a bomb by its ratio, though under the 2 GB cap.
        { "unpacks to far more than its size",
          [] {
              return test::make_zip({ { "Samples/Body/A.wav", juce::String::repeatedString("0", 20000000) } });
          },
          "is too large to install." },
    };
}

TEST_F(PackInstall, DamagedPacksAreRefusedWholeAndKeepTheInstalledPack)
{
    install_old_pack();
    for (const auto& c : integrity_cases())
    {
        SCOPED_TRACE(c.what);
        // The maker runs after the old pack is installed, and the snapshot is taken after the zip
        // is written, so only the install can change root.
        const auto zip = write_pack(c.make());
        const auto before = test::snapshot(root);

        EXPECT_EQ(install(zip), "The pack '" + zip.getFullPathName() + "' " + c.complaint);
        EXPECT_EQ(test::snapshot(root), before);
    }
}

// Reinstalling swaps whole folders: the old pack's files are never written through, and no
// unpacking folder is left beside the packs, after a success or a failure.
TEST_F(PackInstall, AReinstallFailingHalfWayLeavesTheOldPackAndNoTrace)
{
    install_old_pack();
    // A clean reinstall first: the new content is in place and no unpacking or replaced folder
    // remains.
    ASSERT_EQ(install(write_pack(test::make_zip({ { "Patches/Old.Brimvale", "old 2" } }))), "");
    EXPECT_EQ(installed("Patches/Old.Brimvale"), "old 2");
    // ignoreHiddenFiles leaves only Kicks to count; the snapshot below, which includes hidden
    // items, shows there is nothing more.
    EXPECT_EQ(packs.getNumberOfChildFiles(juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles), 1);
    // Three entries: Kicks, Kicks/Patches and Patches/Old.Brimvale.
    EXPECT_EQ(test::snapshot(packs).size(), 3u) << "nothing but the pack's own folders and file";

    // The last entry's bytes fail their checksum once the first entries were unpacked.
    auto failing = test::make_zip({ { "Patches/Old.Brimvale", "replaced" },
                                    { "Patches/New.Brimvale", "added" },
                                    { "Samples/Tail/A.wav", "tail" } });
    test::set_zip_field(failing, test::zip_crc, 1, 2);
    const auto zip = write_pack(failing);
    const auto before = test::snapshot(root);

    EXPECT_EQ(install(zip),
              "The pack '" + zip.getFullPathName() + "' could not be installed: Entry 'Samples/Tail/A.wav' is damaged");
    // Nothing of the failed attempt remains anywhere under root, and Kicks still holds old 2.
    EXPECT_EQ(test::snapshot(root), before);
}

// Resident memory at its peak since the last reset, from the kernel's count.
juce::int64 peak_resident_bytes()
{
    // VmHWM is reported in kB, hence the factor of 1024; -1 means the line was not found.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoll(line.substr(6)) * 1024;
    return -1;
}

void reset_peak_resident()
{
    // Writing 5 to clear_refs resets the kernel's peak resident count, which peak_resident_bytes
    // reads.
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A pack whose end record, at the end of a file of that size, says where its directory lies. The
// file is sparse: a large one costs nothing to make.
juce::File write_end_record_only(const juce::File& zip, juce::int64 size, juce::uint32 directory_bytes,
                                 juce::uint32 directory_start)
{
    // resize_file extends the empty file with zeros to size - 22 bytes, and the stream then
    // appends the 22-byte end record, leaving a file of exactly size bytes.
    zip.create();
    std::filesystem::resize_file(std::filesystem::u8path(zip.getFullPathName().toStdString()),
                                 static_cast<std::uintmax_t>(size - 22));
    juce::FileOutputStream out(zip);
    // The end-of-central-directory signature comes first, then disk numbers 0, one entry on this
    // disk and in all, the directory's length and offset, and a zero comment length.
    out.writeInt(0x06054b50);
    out.writeShort(0);
    out.writeShort(0);
    out.writeShort(1);
    out.writeShort(1);
    out.writeInt(static_cast<int>(directory_bytes));
    out.writeInt(static_cast<int>(directory_start));
    out.writeShort(0);
    return zip;
}

// The framework's reader would read from where the end record puts the directory to the end of
// the file, into memory, before any check of ours.
TEST_F(PackInstall, ADirectoryThatDoesNotFitTheFileOrABoundIsRefusedBeforeAnythingReadsIt)
{
    install_old_pack();
    // A sparse 1.9 GB file; reading its directory into memory would go far past the 64 MB allowed
    // below.
    constexpr juce::int64 large = juce::int64 { 1900 } * 1000 * 1000;
    struct Case
    {
        const char* what;
        juce::int64 size;
        juce::uint32 directory_bytes;
        juce::uint32 directory_start;
        juce::String complaint; // after the quoted path
    };
    // Two directories pass their bound and two do not fit the file. Just beyond the bound, max + 1
    // bytes starting at 977 end at max + 978, exactly where the end record begins in a file of max
    // + 1000 bytes, so only the size is wrong. Beyond the end record, 990 + 10 runs past the
    // record at 978.
    const Case cases[] {
        { "a directory of the whole large file", large, static_cast<juce::uint32>(large - 22), 0,
          "' is too large to install." },
        { "a directory just beyond the bound", max_pack_directory_bytes + 1000,
          static_cast<juce::uint32>(max_pack_directory_bytes + 1), 1000 - 23, "' is too large to install." },
        { "a directory at the start of the large file", large, 100, 0, "' is not a valid pack." },
        { "a directory beyond the end record", 1000, 10, 990, "' is not a valid pack." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        incoming.getChildFile("Kicks_BrimvalePack.zip").deleteFile();
        const auto zip = write_end_record_only(incoming.getChildFile("Kicks_BrimvalePack.zip"), c.size,
                                               c.directory_bytes, c.directory_start);
        // Not the incoming folder: the snapshot would read the large file.
        const auto before = test::snapshot(root.getChildFile("data"));
        // Invalid layouts are reported against the file, size refusals against the pack.
        const auto prefix = juce::String(c.complaint.contains("valid") ? "The file '" : "The pack '");
        reset_peak_resident();
        const auto resident_before = peak_resident_bytes();

        EXPECT_EQ(install(zip), prefix + zip.getFullPathName() + c.complaint);
        // The peak was reset just before, so this bounds what the install itself made resident to
        // 64 MB.
        EXPECT_LT(peak_resident_bytes() - resident_before, juce::int64 { 64 } * 1024 * 1024);
        EXPECT_EQ(test::snapshot(root.getChildFile("data")), before);
    }
}

// The disk's own operations, with one call failing, or the install stopped before it: from then on
// nothing more is done, as when the process is killed there.
class InterruptingOps final : public PackFolderOps
{
public:
    enum class Mode
    {
        count, // nothing interrupted: counts the calls
        fail,
        stop
    };

    // at is the zero-based call to interrupt. With can_exchange false every exchange reports it is
    // unsupported, as on a file system that cannot swap two folders in one step.
    InterruptingOps(Mode how, int at_call, bool exchange_works) : mode(how), at(at_call), can_exchange(exchange_works)
    {}

    std::error_code create_folder(const Path& folder) override
    {
        return step([&] { return PackFolderOps::create_folder(folder); });
    }
    std::error_code copy_linked(const Path& from, const Path& to) override
    {
        return step([&] { return PackFolderOps::copy_linked(from, to); });
    }
    std::unique_ptr<juce::FileOutputStream> create_file(const Path& file) override
    {
        // create_file returns a stream, not an error, so the step's error is dropped; when
        // interrupted the lambda never runs and the result stays null.
        std::unique_ptr<juce::FileOutputStream> made;
        step([&] {
            made = PackFolderOps::create_file(file);
            return std::error_code();
        });
        return made;
    }
    std::error_code rename(const Path& from, const Path& to) override
    {
        return step([&] { return PackFolderOps::rename(from, to); });
    }
    std::error_code exchange(const Path& a, const Path& b) override
    {
        return step([&] {
            return can_exchange ? PackFolderOps::exchange(a, b)
                                : std::make_error_code(std::errc::function_not_supported);
        });
    }
    std::error_code remove_tree(const Path& tree) override
    {
        return step([&] { return PackFolderOps::remove_tree(tree); });
    }

    // In count mode this is the number of disk steps a whole install took; the tests use it as the
    // range of steps to interrupt.
    int calls = 0;

private:
    template <typename Operation>
    std::error_code step(Operation operation)
    {
        // Example with at 2: in fail mode calls 0, 1, 3 and later run and only call 2 reports an
        // I/O error. In stop mode call 2 and every later one report it, because stopped stays set.
        const int call = calls++;
        stopped = stopped || (mode == Mode::stop && call >= at);
        if (stopped || (mode == Mode::fail && call == at))
            return std::make_error_code(std::errc::io_error);
        return operation();
    }

    const Mode mode;
    const int at;
    const bool can_exchange;
    bool stopped = false;
};

// Lists the items whose names start with a dot, without following links into them.
juce::StringArray hidden_names(const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& item :
         folder.findChildFiles(juce::File::findFilesAndDirectories, false, ".*", juce::File::FollowSymlinks::no))
        names.add(item.getFileName());
    return names;
}

struct InstallKind
{
    const char* what;
    bool over_installed_pack;
    bool can_exchange;
};

// Every step of an install made to fail, and the install stopped after every step: the pack's
// place holds a whole pack, old or new (or the old one waits, moved aside, where the file system
// cannot swap in one step); listing the packs then settles every leftover, each logged, and the
// next install goes through.
TEST_F(PackInstall, AnInstallFailedOrStoppedAtAnyStepLeavesAWholePackAndItsLeftoversAreSettled)
{
    const auto new_pack =
        write_pack(test::make_zip({ { "Patches/Old.Brimvale", "new" }, { "Samples/Body/B - Body.wav", "added" } }),
                   "New_BrimvalePack.zip");
    // The new pack is installed from a copy named Kicks, so it lands in the same folder as the old
    // pack.
    const auto install_new = [&](PackFolderOps& ops) {
        return PackInstaller(packs, ops).install(new_pack.getSiblingFile("Kicks_BrimvalePack.zip"));
    };
    // Starts from an empty packs folder, with or without the old pack installed, and a fresh Kicks
    // copy of the new zip.
    const auto reset = [&](bool over_installed_pack) {
        packs.deleteRecursively(false);
        packs.createDirectory();
        if (over_installed_pack)
            install_old_pack();
        new_pack.copyFileTo(new_pack.getSiblingFile("Kicks_BrimvalePack.zip"));
    };
    // Reference trees from uninterrupted runs: the old pack, the new one over it, and the new one
    // on an empty packs folder.
    reset(true);
    const auto old_tree = test::snapshot(kicks);
    ASSERT_EQ(install_new(PackFolderOps::real()), "");
    const auto new_tree = test::snapshot(kicks);
    reset(false);
    ASSERT_EQ(install_new(PackFolderOps::real()), "");
    const auto fresh_tree = test::snapshot(kicks);

    for (const auto& kind :
         { InstallKind { "reinstall", true, true }, InstallKind { "reinstall by renames", true, false },
           InstallKind { "first install", false, true } })
    {
        reset(kind.over_installed_pack);
        InterruptingOps counting(InterruptingOps::Mode::count, 0, kind.can_exchange);
        ASSERT_EQ(install_new(counting), "") << kind.what;
        const auto whole_new = kind.over_installed_pack ? new_tree : fresh_tree;
        // A first install has no old pack, so its old tree is the empty snapshot of a missing
        // folder.
        const auto whole_old = kind.over_installed_pack ? old_tree : decltype(old_tree) {};

        for (const auto mode : { InterruptingOps::Mode::fail, InterruptingOps::Mode::stop })
            for (int at = 0; at < counting.calls; ++at)
            {
                SCOPED_TRACE(juce::String(kind.what) +
                             (mode == InterruptingOps::Mode::fail ? ", failing" : ", stopped") + " at step " +
                             juce::String(at));
                reset(kind.over_installed_pack);
                InterruptingOps interrupting(mode, at, kind.can_exchange);
                const auto error = install_new(interrupting);

                const auto at_place = test::snapshot(kicks);
                const auto aside = test::snapshot(packs.getChildFile(".replaced-Kicks"));
                // The installer sees a failure, so its result decides the tree: success leaves the
                // new pack, an error the old one. A stop may leave new, old, or, where the swap
                // goes by renames, no Kicks and the old pack aside under .replaced-Kicks.
                if (mode == InterruptingOps::Mode::fail)
                    EXPECT_EQ(at_place, error.isEmpty() ? whole_new : whole_old);
                else
                    EXPECT_TRUE(at_place == whole_new || at_place == whole_old ||
                                (! kicks.exists() && aside == whole_old));

                // Taken before the listing settles them, so their number can be matched against
                // the log lines.
                const auto leftovers = hidden_names(packs);
                const test::LogWatch log;
                const auto listed = list_installed_packs(packs);
                // Settling must leave a whole pack at Kicks; after a stop with the old pack aside,
                // that means the old pack is back in place.
                EXPECT_TRUE(test::snapshot(kicks) == whole_new || test::snapshot(kicks) == whole_old);
                ASSERT_EQ(listed.size(), kicks.isDirectory() ? 1 : 0);
                EXPECT_TRUE(listed.isEmpty() || listed[0].name == "Kicks");
                EXPECT_TRUE(hidden_names(packs).isEmpty()) << leftovers.joinIntoString(", ");
                // As many interrupted-install lines as there were leftovers.
                EXPECT_EQ(log.lines_containing("an interrupted install"), leftovers.size());

                // The folder is usable again: a real install succeeds and leaves no hidden item.
                EXPECT_EQ(install_new(PackFolderOps::real()), "");
                EXPECT_EQ(test::snapshot(kicks), whole_new);
                EXPECT_TRUE(hidden_names(packs).isEmpty());
            }
    }
}

TEST_F(PackInstall, ARemovalThatFailsIsLoggedAndTheNextListingRemovesTheCopy)
{
    install_old_pack();
    const auto zip = write_pack(test::make_zip({ { "Patches/Old.Brimvale", "new" } }));
    InterruptingOps counting(InterruptingOps::Mode::count, 0, true);
    // The counting run fixes how many steps a reinstall takes, so the failure can target the last
    // one.
    ASSERT_EQ(PackInstaller(packs, counting).install(zip), "");

    // The last step removes the installed pack's copy.
    const test::LogWatch log;
    InterruptingOps failing(InterruptingOps::Mode::fail, counting.calls - 1, true);
    // A failed removal of the copy does not fail the install; the new content is in place.
    EXPECT_EQ(PackInstaller(packs, failing).install(zip), "");
    EXPECT_EQ(installed("Patches/Old.Brimvale"), "new");
    const auto leftovers = hidden_names(packs);
    ASSERT_EQ(leftovers.size(), 1);
    EXPECT_EQ(log.lines_containing("ERROR: Install Pack: could not remove " +
                                   packs.getChildFile(leftovers[0]).getFullPathName()),
              1);

    // The next listing removes the leftover copy and logs that it did.
    list_installed_packs(packs);
    EXPECT_TRUE(hidden_names(packs).isEmpty());
    EXPECT_EQ(log.lines_containing("Install Pack: removed " + packs.getChildFile(leftovers[0]).getFullPathName()), 1);
}

// Root may remove anything, read-only folders or not: a test run as root acts as a plain user on
// this thread (the file system's user is set per thread), owning the tree as the user would.
class PlainUserOnThisThread
{
public:
    explicit PlainUserOnThisThread(const juce::File& tree)
    {
        // Only a run as root switches users; otherwise the thread keeps its own.
        if (geteuid() != 0)
            return;
        const auto top = std::filesystem::u8path(tree.getFullPathName().toStdString());
        // Each item, links included and not followed, is handed to the plain user, so that user
        // owns the tree as if it had made it.
        lchown(top.c_str(), plain_user, plain_user);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(top))
            lchown(entry.path().c_str(), plain_user, plain_user);
        setfsgid(plain_user);
        setfsuid(plain_user);
        switched = true;
    }
    ~PlainUserOnThisThread()
    {
        if (! switched)
            return;
        setfsuid(0);
        setfsgid(0);
    }

private:
    static constexpr unsigned plain_user = 65534; // nobody
    bool switched = false;

    JUCE_DECLARE_NON_COPYABLE(PlainUserOnThisThread)
};

TEST_F(PackInstall, ALeftoverWithReadOnlyFoldersIsMadeWritableAndRemoved)
{
    const auto leftover = packs.getChildFile(".installing-0123");
    ASSERT_TRUE(leftover.getChildFile("Samples/Body/A - Body.wav").create().wasOk());
    // Read and search but no write on both sub-folders and the leftover itself, so nothing in it
    // can be removed until the folders are made writable again.
    for (const auto* folder : { "Samples/Body", "Samples", "" })
        ASSERT_EQ(chmod(leftover.getChildFile(folder).getFullPathName().toRawUTF8(), 0500), 0);

    // The log is out of the plain user's reach: the lines are checked elsewhere.
    const PlainUserOnThisThread plain_user(root);
    // The listing must make the folders writable to remove the leftover.
    EXPECT_TRUE(list_installed_packs(packs).isEmpty());
    EXPECT_FALSE(leftover.exists());
}

// An install in another process holds the packs folder: nothing of it is taken for a leftover,
// and no second install changes the folder meanwhile.
TEST_F(PackInstall, WhileAnotherInstallHoldsThePacksFolderItsFoldersStayAndNoneIsListed)
{
    install_old_pack();
    // Named like an unpacking folder, it stands for the other process's work in progress.
    const auto running = packs.getChildFile(".installing-0123");
    ASSERT_TRUE(running.getChildFile("Patches/A.Brimvale").create().wasOk());
    const auto zip = write_pack(test::make_zip({ { "Patches/Old.Brimvale", "new" } }));
    {
        // Both locks, in the order an install takes them.
        const PacksInstallLock installing(packs);
        ASSERT_FALSE(installing.is_busy());
        const PacksFolderLock held(packs);
        ASSERT_FALSE(held.is_busy());
        // With the install lock held, the listing leaves the unpacking folder alone and lists only
        // Kicks.
        const auto listed = list_installed_packs(packs);
        ASSERT_EQ(listed.size(), 1);
        EXPECT_EQ(listed[0].name, "Kicks");
        EXPECT_TRUE(running.isDirectory());
        EXPECT_EQ(install(zip), "The pack '" + zip.getFullPathName() +
                                    "' could not be installed: another install is changing the packs folder.");
        EXPECT_EQ(installed("Patches/Old.Brimvale"), "old");
    }
    // Once both locks are gone the folder counts as a leftover: the install settles it and goes
    // through.
    EXPECT_EQ(install(zip), "");
    EXPECT_FALSE(running.exists());
    EXPECT_EQ(installed("Patches/Old.Brimvale"), "new");
}

juce::String another_install(const juce::File& zip)
{
    return "The pack '" + zip.getFullPathName() +
           "' could not be installed: another install is changing the packs folder.";
}

juce::String folder_busy(const juce::File& zip)
{
    return "The pack '" + zip.getFullPathName() +
           "' could not be installed: the packs folder is busy; try again later.";
}

constexpr const char* waiting_line = "Install Pack: waiting for the packs folder, which a listing of the packs holds";

// Whether the log gets a line containing part within a minute, ample for a sanitizer build on a
// loaded machine.
bool log_gets_line(const test::LogWatch& log, const juce::String& part)
{
    // 6000 tries of 10 ms make the minute.
    for (int tries = 0; tries < 6000 && log.lines_containing(part) == 0; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return log.lines_containing(part) > 0;
}

// A listing in another process settles a large leftover, holding the packs folder the while (the
// test holds its lock as the listing does): an install started then waits for it and goes
// through, an install started meanwhile is refused for the first one, and a further listing
// neither waits nor settles.
TEST_F(PackInstall, AnInstallStartedWhileAListingSettlesWaitsForItAndASecondOneIsRefused)
{
    install_old_pack();
    // A leftover the listing would settle; holding PacksFolderLock stands in for a listing busy
    // doing so.
    const auto leftover = packs.getChildFile(".installing-0123");
    ASSERT_TRUE(leftover.getChildFile("Patches/A.Brimvale").create().wasOk());
    const auto zip = write_pack(test::make_zip({ { "Patches/Old.Brimvale", "new" } }));
    const auto second_zip = write_pack(test::make_zip({ { "Patches/B.Brimvale", "b" } }), "Other_BrimvalePack.zip");
    const test::LogWatch log;
    std::future<juce::String> first;
    {
        const PacksFolderLock listing(packs);
        ASSERT_FALSE(listing.is_busy());
        // Runs on its own thread, so this thread keeps the folder lock while the install waits for
        // it.
        first = std::async(std::launch::async, [&] { return install(zip); });
        // Logged while it holds the install lock, before it waits: from here on it runs.
        ASSERT_TRUE(log_gets_line(log, waiting_line));

        // The second install finds the install lock taken by the first and is refused at once
        // rather than waiting.
        EXPECT_EQ(install(second_zip), another_install(second_zip));
        // A listing here neither waits for the locks nor removes the leftover, which stays a
        // folder.
        const auto listed = list_installed_packs(packs);
        ASSERT_EQ(listed.size(), 1);
        EXPECT_EQ(listed[0].name, "Kicks");
        EXPECT_TRUE(leftover.isDirectory());
        // The first install is still waiting for the folder lock.
        EXPECT_EQ(first.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
        EXPECT_EQ(installed("Patches/Old.Brimvale"), "old");
    }
    // Leaving the block releases the lock: the first install completes and settles the leftover,
    // and then the second pack can install.
    EXPECT_EQ(first.get(), "");
    EXPECT_EQ(installed("Patches/Old.Brimvale"), "new");
    EXPECT_FALSE(leftover.exists());
    EXPECT_EQ(install(second_zip), "");
}

// A folder held past the bound by something that is no install (the bound made short): the
// install is refused as such, logged, changes nothing, and gives its lock up.
TEST_F(PackInstall, AnInstallGivesUpWaitingForTheFolderWhenItsBoundPasses)
{
    install_old_pack();
    const auto zip = write_pack(test::make_zip({ { "Patches/Old.Brimvale", "new" } }));
    {
        const PacksFolderLock held(packs);
        const auto before = test::snapshot(root);
        const test::LogWatch log;

        // A 50 ms bound instead of the default, so the test waits only briefly on the held folder.
        EXPECT_EQ(PackInstaller(packs, PackFolderOps::real(), std::chrono::milliseconds(50)).install(zip),
                  folder_busy(zip));
        EXPECT_EQ(log.lines_containing(waiting_line), 1);
        EXPECT_EQ(log.count("ERROR: " + folder_busy(zip) + error_line_suffix()), 1);
        EXPECT_EQ(test::snapshot(root), before);
        // A fresh install lock finds the folder free, so the refused install released its own
        // lock.
        EXPECT_FALSE(PacksInstallLock(packs).is_busy());
    }
    EXPECT_EQ(install(zip), "");
    EXPECT_EQ(installed("Patches/Old.Brimvale"), "new");
}

} // namespace pack_installer_tests_cpp
} // namespace vlmr
