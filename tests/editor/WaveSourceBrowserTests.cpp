/*
 * Tests the wave source browser: listing sibling samples of a part's source, stepping through a
 * folder, opening files, the burger menu and a part's init and auto zoom. Each test gets a fresh
 * folder in the user's home holding three WAV files and one text file, plus an instance rig, its
 * engine surface and a browser wired to a chooser that only records requests. Menus are read and
 * driven by their shown texts through item_texts and choose. The fixture deletes the folder, the
 * factory Samples folder and the recent-folder history setting when it ends, so no test sees
 * another's files.
 */
#include "content/WavFile.h"
#include "editor/WaveSourceBrowser.h"
#include "engine/EngineSurface.h"
#include "engine/InstanceRig.h"
#include "engine/WaveState.h"
#include "foundation/DataFolders.h"
#include "identifiers/SettingsKeys.h"
#include "state/ParamRegistry.h"
#include "state/PluginParam.h"
#include "state/VlmrUndoManager.h"
#include "widgets/LookAndFeel.h"

#include <gtest/gtest.h>

namespace vlmr
{
namespace wave_source_browser_tests_cpp
{
// Answers every chooser request with a fixed file, later, as a real chooser does.
class FixedChooser : public FileChooserSeam
{
public:
    // Keeps the callback instead of calling it, so a test can check the request first and answer
    // later by calling answer itself.
    void choose(const FileChooserRequest& made, Answer given) override
    {
        request = made;
        answer = std::move(given);
    }
    FileChooserRequest request;
    Answer answer;
};

// Separators become "---" and marker text is stripped by parse_menu_markers, so a whole menu can
// be compared as one joined string.
juce::StringArray item_texts(const juce::PopupMenu& menu)
{
    juce::StringArray texts;
    juce::PopupMenu::MenuItemIterator items(menu);
    while (items.next())
        texts.add(items.getItem().isSeparator ? "---" : LookAndFeel::parse_menu_markers(items.getItem().text).shown);
    return texts;
}

// Only the first item with a matching shown text runs; when none matches, the test is marked
// failed but goes on.
void choose(const juce::PopupMenu& menu, const juce::String& text)
{
    juce::PopupMenu::MenuItemIterator items(menu);
    while (items.next())
        if (LookAndFeel::parse_menu_markers(items.getItem().text).shown == text)
        {
            items.getItem().action();
            return;
        }
    ADD_FAILURE() << "no item " << text;
}

class WaveSourceBrowserTest : public testing::Test
{
protected:
    // Leftovers from an earlier run are deleted first so they cannot join a listing; "notes.txt"
    // is not a WAV, so every listing is expected to skip it.
    WaveSourceBrowserTest()
    {
        folder.deleteRecursively();
        for (auto name : { "b.wav", "a.WAV", "c.flac.wav" })
            sample(folder.getChildFile(name));
        folder.getChildFile("notes.txt").replaceWithText("no sample");
    }
    ~WaveSourceBrowserTest() override
    {
        folder.deleteRecursively();
        common_data_dir().getChildFile("Samples").deleteRecursively();
        settings().removeValue(SettingsKeys::RECENTLY_USED_WAV_DIRS);
    }

    // Writes 64 samples of 0.5 at 48 kHz and creates the parent folder first; write_wav_file is
    // expected to return an empty string on success.
    static void sample(const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        juce::Array<float> samples;
        samples.resize(64);
        samples.fill(0.5f);
        ASSERT_TRUE(write_wav_file(samples, file, 48000.0).isEmpty());
    }

    juce::PropertiesFile& settings() { return rig.processor->get_settings(); }
    WaveState& wave(int part) { return *surface.wave_part(part); }
    juce::String source(int part) { return wave(part).get_source_path(); }
    ParamRegistry& params() { return *rig.model().param_registry; }
    VlmrUndoManager& undo() { return rig.processor->get_undo_manager(); }

    // Members start in declaration order, so the rig must come before the surface built on its
    // processor, and the surface and chooser before the browser.
    test::InstanceRig rig;
    EngineSurface surface { *rig.processor };
    FixedChooser chooser;
    WaveSourceBrowser browser { surface, chooser };
    juce::File folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("wave sources");
};

TEST_F(WaveSourceBrowserTest, SourceMenuListsTheSiblingSamplesAndLoadsOnlyAnotherOne)
{
    ASSERT_TRUE(wave(1).load_file(folder.getChildFile("b.wav").getFullPathName()));
    // Names are listed in order without their final extension, so "c.flac.wav" shows as "c.flac".
    const auto menu = browser.build_source_menu(surface.wave_part(1));
    EXPECT_EQ(item_texts(menu).joinIntoString(","), "a,b,c.flac");

    const int steps = undo().getUndoDescriptions().size();
    // Choosing the already loaded sample adds no undo step, while choosing another loads it and
    // adds exactly one.
    choose(menu, "b");
    EXPECT_EQ(undo().getUndoDescriptions().size(), steps);
    choose(menu, "c.flac");
    EXPECT_EQ(source(1), folder.getChildFile("c.flac.wav").getFullPathName());
    EXPECT_EQ(undo().getUndoDescriptions().size(), steps + 1);
}

TEST_F(WaveSourceBrowserTest, APartWithoutAnAbsoluteSourceHasNoSiblingsAndDoesNotStep)
{
    const auto before = source(2);
    // A part whose source is not an absolute path has no folder to list or walk.
    ASSERT_FALSE(juce::File::isAbsolutePath(before)) << "the INIT patch leaves the tail without a file";
    EXPECT_EQ(browser.build_source_menu(surface.wave_part(2)).getNumItems(), 0);
    browser.next_sample(wave(2));
    EXPECT_EQ(source(2), before);
}

TEST_F(WaveSourceBrowserTest, PreviousAndNextWalkTheFolderAndWrap)
{
    ASSERT_TRUE(wave(0).load_file(folder.getChildFile("a.WAV").getFullPathName()));
    // From the first file "a.WAV", previous wraps round to the last file, and next from the last
    // wraps back to the first.
    browser.previous_sample(wave(0));
    EXPECT_EQ(source(0), folder.getChildFile("c.flac.wav").getFullPathName());
    browser.next_sample(wave(0));
    EXPECT_EQ(source(0), folder.getChildFile("a.WAV").getFullPathName());
    browser.next_sample(wave(0));
    EXPECT_EQ(source(0), folder.getChildFile("b.wav").getFullPathName());
}

TEST_F(WaveSourceBrowserTest, OpenFileLoadsTheChosenSampleUnlessItIsTheCurrentOne)
{
    ASSERT_TRUE(wave(2).load_file(folder.getChildFile("a.WAV").getFullPathName()));
    browser.open_audio_file_dialog(surface.wave_part(2));
    EXPECT_EQ(chooser.request.title, "Open Audio File");
    EXPECT_EQ(chooser.request.filters, "*.wav;*.aiff;*.aif;*.flac;*.ogg;*.mp3;*.wmf");
    // The dialog starts at the part's current file.
    EXPECT_EQ(chooser.request.start, folder.getChildFile("a.WAV"));
    chooser.answer({ folder.getChildFile("b.wav") });
    EXPECT_EQ(source(2), folder.getChildFile("b.wav").getFullPathName());
}

TEST_F(WaveSourceBrowserTest, BurgerMenuMergesFactoryFoldersBeforeTheHistoryAndListsPacks)
{
    const auto factory = common_data_dir().getChildFile("Samples");
    for (auto name : { "Clicks", "Subs" })
        sample(factory.getChildFile(name).getChildFile("one.wav"));
    const auto mine = folder.getChildFile("mine");
    const auto other_clicks = folder.getChildFile("elsewhere/clicks");
    mine.createDirectory();
    other_clicks.createDirectory();
    // The history holds one folder, one that does not exist and one named like a factory folder;
    // only "MINE" is expected to appear.
    settings().setValue(SettingsKeys::RECENTLY_USED_WAV_DIRS, mine.getFullPathName() + "\n" +
                                                                  folder.getChildFile("gone").getFullPathName() + "\n" +
                                                                  other_clicks.getFullPathName() + "\n");
    const juce::Array<PackInfo> packs { { folder.getChildFile("PACKS/50% Deep").getFullPathName(), "50% Deep" } };

    // Part 1 offers "INIT BODY" and part 0 "INIT TRANSIENT"; packs come last and only when any are
    // given.
    EXPECT_EQ(item_texts(browser.build_burger_menu(1, packs)).joinIntoString(","),
              "OPEN FILE ... ,INIT BODY,---,RESET FOLDER HISTORY,---,SUBS,CLICKS,---,MINE,---,50% DEEP");
    EXPECT_EQ(item_texts(browser.build_burger_menu(0, {})).joinIntoString(","),
              "OPEN FILE ... ,INIT TRANSIENT,---,RESET FOLDER HISTORY,---,SUBS,CLICKS,---,MINE");

    choose(browser.build_burger_menu(2, {}), "CLICKS");
    EXPECT_EQ(source(2), factory.getChildFile("Clicks/one.wav").getFullPathName());
    choose(browser.build_burger_menu(2, {}), "RESET FOLDER HISTORY");
    EXPECT_EQ(settings().getValue(SettingsKeys::RECENTLY_USED_WAV_DIRS), "");
    // Once the history is reset, its section and the reset item are gone, leaving only the factory
    // folders.
    EXPECT_EQ(item_texts(browser.build_burger_menu(2, {})).joinIntoString(","),
              "OPEN FILE ... ,INIT TAIL,---,SUBS,CLICKS");
}

TEST_F(WaveSourceBrowserTest, InitResetsTheFourParametersOfItsPartInOneUndoStep)
{
    const juce::StringArray ids { "wave_2_gain", "wave_2_offset", "wave_2_phase", "wave_2_pitch", "wave_1_gain" };
    undo().begin_transaction("edit");
    for (const auto& id : ids)
        params().get_param(id)->value->set_value01_undoable(0.9f);
    // The "settle" transaction closes the edit, so the later undo reverts only the init.
    undo().begin_transaction("settle");
    // Part 1 maps to the "wave_2_" parameters and to the undo name "Init Body"; "wave_1_gain"
    // belongs to another part and must keep 0.9.
    browser.init_wave_part(1);
    undo().begin_transaction("after");

    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(params().get_param(ids[i])->value->get_value01(),
                        params().get_param(ids[i])->value->get_default_value01())
            << ids[i];
    EXPECT_FLOAT_EQ(params().get_param("wave_1_gain")->value->get_value01(), 0.9f);
    EXPECT_EQ(undo().getUndoDescription(), "Init Body");
    undo().undo();
    for (const auto& id : ids)
        EXPECT_FLOAT_EQ(params().get_param(id)->value->get_value01(), 0.9f) << id;
}

TEST_F(WaveSourceBrowserTest, AutoZoomShowsTheKickUpToItsLastAudibleSampleAndOneThousandMore)
{
    const auto kick = surface.latest_kick();
    ASSERT_NE(kick, nullptr);
    int audible = kick->samples->size();
    // Finds the count up to the last sample whose magnitude is above 1e-20.
    while (audible > 0 && std::abs((*kick->samples)[audible - 1]) <= 1e-20f)
        --audible;
    ASSERT_GT(audible, 0);
    browser.set_wave_zoom();
    const auto zoom = params().get_param("wd_zoom");
    const auto& range = zoom->value->get_range();
    // The zoom value runs against the length, clamped to the range: a kick audible for 47000
    // samples at 48 kHz spans 48000 samples with the extra 1000, which is 1 s, so the value is
    // start + end - 1.
    const auto expected = juce::jlimit(
        range.start, range.end, range.start + range.end - static_cast<float>((audible + 1000.0) / kick->sample_rate));
    EXPECT_NEAR(zoom->value->get_value(), expected, 1e-4f);
    EXPECT_EQ(undo().getCurrentTransactionName(), "Auto Zoom");
}

} // namespace wave_source_browser_tests_cpp
} // namespace vlmr
