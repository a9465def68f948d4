/*
 * Exercises PatchDialogs, which opens load and save-as choosers through a HeldChooser and raises
 * an overwrite question through a callback before writing over an existing patch. The fixture
 * installs the factory patches, points the EngineSurface's browse folder at a scratch folder under
 * the home directory, and captures each overwrite question in an optional HeldPrompt instead of
 * showing it. Tests answer the pending chooser with answer_with, then inspect the patch name, the
 * log, the error and info lines, and the browse folder. Declaration order matters: processor is
 * built before surface, and dialogs last, because its initialiser is given surface, processor and
 * chooser.
 */
#include "HeldChooser.h"

#include "editor/PatchDialogs.h"
#include "engine/EngineSurface.h"
#include "engine/VoskModel.h"
#include "engine/VoskProcessor.h"
#include "foundation/DataFolders.h"
#include "foundation/UserMessage.h"
#include "state/TheState.h"
#include "support/FactoryPatches.h"
#include "support/LogLines.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace vlmr
{
namespace patch_dialogs_tests_cpp
{
// An overwrite question the dialogs raised, held for the test: the file it names and the
// continuation that performs the save that was held back, to whatever file is passed to it.
struct HeldPrompt
{
    juce::File asked_about;
    std::function<void(const juce::File&)> write;
};

class PatchDialogsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, so no test runs without the factory
        // patches.
        ASSERT_TRUE(test::install_factory_patches());
        folder.createDirectory();
        // Every test starts browsing here, so checks of chooser.request.start and patch_browse_dir
        // compare against this folder.
        surface.set_patch_browse_dir(folder);
    }
    void TearDown() override
    {
        folder.deleteRecursively();
        // One-click saves write into the user patch folder rather than the scratch folder, so that
        // folder is emptied too.
        user_patches_dir().deleteRecursively();
    }

    TheState& state() { return *processor.get_model()->the_state; }
    juce::String error_line() const { return processor.get_user_message()->get_impl()->get_error_text(); }
    juce::String info_line() const { return processor.get_user_message()->get_impl()->get_info_text(); }

    // Writes the current state as "<name>.Brimvale" in the scratch folder, with the patch name set
    // only while saving. The previous name is put back so the test sees no name change, and the
    // written file is returned.
    juce::File saved_patch(const juce::String& name)
    {
        const auto previous = state().get_patch_name();
        state().set_patch_name(name, false);
        const auto file = folder.getChildFile(name + ".Brimvale");
        EXPECT_TRUE(state().save_plugin_state_to_file(file));
        state().set_patch_name(previous, false);
        return file;
    }

    test::LogWatch log;
    VoskProcessor processor;
    EngineSurface surface { processor };
    juce::File folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("patch dialogs");
    HeldChooser chooser;
    std::optional<HeldPrompt> prompt;
    // The overwrite callback only stores the question, so the test decides when, or whether, the
    // held write runs.
    std::unique_ptr<PatchDialogs> dialogs = std::make_unique<PatchDialogs>(
        surface, processor, chooser, [this](const juce::File& existing, std::function<void(const juce::File&)> write) {
            prompt = HeldPrompt { existing, std::move(write) };
        });
};

TEST_F(PatchDialogsTest, LoadDialogImportsTheChosenPatchAndStartsNextTimeInItsFolder)
{
    const auto other = folder.getChildFile("deeper");
    other.createDirectory();
    // Saved into the scratch folder and then moved into "deeper", so the chosen file lies outside
    // the folder browsing started from.
    const auto file = saved_patch("Deep Kick").getSiblingFile("deeper").getChildFile("Deep Kick.Brimvale");
    ASSERT_TRUE(folder.getChildFile("Deep Kick.Brimvale").moveFileTo(file));

    dialogs->load_patch_dialog();
    EXPECT_EQ(chooser.request.title, "Load Preset");
    EXPECT_EQ(chooser.request.start, folder);
    EXPECT_EQ(chooser.request.filters, "*.Brimvale");
    EXPECT_EQ(chooser.request.mode, FileChooserRequest::Mode::open_file);
    chooser.answer_with({ file });

    EXPECT_EQ(state().get_patch_name(), "Deep Kick");
    EXPECT_TRUE(log.text().contains("Preset Deep Kick has been imported from " + file.getFullPathName()));
    // After a load, the next chooser starts in the chosen file's folder.
    EXPECT_EQ(surface.patch_browse_dir(), other);
    EXPECT_TRUE(error_line().isEmpty());
}

TEST_F(PatchDialogsTest, FailedLoadReportsTheFileKeepsTheStateAndStillFollowsItsFolder)
{
    const auto broken = folder.getChildFile("sub").getChildFile("broken.Brimvale");
    broken.create();
    broken.replaceWithText("not a patch");
    const auto name_before = state().get_patch_name();

    dialogs->load_patch_dialog();
    chooser.answer_with({ broken });

    // Unreadable content produces the same "Can't access file" text on the error line and in the
    // log.
    const auto text = "Can't access file " + broken.getFullPathName();
    EXPECT_EQ(error_line(), text);
    EXPECT_TRUE(log.text().contains(text));
    EXPECT_EQ(state().get_patch_name(), name_before);
    // Even a failed load moves the browse folder to the chosen file's folder.
    EXPECT_EQ(surface.patch_browse_dir(), broken.getParentDirectory());
}

TEST_F(PatchDialogsTest, CancelledChoosersChangeNothing)
{
    const auto name_before = state().get_patch_name();
    dialogs->load_patch_dialog();
    // An empty answer is how a cancelled chooser is reported.
    chooser.answer_with({});
    dialogs->save_patch_as_dialog();
    chooser.answer_with({});

    EXPECT_EQ(state().get_patch_name(), name_before);
    EXPECT_EQ(surface.patch_browse_dir(), folder);
    EXPECT_TRUE(error_line().isEmpty());
    EXPECT_TRUE(info_line().isEmpty());
    // Nothing was written: the scratch folder is still empty.
    EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 0);
}

TEST_F(PatchDialogsTest, AVanishedBrowseFolderGivesWayToTheDocumentsFolder)
{
    const auto documents = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
    ASSERT_TRUE(documents.createDirectory());
    // Deleting the browse folder forces the fallback to the documents folder.
    folder.deleteRecursively();

    dialogs->load_patch_dialog();
    // The fallback is both offered as the chooser's start and stored as the new browse folder.
    EXPECT_EQ(chooser.request.start, documents);
    EXPECT_EQ(surface.patch_browse_dir(), documents);
    documents.deleteRecursively();
}

TEST_F(PatchDialogsTest, SaveAsProposesTheFirstFreeNumberedNameAndAddsTheExtension)
{
    state().set_patch_name("PRESET", false);
    dialogs->save_patch_as_dialog();
    EXPECT_EQ(chooser.request.title, "Save Patch PRESET");
    EXPECT_EQ(chooser.request.start, folder.getChildFile("PRESET.Brimvale"));
    EXPECT_EQ(chooser.request.mode, FileChooserRequest::Mode::save_file);
    EXPECT_TRUE(chooser.request.warn_about_overwriting);

    // Worked sequence: with no PRESET file the proposal is PRESET.Brimvale. Once that file exists
    // it becomes PRESET(2), and once that exists too it becomes PRESET(3), the first free number.
    saved_patch("PRESET");
    dialogs->save_patch_as_dialog();
    EXPECT_EQ(chooser.request.start, folder.getChildFile("PRESET(2).Brimvale"));
    saved_patch("PRESET(2)");
    dialogs->save_patch_as_dialog();
    EXPECT_EQ(chooser.request.start, folder.getChildFile("PRESET(3).Brimvale"));

    // Linux choosers hand back the name as typed.
    chooser.answer_with({ folder.getChildFile("Punchy") });
    // The extension is appended to the typed name "Punchy".
    const auto written = folder.getChildFile("Punchy.Brimvale");
    EXPECT_TRUE(written.existsAsFile());
    EXPECT_EQ(info_line(), "Current state has been exported as file '" + written.getFullPathName() + "'");
    // No file had that name, so the write happens without a prompt.
    EXPECT_FALSE(prompt.has_value());
}

TEST_F(PatchDialogsTest, SaveAsToATypedNameWhosePatchExistsAsksBeforeWriting)
{
    const auto existing = folder.getChildFile("Punchy.Brimvale");
    existing.replaceWithText("kept until the user chose");

    dialogs->save_patch_as_dialog();
    chooser.answer_with({ folder.getChildFile("Punchy") });
    // The typed "Punchy" maps to Punchy.Brimvale, which already exists, so the write is held
    // behind the prompt and the old text is untouched.
    ASSERT_TRUE(prompt.has_value());
    EXPECT_EQ(prompt->asked_about, existing);
    EXPECT_EQ(existing.loadFileAsString(), "kept until the user chose");

    // Running the held write replaces the file's content.
    prompt->write(existing);
    EXPECT_NE(existing.loadFileAsString(), "kept until the user chose");
}

// A patch name, and the file name expected for it under the user patch folder.
struct UserFileCase
{
    const char* patch_name;
    const char* file_name;
};

class UserPatchFile : public testing::TestWithParam<UserFileCase>
{};

// Worked cases: "Kick 1.5" loses ".5" as if it were an extension and becomes "Kick 1.Brimvale".
// Both ".." and "" fall back to PRESET, so neither names a path outside the user folder.
TEST_P(UserPatchFile, StaysInTheUserFolderAndTreatsTheLastDotAsExtension)
{
    EXPECT_EQ(PatchDialogs::user_patch_file(GetParam().patch_name),
              user_patches_dir().getChildFile(GetParam().file_name));
}

INSTANTIATE_TEST_SUITE_P(Names, UserPatchFile,
                         testing::Values(UserFileCase { "Kick 1.5", "Kick 1.Brimvale" },
                                         UserFileCase { "Deep", "Deep.Brimvale" },
                                         UserFileCase { "..", "PRESET.Brimvale" },
                                         UserFileCase { "", "PRESET.Brimvale" }));

TEST_F(PatchDialogsTest, OneClickSaveWritesNothingBeforeTheUserChoseForAnExistingFile)
{
    // First save: no file exists yet, so it is written at once with no prompt, under the name with
    // ".5" dropped as in user_patch_file.
    state().set_patch_name("Kick 1.5", false);
    dialogs->save_patch();
    const auto file = user_patches_dir().getChildFile("Kick 1.Brimvale");
    ASSERT_TRUE(file.existsAsFile());
    EXPECT_FALSE(prompt.has_value());

    file.replaceWithText("kept until the user chose");
    state().set_patch_name("Kick 1.5", false);
    // The same name again, now with a file in place, so this save waits on the prompt.
    dialogs->save_patch();
    ASSERT_TRUE(prompt.has_value());
    EXPECT_EQ(prompt->asked_about, file);
    EXPECT_EQ(file.loadFileAsString(), "kept until the user chose");

    const auto version = user_patches_dir().getChildFile("Kick 2.Brimvale");
    // The held write goes to whatever file it is handed, here a different name from the one asked
    // about.
    prompt->write(version);
    EXPECT_TRUE(version.existsAsFile());
    // A one-click save leaves the browse folder where it was.
    EXPECT_EQ(surface.patch_browse_dir(), folder);
}

TEST_F(PatchDialogsTest, AnswersArrivingAfterTheDialogsAreGoneAreDropped)
{
    dialogs->save_patch_as_dialog();
    // The dialogs are destroyed while a chooser is still pending, so its late answer must write
    // nothing.
    dialogs.reset();
    chooser.answer_with({ folder.getChildFile("Late") });
    EXPECT_FALSE(folder.getChildFile("Late.Brimvale").exists());
}

TEST(FileChooserFilters, AddLowerAndUpperCaseSpellings)
{
    // Each pattern gets its lower- and upper-case spellings, with duplicates dropped: "*.Brimvale"
    // keeps itself and adds both. "*.wav" is already lower case, so only "*.WAV" is added. The
    // space after ";" is trimmed.
    EXPECT_EQ(case_tolerant_filters("*.Brimvale"), "*.Brimvale;*.brimvale;*.BRIMVALE");
    EXPECT_EQ(case_tolerant_filters("*.wav; *.aif"), "*.wav;*.WAV;*.aif;*.AIF");
}

} // namespace patch_dialogs_tests_cpp
} // namespace vlmr
