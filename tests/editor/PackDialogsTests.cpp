/*
 * Tests PackDialogs, which creates and installs patch packs through file choosers. The fixture
 * makes a temp root holding a "Kicks" folder with two minimal patch files, a Desktop folder and a
 * PACKS folder. It builds PackDialogs with a creator, an installer, report callbacks that prefix
 * "error: " or "info: ", and an AnsweringChooser that holds each request until the test answers
 * it. Creation finishes later, so tests pump messages until the next chooser request or a report
 * appears.
 */
#include "support/PackTestSupport.h"

#include "content/TreeFile.h"
#include "editor/PackDialogs.h"
#include "identifiers/StateIds.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace vlmr
{
namespace pack_dialogs_tests_cpp
{

// Answers the dialogs' choosers in the user's place, when the test says so.
struct AnsweringChooser final : FileChooserSeam
{
    // Every request is kept for inspection, and each new one replaces the pending answer.
    void choose(const FileChooserRequest& request, Answer answer) override
    {
        requests.push_back(request);
        pending = std::move(answer);
    }

    // An empty file cancels.
    void answer(const juce::File& chosen)
    {
        // The answer is moved out and cleared before it is called, because it may open the next
        // chooser and set pending again; clearing afterwards would wipe that.
        ASSERT_TRUE(pending != nullptr);
        auto answer_now = std::move(pending);
        pending = nullptr;
        answer_now(chosen == juce::File() ? juce::Array<juce::File>() : juce::Array<juce::File> { chosen });
    }

    std::vector<FileChooserRequest> requests;
    Answer pending;
};

class PackDialogsFixture : public testing::Test
{
protected:
    PackDialogsFixture()
    {
        editor.setSize(1120, 800);
        desktop.createDirectory();
        folder.createDirectory();
        for (const auto* name : { "Kick A", "Kick B" })
        {
            // Each patch is a tree with an empty PARTS child; save_tree_to_file returns an empty
            // string on success.
            juce::ValueTree patch(juce::Identifier("Brimvale_Plugin"));
            patch.appendChild(juce::ValueTree(StateIds::PARTS), nullptr);
            EXPECT_EQ(save_tree_to_file(patch, folder.getChildFile(name + juce::String(".Brimvale"))), "");
        }
        // The creator writes into "Rendered Kicks" under the root, which is where made_zip is
        // expected.
        dialogs = std::make_unique<PackDialogs>(
            editor, PackCreator(root.getChildFile("Rendered Kicks"), packs), PackInstaller(packs), desktop,
            PackDialogs::Report { [this](const juce::String& text) { reports.add("error: " + text); },
                                  [this](const juce::String& text) { reports.add("info: " + text); } },
            *chooser);
    }
    ~PackDialogsFixture() override
    {
        // The dialogs are reset before the temp tree is deleted; deleteRecursively(false) does not
        // follow symbolic links.
        dialogs.reset();
        root.deleteRecursively(false);
    }

    // Chooses the folder and waits for the question where to store the pack.
    void create_pack()
    {
        // The wait below looks for two more requests, the folder chooser and the store chooser. A
        // report also ends it, and the next assertion then prints that report.
        const auto asked = chooser->requests.size();
        dialogs->create_pack_dialog();
        chooser->answer(folder);
        ASSERT_TRUE(test::pump_until([&] { return chooser->requests.size() == asked + 2 || ! reports.isEmpty(); }));
        ASSERT_TRUE(reports.isEmpty()) << reports.joinIntoString("\n");
    }

    const juce::File root { juce::File::createTempFile("pack-dialogs") };
    const juce::File folder { root.getChildFile("Kicks") };
    const juce::File desktop { root.getChildFile("Desktop") };
    const juce::File packs { root.getChildFile("data/PACKS") };
    // The pack is named after the chosen folder, with the suffix "_BrimvalePack.zip".
    const juce::File made_zip { root.getChildFile("Rendered Kicks/Kicks_BrimvalePack.zip") };
    juce::Component editor;
    juce::StringArray reports;
    std::unique_ptr<AnsweringChooser> chooser = std::make_unique<AnsweringChooser>();
    std::unique_ptr<PackDialogs> dialogs;
};

TEST_F(PackDialogsFixture, CreatesThePackBehindThePanelAndStoresItWhereTheUserSays)
{
    dialogs->create_pack_dialog();
    ASSERT_EQ(chooser->requests.size(), 1u);
    EXPECT_EQ(chooser->requests[0].title, "Select a directory containing the presets.");
    EXPECT_EQ(chooser->requests[0].mode, FileChooserRequest::Mode::open_folder);

    chooser->answer(folder);
    EXPECT_TRUE(dialogs->is_creating());
    // While the pack is made, the progress panel is the editor's only child; it is gone once the
    // store chooser opens.
    EXPECT_EQ(editor.getNumChildComponents(), 1) << "the progress panel lies over the editor";
    ASSERT_TRUE(test::pump_until([&] { return chooser->requests.size() == 2; }));
    EXPECT_FALSE(dialogs->is_creating());
    EXPECT_EQ(editor.getNumChildComponents(), 0);
    EXPECT_EQ(chooser->requests[1].title, "Select a location to store the pack.");
    // The store chooser starts at the pack's own name on the desktop.
    EXPECT_EQ(chooser->requests[1].start, desktop.getChildFile("Kicks_BrimvalePack.zip"));
    EXPECT_EQ(chooser->requests[1].mode, FileChooserRequest::Mode::save_file);

    const auto target = desktop.getChildFile("Mine.zip");
    // The target already holds other content, which must be replaced by the pack's bytes.
    target.replaceWithText("an older file");
    chooser->answer(target);
    EXPECT_EQ(reports, juce::StringArray("info: Successfully created pack Kicks_BrimvalePack.zip"));
    EXPECT_TRUE(target.hasIdenticalContentTo(made_zip));
    EXPECT_TRUE(made_zip.existsAsFile()) << "the made pack stays where it was made";
}

TEST_F(PackDialogsFixture, StoringOntoItselfCountsAsDoneAndAFailedCopyIsReported)
{
    ASSERT_NO_FATAL_FAILURE(create_pack());
    // Storing onto the made pack itself reports success without a copy.
    chooser->answer(made_zip);
    EXPECT_EQ(reports, juce::StringArray("info: Successfully created pack Kicks_BrimvalePack.zip"));

    reports.clear();
    ASSERT_NO_FATAL_FAILURE(create_pack());
    const auto beside_a_file = desktop.getChildFile("plain file/Mine.zip");
    // A plain file where a parent folder should be makes the copy fail, which is reported with the
    // target path.
    desktop.getChildFile("plain file").replaceWithText("not a folder");
    chooser->answer(beside_a_file);
    EXPECT_EQ(reports, juce::StringArray("error: Can't save " + beside_a_file.getFullPathName()));
}

TEST_F(PackDialogsFixture, CancellingAChooserEndsTheActionSilently)
{
    dialogs->create_pack_dialog();
    // Cancelling at each of the three choosers must leave no report and nothing on the desktop.
    chooser->answer({});
    EXPECT_FALSE(dialogs->is_creating());

    ASSERT_NO_FATAL_FAILURE(create_pack());
    chooser->answer({});

    dialogs->install_pack_dialog();
    chooser->answer({});
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(test::snapshot(desktop).size(), 0u);
}

TEST_F(PackDialogsFixture, ACreationErrorIsReported)
{
    dialogs->create_pack_dialog();
    // The desktop folder holds no patches, so creation reports an error and no store chooser is
    // opened.
    chooser->answer(desktop);
    ASSERT_TRUE(test::pump_until([&] { return ! reports.isEmpty(); }));
    EXPECT_EQ(reports, juce::StringArray("error: The directory does not contain any preset."));
    EXPECT_EQ(chooser->requests.size(), 1u);
}

TEST_F(PackDialogsFixture, InstallsTheChosenPackAndReportsEitherOutcome)
{
    ASSERT_NO_FATAL_FAILURE(create_pack());
    chooser->answer({});

    dialogs->install_pack_dialog();
    EXPECT_EQ(chooser->requests.back().title, "Select the BrimvalePack file.");
    EXPECT_EQ(chooser->requests.back().mode, FileChooserRequest::Mode::open_file);
    chooser->answer(made_zip);
    EXPECT_EQ(reports, juce::StringArray("info: Installed pack - access via main patch menu."));
    EXPECT_TRUE(packs.getChildFile("Kicks/Patches/Kick A.Brimvale").existsAsFile());

    reports.clear();
    // The zip's name lacks the pack suffix, and install_pack is called directly without a chooser.
    const auto not_a_pack = root.getChildFile("Kicks.zip");
    not_a_pack.create();
    dialogs->install_pack(not_a_pack);
    EXPECT_EQ(reports, juce::StringArray("error: The file '" + not_a_pack.getFullPathName() +
                                         "' is not a _BrimvalePack.zip file."));
}

// The host closes the editor with a chooser open or a pack being made.
TEST_F(PackDialogsFixture, NothingIsTouchedOnceTheDialogsAreGone)
{
    dialogs->create_pack_dialog();
    // The pending answer is taken out, the dialogs are destroyed, and the answer is delivered only
    // afterwards.
    auto late_answer = std::move(chooser->pending);
    dialogs.reset();
    late_answer({ folder });
    test::pump_messages(200);

    dialogs = std::make_unique<PackDialogs>(
        editor, PackCreator(root.getChildFile("Rendered Kicks"), packs), PackInstaller(packs), desktop,
        PackDialogs::Report { [this](const juce::String& text) { reports.add(text); },
                              [this](const juce::String& text) { reports.add(text); } },
        *chooser);
    // This time the dialogs are destroyed while a pack is being made. The progress panel must
    // leave the editor, and nothing may be reported later.
    dialogs->create_pack_dialog();
    chooser->answer(folder);
    dialogs.reset();
    EXPECT_EQ(editor.getNumChildComponents(), 0);
    test::pump_messages(300);
    EXPECT_TRUE(reports.isEmpty());
}

} // namespace pack_dialogs_tests_cpp
} // namespace vlmr
