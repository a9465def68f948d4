/*
 * Tests FileExistsDialog, the overlay that asks what to do when a patch file already exists. The
 * fixture builds a processor and an editor, creates "Kick.Brimvale" and "Other.Brimvale" in a
 * "User Patches" folder under the home directory, and deletes that folder afterwards. Tests call
 * show with a path and a Result callback, then press buttons by sending synthetic mouse events to
 * each button's observer. They check where the dialog is attached, its labels, and the path the
 * callback received, if any.
 */
#include "editor/FileExistsDialog.h"
#include "editor/VoskUi.h"
#include "engine/VoskProcessor.h"
#include "widgets/TextLabel.h"

#include <gtest/gtest.h>

#include <optional>

namespace vlmr
{
namespace file_exists_dialog_tests_cpp
{
// The dialog over a built editor, for a patch "Kick.Brimvale" in a folder "User Patches".
class FileExistsDialogTest : public testing::Test
{
protected:
    FileExistsDialogTest()
    {
        // juce::File::create also makes missing parent folders, so this creates the "User Patches"
        // folder too.
        EXPECT_TRUE(existing.create());
        EXPECT_TRUE(folder.getChildFile("Other.Brimvale").create());
    }

    ~FileExistsDialogTest() override { folder.deleteRecursively(); }

    juce::Component* master() { return editor.get_kit().get("ogl_master"); }
    // Shown means attached to the editor's "ogl_master" component; the null check stops a detached
    // dialog from counting as shown when that component is missing and both pointers are null.
    bool is_shown() { return dialog.getParentComponent() == master() && master() != nullptr; }
    juce::String label(const char* id) { return dialog.get_kit().get_as<TextLabel>(id)->text; }

    void press(const char* id, bool release = false) { press_on(dialog, id, release); }

    // Presses (and, with release, lets go of) a button the way the framework reports it.
    static void press_on(FileExistsDialog& shown, const char* id, bool release = false)
    {
        // An unknown id makes the ASSERT return from press_on before the null button is used.
        auto* button = shown.get_kit().get_layoutable(id);
        ASSERT_NE(button, nullptr) << id;
        auto& component = button->get_component();
        // A left-button event at (2, 2) inside the button's own component, with the current time
        // and a click count of 1.
        const juce::MouseEvent e(juce::Desktop::getInstance().getMainMouseSource(), { 2.0f, 2.0f },
                                 juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure, 0.0f,
                                 0.0f, 0.0f, 0.0f, &component, &component, juce::Time::getCurrentTime(), { 2.0f, 2.0f },
                                 juce::Time::getCurrentTime(), 1, false);
        // Down and up are sent as separate calls, so a test can check that a release alone
        // triggers nothing.
        if (release)
            button->get_observer().mouseUp(e);
        else
            button->get_observer().mouseDown(e);
    }

    FileExistsDialog::Result remember()
    {
        // The callback stores the chosen path in answered, so an empty optional means the callback
        // never ran.
        return [this](const juce::String& file) { answered = file; };
    }

    VoskProcessor processor;
    VoskUi editor { EngineSurface(processor) };
    FileExistsDialog dialog { editor };
    // The folder lies in the real home directory; the destructor removes it with everything in it.
    const juce::File folder =
        juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("User Patches");
    const juce::File existing = folder.getChildFile("Kick.Brimvale");
    std::optional<juce::String> answered;
};

TEST_F(FileExistsDialogTest, ShowsFolderAndNameOverTheWholeEditor)
{
    EXPECT_FALSE(is_shown());
    dialog.show(existing.getFullPathName(), remember());
    ASSERT_TRUE(is_shown());
    EXPECT_EQ(master()->getChildren().getLast(), &dialog);
    EXPECT_EQ(dialog.getBounds(), master()->getLocalBounds());
    // The directory label shows only the last folder, prefixed by ".../".
    EXPECT_EQ(label("dir"), ".../User Patches/");
    EXPECT_EQ(label("filename"), "Kick.Brimvale");
    // 0.59 is the value that the dialog's layout section sets.
    EXPECT_FLOAT_EQ(dialog.center_h, 0.59f);
    // The buttons were laid out inside the centred panel.
    const auto button = dialog.get_kit().get("overwrite")->getBounds();
    EXPECT_FALSE(button.isEmpty());
}

struct AnswerCase
{
    const char* button;
    const char* written; // nullptr: nothing is written
};

class FileExistsAnswers : public FileExistsDialogTest, public testing::WithParamInterface<AnswerCase>
{};

TEST_P(FileExistsAnswers, ActOnMouseDownAndClose)
{
    const auto& c = GetParam();
    dialog.show(existing.getFullPathName(), remember());
    // A release comes first and must leave the dialog open with no answer; the following press
    // closes it.
    press(c.button, true);
    EXPECT_FALSE(answered.has_value()) << "a release alone does nothing";
    EXPECT_TRUE(is_shown());
    press(c.button);
    EXPECT_FALSE(is_shown());
    if (c.written == nullptr)
        EXPECT_FALSE(answered.has_value());
    else
        EXPECT_EQ(answered.value_or("none"), folder.getChildFile(c.written).getFullPathName());
}

// "versionize" answers with the next free numbered name, here "Kick 2.Brimvale", and "cancel"
// closes without calling back.
INSTANTIATE_TEST_SUITE_P(Buttons, FileExistsAnswers,
                         testing::Values(AnswerCase { "overwrite", "Kick.Brimvale" },
                                         AnswerCase { "versionize", "Kick 2.Brimvale" },
                                         AnswerCase { "cancel", nullptr }));

TEST_F(FileExistsDialogTest, DropsRequestsForAnythingButAnExistingFile)
{
    // An empty path, a folder, a missing file and a bare relative name are each refused, and the
    // dialog stays detached.
    for (const auto& path :
         { juce::String(), folder.getFullPathName(), folder.getChildFile("missing.Brimvale").getFullPathName(),
           juce::String("Kick.Brimvale") })
    {
        dialog.show(path, remember());
        EXPECT_FALSE(is_shown()) << path;
    }
    // An existing file with a null callback is refused as well.
    dialog.show(existing.getFullPathName(), nullptr);
    EXPECT_FALSE(is_shown());
}

TEST_F(FileExistsDialogTest, ShowingAgainReplacesFileAndFunction)
{
    int first_calls = 0;
    dialog.show(existing.getFullPathName(), [&first_calls](const juce::String&) { ++first_calls; });
    // The second show replaces both the file and the callback, so the first counter must stay at
    // 0.
    dialog.show(folder.getChildFile("Other.Brimvale").getFullPathName(), remember());
    EXPECT_EQ(label("filename"), "Other.Brimvale");
    press("overwrite");
    EXPECT_EQ(first_calls, 0);
    EXPECT_EQ(answered.value_or("none"), folder.getChildFile("Other.Brimvale").getFullPathName());
}

TEST_F(FileExistsDialogTest, AnAnswerThatClosesTheEditorLeavesNoDanglingDialog)
{
    // The dialog is owned here so the callback can destroy it in the middle of handling the press.
    auto owned = std::make_unique<FileExistsDialog>(editor);
    auto* shown = owned.get();
    shown->show(existing.getFullPathName(), [&owned](const juce::String&) { owned.reset(); });
    press_on(*shown, "overwrite");
    // The dialog is null only if the callback ran inside press_on.
    EXPECT_EQ(owned, nullptr);
}
} // namespace file_exists_dialog_tests_cpp
} // namespace vlmr
