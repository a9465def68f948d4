/*
 * Tests that load the plug-in through the fixture's host, open its editor in a top-level window
 * and check what a DAW user would see. Each test loads an instance, opens an EditorWindow and
 * pumps the message loop so the editor can lay out and paint. It then compares screen grabs over
 * fixed areas, clicks on the X screen and reads the host's parameters, or searches the log written
 * since the test began. Settings that must hold when an instance opens are written to the
 * plug-in's settings file before loading. The last two tests skip unless an environment variable
 * asks for them.
 */
#include "host/EditorHostSupport.h"
#include "host/ScreenClick.h"
#include "host/ScreenWindows.h"
#include "support/MessagePump.h"
#include "support/ProcessCpu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

namespace vlmr::test
{
namespace editor_host_tests_cpp
{
juce::File plugin_settings_file()
{
    return config_home().getChildFile("Velmora/Brimvale/Brimvale.settings");
}

// Writes one settings value the way a user edits the file by hand; the plug-in reads it when an
// instance (or its editor) opens.
void write_setting(const juce::String& key, const juce::String& value)
{
    juce::PropertiesFile::Options options;
    // Key case is ignored so the key is found however the file spells it.
    options.ignoreCaseOfKeyNames = true;
    // With no delay, saveIfNeeded below writes the file at once instead of leaving the change to a
    // later save.
    options.millisecondsBeforeSaving = 0;
    juce::PropertiesFile settings(plugin_settings_file(), options);
    settings.setValue(key, value);
    // A fatal assertion here returns only from this helper, and the calling test goes on.
    ASSERT_TRUE(settings.saveIfNeeded());
}

// The colour the embedded colour table gives a name (only direct 0xAARRGGBB entries).
juce::Colour table_colour(const juce::String& name)
{
    // A line such as "name = 0x..." matches when the text before "=" equals the name; the text
    // after it is trimmed, its two leading characters are dropped, and the rest is read as hex
    // into the colour.
    for (const auto& line : juce::StringArray::fromLines(juce::File(BRIMVALE_NAMED_COLOURS).loadFileAsString()))
        if (line.upToFirstOccurrenceOf("=", false, false).trim() == name)
            return juce::Colour(static_cast<juce::uint32>(
                line.fromFirstOccurrenceOf("=", false, false).trim().substring(2).getHexValue64()));
    // A name not in the table gives the default colour, which the caller then still expects to
    // find in a long run.
    return {};
}

// The longest horizontal run of exactly this colour in the lower half of the editor.
int longest_run(const juce::Image& screen, juce::Colour colour)
{
    int longest = 0;
    // Rows 400 to 799 and columns 0 to 1119 are the lower half of the 1120 x 800 editor, which
    // opens at the screen's top-left corner.
    for (int y = 400; y < 800; ++y)
    {
        int run = 0;
        for (int x = 0; x < 1120; ++x)
        {
            // Any pixel whose ARGB differs resets the run, so a row of 310 matching pixels
            // followed by one other pixel keeps 310 as its best.
            run = screen.getPixelAt(x, y).getARGB() == colour.getARGB() ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

class EditorHost : public EditorHostTest
{};

TEST_F(EditorHost, OpensAtItsFirstSizeClosesAndReopensWithoutAnErrorLine)
{
    auto instance = host.load();
    ASSERT_NE(instance, nullptr);
    ASSERT_TRUE(instance->hasEditor());
    // Each window is destroyed at the end of its round, so the second round reopens an editor on
    // the same instance.
    for (int round = 0; round < 2; ++round)
    {
        EditorWindow window(*instance);
        ASSERT_NE(window.get(), nullptr);
        EXPECT_EQ(window.get()->getWidth(), 1120) << "round " << round;
        EXPECT_EQ(window.get()->getHeight(), 800) << "round " << round;
        pump_messages(300);
        EXPECT_TRUE(window.get()->isShowing());
    }
    const auto text = log_since_start();
    // The default settings leave OpenGL off, and the plug-in logs this line when an editor opens.
    EXPECT_TRUE(text.contains("open_gl disabled in plugin settings - no try to activate opengl."));
    EXPECT_FALSE(text.contains("ERROR")) << text;
}

TEST_F(EditorHost, TwoInstancesShowTheirEditorsAtOnce)
{
    auto first = host.load();
    auto second = host.load();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    {
        EditorWindow first_window(*first);
        EditorWindow second_window(*second);
        ASSERT_NE(first_window.get(), nullptr);
        ASSERT_NE(second_window.get(), nullptr);
        pump_messages(300);
        EXPECT_EQ(first_window.get()->getBounds().getWidth(), 1120);
        EXPECT_EQ(second_window.get()->getBounds().getWidth(), 1120);
        // One block on each instance while both editors are still open.
        PluginHost::process(*first, 256);
        PluginHost::process(*second, 256);
    }
    EXPECT_FALSE(log_since_start().contains("ERROR"));
}

TEST_F(EditorHost, WithOpenGlEnabledTheEditorDrawsThroughARealContextOrFallsBack)
{
    // Written before the load, because the instance reads the setting when it opens.
    write_setting("DISABLE_OPEN_GL", "0");
    {
        auto instance = host.load();
        ASSERT_NE(instance, nullptr);
        EditorWindow window(*instance);
        ASSERT_NE(window.get(), nullptr);
        // Waits up to 10 s for either outcome: a supported card, or a context that was removed.
        const bool checked = pump_until(
            [this] {
                const auto text = log_since_start();
                return text.contains("OpenGL - detected supported card and driver:") ||
                       text.contains("OpenGL - forcibly removed context");
            },
            10000);
        EXPECT_TRUE(checked) << log_since_start();
        pump_messages(300);
    }
    // Turned off again once the window and instance are gone, so instances loaded later read
    // OpenGL as disabled.
    write_setting("DISABLE_OPEN_GL", "1");
    const auto text = log_since_start();
    EXPECT_TRUE(text.contains("OpenGL - trying to activate ... "));
    EXPECT_TRUE(text.contains("OpenGL - masterlayout has been set as renderer."));
    EXPECT_TRUE(text.contains("OpenGL - created context with supported shader language version: "));
    // The loaded bundle reports the card once per process, so only on the first round of a repeat.
    static bool card_reported = false;
    EXPECT_TRUE(card_reported || text.contains("OpenGL/GPU: Render:  "));
    card_reported = true;
    EXPECT_FALSE(text.contains("ERROR")) << text;
}

TEST_F(EditorHost, OneEditorIsBuiltPerOpeningBesidesTheHostsOwnProbe)
{
    auto instance = host.load();
    ASSERT_NE(instance, nullptr);
    // The framework's host answers hasEditor by building and dropping a whole editor.
    ASSERT_TRUE(instance->hasEditor());
    const auto before = log_since_start();
    {
        EditorWindow window(*instance);
        ASSERT_NE(window.get(), nullptr);
        pump_messages(200);
    }
    // Only the text logged while the window existed, since the earlier text is cut off by its
    // length.
    const auto opened = log_since_start().substring(before.length());
    // The first and last positions match only when the text occurs at most once; both are -1 when
    // it is absent.
    EXPECT_EQ(opened.indexOf("VoskUi ctor"), opened.lastIndexOf("VoskUi ctor"));
    EXPECT_EQ(opened.indexOf("VoskUi dtor"), opened.lastIndexOf("VoskUi dtor"));
    // Together with the line above, this requires exactly one destruction.
    EXPECT_GE(opened.indexOf("VoskUi dtor"), 0);
    EXPECT_FALSE(log_since_start().contains("ERROR")) << log_since_start();
}

TEST_F(EditorHost, ShowsEachWavePartsColourOnItsColourLine)
{
    auto instance = host.load();
    ASSERT_NE(instance, nullptr);
    EditorWindow window(*instance);
    ASSERT_NE(window.get(), nullptr);
    pump_messages(800);
    const auto screen = grab_screen();
    ASSERT_FALSE(screen.isNull());
    for (auto name : { "wave_1_clr", "wave_2_clr", "wave_3_clr" })
        EXPECT_GT(longest_run(screen, table_colour(name)), 300) << name;
}

TEST_F(EditorHost, HostChangesMoveTheirBarAndANewRenderReachesTheDisplayAndThePitch)
{
    auto instance = host.load();
    ASSERT_NE(instance, nullptr);
    EditorWindow window(*instance);
    ASSERT_NE(window.get(), nullptr);
    pump_messages(800);
    // Checked for null only later, together with the second grab.
    const auto first = grab_screen();

    // The TRANSIENT's gain: its bar moves and the kick's start changes; the TAIL's panel stays.
    auto* gain = PluginHost::parameter_named(*instance, "TrsGain");
    ASSERT_NE(gain, nullptr);
    gain->setValueNotifyingHost(0.95f);
    PluginHost::process(*instance, 256);
    pump_messages(800);
    const auto second = grab_screen();
    ASSERT_FALSE(first.isNull() || second.isNull());
    // Part 1 and the wave display must change, and part 3 must stay pixel for pixel the same.
    EXPECT_FALSE(same_pixels(first, second, Area::part_1));
    EXPECT_TRUE(same_pixels(first, second, Area::part_3));
    EXPECT_FALSE(same_pixels(first, second, Area::wave_display));

    // The TAIL's pitch moves the estimate of the kick's end.
    auto* tail_pitch = PluginHost::parameter_named(*instance, "TailPitch");
    ASSERT_NE(tail_pitch, nullptr);
    tail_pitch->setValueNotifyingHost(0.9f);
    PluginHost::process(*instance, 256);
    pump_messages(800);
    const auto third = grab_screen();
    ASSERT_FALSE(third.isNull());
    // Part 3 is compared again, this time between the second and third grabs, and must now differ.
    EXPECT_FALSE(same_pixels(second, third, Area::pitch_labels));
    EXPECT_FALSE(same_pixels(second, third, Area::part_3));
}

TEST_F(EditorHost, AClickInTheEditorReachesTheHost)
{
    auto instance = host.load();
    ASSERT_NE(instance, nullptr);
    EditorWindow window(*instance);
    ASSERT_NE(window.get(), nullptr);
    pump_messages(800);
    auto* mute = PluginHost::parameter_named(*instance, "Mute Trs");
    ASSERT_NE(mute, nullptr);
    // Mute starts off, below 0.5, so a change can only come from the click.
    ASSERT_LT(mute->getValue(), 0.5f);
    ASSERT_TRUE(click_screen(Area::part_1_mute.x, Area::part_1_mute.y));
    // The click on part 1's mute must reach the host's parameter within 5 s.
    EXPECT_TRUE(pump_until([mute] { return mute->getValue() > 0.5f; }, 5000));
}

TEST_F(EditorHost, UndoAfterALoadFromThePatchMenuBringsTheHostParametersBack)
{
    auto instance = host.load();
    ASSERT_NE(instance, nullptr);
    EditorWindow window(*instance);
    ASSERT_NE(window.get(), nullptr);
    pump_messages(800);
    // The producer's sound: a filter, a layer gain and the master gain away from the INIT patch.
    const char* names[] = { "Cutoff", "BdyGain", "OutGain" };
    std::vector<juce::AudioProcessorParameter*> parameters;
    for (const auto* name : names)
    {
        parameters.push_back(PluginHost::parameter_named(*instance, name));
        ASSERT_NE(parameters.back(), nullptr) << name;
        parameters.back()->setValueNotifyingHost(0.8f);
    }
    // Tells whether all three parameters sit within 1e-4 of the given value.
    const auto all_at = [&parameters](float value01) {
        return std::all_of(parameters.begin(), parameters.end(),
                           [value01](auto* parameter) { return std::abs(parameter->getValue() - value01) < 1e-4f; });
    };
    pump_messages(300);

    // The patch menu's INIT PATCH item, its fourth, below the first separator.
    const auto with_editor = shown_windows();
    ASSERT_TRUE(click_screen(Area::patch_burger.x, Area::patch_burger.y));
    std::optional<ScreenWindow> menu;
    ASSERT_TRUE(pump_until([&] {
        const auto now = shown_windows();
        if (now.size() > with_editor.size())
            menu = now.back();
        return menu.has_value();
    }));
    const int x = menu->x + menu->width / 2;
    const int y = menu->y + Area::init_patch_item_y;
    // The pointer rests over the item for 400 ms before the click.
    ASSERT_TRUE(move_screen_pointer(x, y));
    pump_messages(400);
    ASSERT_TRUE(click_screen(x, y));
    // The load counts as done as soon as any of the three parameters has left 0.8.
    ASSERT_TRUE(pump_until([&] { return ! all_at(0.8f); })) << "the INIT patch did not load";
    // Cutoff's loaded value, which the redo check compares against.
    const auto loaded = parameters.front()->getValue();
    pump_messages(300);

    ASSERT_TRUE(click_screen(Area::undo.x, Area::undo.y));
    EXPECT_TRUE(pump_until([&] { return all_at(0.8f); })) << "undo left the loaded values";
    pump_messages(300);
    ASSERT_TRUE(click_screen(Area::redo.x, Area::redo.y));
    // Redo is checked on the first parameter only.
    EXPECT_TRUE(pump_until([&] { return std::abs(parameters.front()->getValue() - loaded) < 1e-4f; }))
        << "redo did not load the patch again";
}

TEST_F(EditorHost, ClosingTheEditorWhileTheHostPlaysAndAutomatesIsClean)
{
    auto instance = host.load();
    ASSERT_NE(instance, nullptr);
    auto* gain = PluginHost::parameter_named(*instance, "TrsGain");
    auto* solo = PluginHost::parameter_named(*instance, "Solo Bdy");
    ASSERT_TRUE(gain != nullptr && solo != nullptr);
    {
        // A note every 20 blocks and 2 ms between blocks; at block 137 the gain is 37 / 100 =
        // 0.37, and solo is off because 137 % 50 = 37 is not below 25.
        const HostAudioThread audio(*instance, 20, 2, [gain, solo](int block) {
            gain->setValueNotifyingHost(static_cast<float>(block % 100) / 100.0f);
            solo->setValueNotifyingHost(block % 50 < 25 ? 1.0f : 0.0f);
        });
        // Three editors open and close in turn while the audio thread plays and automates.
        for (int round = 0; round < 3; ++round)
        {
            EditorWindow window(*instance);
            ASSERT_NE(window.get(), nullptr);
            pump_messages(400);
        }
        // Leaving this scope ends the audio thread after the editors are gone.
        pump_messages(300);
    }
    const auto text = log_since_start();
    EXPECT_TRUE(text.contains("VoskUi dtor"));
    EXPECT_FALSE(text.contains("ERROR")) << text;
}

// With BRIMVALE_EDITOR_IDLE_CPU set, how long the editor takes to open and what the open, idle
// editor costs over 10 s, as test properties and on the console; nothing is asserted.
TEST_F(EditorHost, MeasuresOpenTimeAndIdleCostWhenAsked)
{
    if (std::getenv("BRIMVALE_EDITOR_IDLE_CPU") == nullptr)
        GTEST_SKIP() << "BRIMVALE_EDITOR_IDLE_CPU not set";
    auto instance = host.load();
    ASSERT_NE(instance, nullptr);
    // The open time covers only the EditorWindow constructor.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    EditorWindow window(*instance);
    const auto open_ms = juce::Time::getMillisecondCounterHiRes() - start;
    ASSERT_NE(window.get(), nullptr);
    // Two seconds to settle before the 10 s measurement begins.
    pump_messages(2000);
    const auto cpu_before = process_cpu_seconds();
    const auto wall_before = juce::Time::getMillisecondCounterHiRes();
    pump_messages(10000);
    const auto cpu = process_cpu_seconds() - cpu_before;
    const auto wall = (juce::Time::getMillisecondCounterHiRes() - wall_before) / 1000.0;
    // For example, 0.5 s of CPU over 10 s of wall time gives 5 % of one core.
    const auto percent = 100.0 * cpu / wall;
    RecordProperty("open_ms", juce::String(open_ms, 1).toStdString());
    RecordProperty("idle_cpu_percent", juce::String(percent, 2).toStdString());
    std::cout << "editor open " << open_ms << " ms, idle " << percent << " % of one core over " << wall << " s\n";
}

// With BRIMVALE_EDITOR_SCREENSHOT naming a PNG file, the open editor with the INIT patch is saved
// there as the X server shows it (ImageMagick's import), for a person to look at; the test
// command makes the README's picture this way.
TEST_F(EditorHost, SavesAScreenshotOfTheOpenEditorWhenAsked)
{
    const auto* target = std::getenv("BRIMVALE_EDITOR_SCREENSHOT");
    if (target == nullptr)
        GTEST_SKIP() << "BRIMVALE_EDITOR_SCREENSHOT not set";
    auto instance = host.load();
    ASSERT_NE(instance, nullptr);
    EditorWindow window(*instance);
    ASSERT_NE(window.get(), nullptr);
    pump_messages(1500);
    // The editor's bounds on screen pick the part of the root window to save.
    const auto area = window.get()->getScreenBounds();
    // The crop geometry is width x height + x + y, for example 1120x800+0+0 for the editor at the
    // top-left corner.
    const auto crop = juce::String(area.getWidth()) + "x" + juce::String(area.getHeight()) + "+" +
                      juce::String(area.getX()) + "+" + juce::String(area.getY());
    juce::ChildProcess import;
    // The +repage option drops the crop's offset from the saved image.
    ASSERT_TRUE(import.start(juce::StringArray { "import", "-window", "root", "-crop", crop, "+repage", target }));
    // The import may take up to 20 s, and its exit code and output show why it failed.
    EXPECT_TRUE(import.waitForProcessToFinish(20000));
    EXPECT_EQ(import.getExitCode(), 0u) << import.readAllProcessOutput();
    EXPECT_TRUE(juce::File(juce::String(target)).existsAsFile());
}
} // namespace editor_host_tests_cpp
} // namespace vlmr::test
