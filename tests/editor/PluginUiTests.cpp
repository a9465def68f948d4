/*
 * Tests the PluginUi shell: first size, resize limits, popup font scaling, the stored scale
 * setting, the shared look and feel, OpenGL setup, message routing and the timer. BareShell builds
 * only the root "ogl_master" layout and applies the initial size, so each check depends on the
 * shell alone; it counts on_timer calls in ticks. ShellTest removes the four settings keys the
 * tests write and saves the settings, so no value leaks into later tests. Sizes derive from a 1120
 * x 800 base at aspect 1.4, scaled by the stored default scale.
 */
#include "editor/PluginUi.h"
#include "engine/VoskProcessor.h"
#include "foundation/Receiver.h"
#include "foundation/SettingsFile.h"
#include "foundation/UserMessage.h"
#include "identifiers/SettingsKeys.h"
#include "support/FactoryPatches.h"
#include "support/FactoryPatchesEnvironment.h"
#include "support/LogLines.h"
#include "support/MessagePump.h"
#include "uikit/OGL_Layout.h"
#include "widgets/LookAndFeel.h"

#include <gtest/gtest.h>

#include <memory>

namespace vlmr
{
namespace plugin_ui_tests_cpp
{
// The shell with only its root layout, as the product editor sets it up, without a layout build:
// the size rules depend on nothing else.
class BareShell : private EngineSurfaceHolder, public PluginUi
{
public:
    // Base classes initialise in declaration order, so EngineSurfaceHolder's engine exists before
    // PluginUi receives it.
    explicit BareShell(VoskProcessor& edited, float aspect = 1.4f)
        : EngineSurfaceHolder(EngineSurface(edited)),
          PluginUi(engine)
    {
        // Set before apply_initial_size, since the resize limits checked below carry this aspect.
        get_kit().aspect_ratio = aspect;
        // Registered under "ogl_master", the name the tests later look the layout up by.
        register_widget("ogl_master", new OGL_Layout(opengl_disabled, get_channel()), true);
        apply_initial_size();
    }
    // Nothing to sync: the shell has no widgets beyond the root layout.
    void sync_widgets() override {}
    void on_timer() override { ++ticks; }

    int ticks = 0;
};

class ShellTest : public testing::Test
{
protected:
    void TearDown() override
    {
        auto& settings = processor.get_settings();
        for (const auto& key : { SettingsKeys::DEFAULT_UI_SCALE, SettingsKeys::IGNORE_STORED_UI_SIZE,
                                 SettingsKeys::REMEMBER_UI_DIMENSIONS, SettingsKeys::DISABLE_OPEN_GL })
            settings.removeValue(key);
        settings.saveIfNeeded();
    }

    test::LogWatch log;
    VoskProcessor processor;
};

struct ScaleCase
{
    const char* stored_scale; // nullptr: the key is absent
    int width;
    int height;
};

class FirstSize : public ShellTest, public testing::WithParamInterface<ScaleCase>
{};

// Worked cases from 1120 x 800 at scale 1: 1.5 gives 1680 x 1200, and 0.1 is raised to 0.25,
// giving 280 x 200. 10 is lowered to 4, giving 4480 x 3200, and a non-number also ends at 280 x
// 200. The processor records the height either way.
TEST_P(FirstSize, FollowsTheStoredScaleClampedToAQuarterToFourfold)
{
    if (GetParam().stored_scale != nullptr)
        processor.get_settings().setValue(SettingsKeys::DEFAULT_UI_SCALE, GetParam().stored_scale);
    BareShell editor(processor);
    EXPECT_EQ(editor.getWidth(), GetParam().width);
    EXPECT_EQ(editor.getHeight(), GetParam().height);
    EXPECT_EQ(processor.get_editor_height(), GetParam().height);
    EXPECT_TRUE(editor.is_initial_size_applied());
}

INSTANTIATE_TEST_SUITE_P(Scales, FirstSize,
                         testing::Values(ScaleCase { nullptr, 1120, 800 }, ScaleCase { "1.0", 1120, 800 },
                                         ScaleCase { "1.5", 1680, 1200 }, ScaleCase { "0.1", 280, 200 },
                                         ScaleCase { "10", 4480, 3200 }, ScaleCase { "not a number", 280, 200 },
                                         ScaleCase { "0.5", 560, 400 }));

// A closed editor leaves its height in the processor, and the next editor opens at that height
// with the width from the aspect: 700 x 1.4 = 980. IGNORE_STORED_UI_SIZE brings back the 1120 x
// 800 base.
TEST_F(ShellTest, ReopenedEditorKeepsTheInstancesLastHeightUnlessTheStoredSizeIsIgnored)
{
    {
        BareShell first(processor);
        first.setSize(980, 700);
    }
    EXPECT_EQ(processor.get_editor_height(), 700);
    {
        BareShell reopened(processor);
        EXPECT_EQ(reopened.getBounds().getWidth(), 980);
        EXPECT_EQ(reopened.getHeight(), 700);
    }
    processor.get_settings().setValue(SettingsKeys::IGNORE_STORED_UI_SIZE, true);
    BareShell ignoring(processor);
    EXPECT_EQ(ignoring.getWidth(), 1120);
    EXPECT_EQ(ignoring.getHeight(), 800);
}

TEST_F(ShellTest, ResizeLimitsKeepTheAspectAndTheDisplay)
{
    BareShell editor(processor);
    auto* limits = editor.getConstrainer();
    ASSERT_NE(limits, nullptr);
    // Minimums are fixed at 150 x 400. Maximums are the display's user area, with 24 pixels less
    // height, never below the minimums; 1920 x 1080 is assumed when no display is found.
    EXPECT_EQ(limits->getMinimumWidth(), 150);
    EXPECT_EQ(limits->getMinimumHeight(), 400);
    EXPECT_DOUBLE_EQ(limits->getFixedAspectRatio(), static_cast<double>(1.4f));
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect(editor.getScreenBounds());
    const auto area = display != nullptr ? display->userArea : juce::Rectangle<int>(0, 0, 1920, 1080);
    EXPECT_EQ(limits->getMaximumWidth(), std::max(150, area.getWidth()));
    EXPECT_EQ(limits->getMaximumHeight(), std::max(400, area.getHeight() - 24));
    EXPECT_TRUE(editor.isResizable());

    // A negative aspect turns the fixed aspect off, reported as 0.0.
    BareShell free_shape(processor, -2.0f);
    EXPECT_DOUBLE_EQ(free_shape.getConstrainer()->getFixedAspectRatio(), 0.0);
}

// The host sets the size; the layout takes the largest area of its aspect that fits, in the
// middle, and the instance remembers that area's height for the next opening.
TEST_F(ShellTest, AnySizeTheHostSetsLaysTheLayoutOutCentredAtItsOwnAspect)
{
    struct SizeCase
    {
        int width, height;
        juce::Rectangle<int> content;
    };
    // Worked cases: at 1700 x 866 the height limits, so the width is 866 x 1.4 = 1212, centred at
    // (1700 - 1212) / 2 = 244. At 700 x 866 the width limits, so the height is 700 / 1.4 = 500,
    // centred at (866 - 500) / 2 = 183. At 1121 x 800 the content stays 1120 wide at x 0.
    const SizeCase cases[] = { { 1120, 800, { 0, 0, 1120, 800 } },
                               { 1700, 866, { 244, 0, 1212, 866 } },
                               { 1121, 800, { 0, 0, 1120, 800 } },
                               { 700, 866, { 0, 183, 700, 500 } } };
    BareShell editor(processor);
    auto* master = editor.get_kit().get("ogl_master");
    for (const auto& c : cases)
    {
        editor.setSize(c.width, c.height);
        EXPECT_EQ(master->getBounds(), c.content) << c.width << " x " << c.height;
        EXPECT_EQ(processor.get_editor_height(), c.content.getHeight());
    }
    // Reopening uses the last content height, 500, giving 700 x 500.
    BareShell reopened(processor);
    EXPECT_EQ(reopened.getWidth(), 700);
    EXPECT_EQ(reopened.getHeight(), 500);
}

struct FontCase
{
    int height;
    float font_height;
};

class PopupFont : public ShellTest, public testing::WithParamInterface<FontCase>
{};

// Worked cases of height / 40, clamped to 14..40: 800 gives 20, 1000 gives 25, and 560 gives
// exactly 14. 400 gives 10, raised to 14, and 2000 gives 50, lowered to 40.
TEST_P(PopupFont, IsAFortiethOfTheLayoutsHeightWithinFourteenToForty)
{
    BareShell editor(processor);
    // Wider than the aspect asks for: the layout keeps the full height.
    editor.setSize(2 * GetParam().height, GetParam().height);
    // The shell installs its own LookAndFeel as the default; the cast yields null otherwise.
    auto* look = dynamic_cast<LookAndFeel*>(&juce::LookAndFeel::getDefaultLookAndFeel());
    ASSERT_NE(look, nullptr);
    EXPECT_FLOAT_EQ(look->popup_font_height, GetParam().font_height);
}

INSTANTIATE_TEST_SUITE_P(Heights, PopupFont,
                         testing::Values(FontCase { 400, 14.0f }, FontCase { 560, 14.0f }, FontCase { 800, 20.0f },
                                         FontCase { 1000, 25.0f }, FontCase { 1600, 40.0f }, FontCase { 2000, 40.0f }));

TEST_F(ShellTest, RemembersTheScaleOnlyWhenAskedAndNeverTheFirstSize)
{
    {
        BareShell editor(processor);
        editor.setSize(980, 700);
        // Without REMEMBER_UI_DIMENSIONS, a resize stores no scale.
        EXPECT_FALSE(processor.get_settings().containsKey(SettingsKeys::DEFAULT_UI_SCALE));
    }
    processor.get_settings().setValue(SettingsKeys::REMEMBER_UI_DIMENSIONS, true);
    processor.get_settings().setValue(SettingsKeys::IGNORE_STORED_UI_SIZE, true);
    BareShell editor(processor);
    // The size applied at construction is never stored, even when asked to remember.
    EXPECT_FALSE(processor.get_settings().containsKey(SettingsKeys::DEFAULT_UI_SCALE));
    editor.setSize(840, 600);
    // 600 / 800 = 840 / 1120 = 0.75 of the base size.
    EXPECT_DOUBLE_EQ(processor.get_settings().getDoubleValue(SettingsKeys::DEFAULT_UI_SCALE), 0.75);
    // Written at once, so other instances see it at their next reload.
    juce::PropertiesFile reread(settings_file_location(), settings_file_options());
    EXPECT_DOUBLE_EQ(reread.getDoubleValue(SettingsKeys::DEFAULT_UI_SCALE), 0.75);
}

TEST_F(ShellTest, EditorsOfTwoInstancesShareOneLookAndFeelUntilTheLastCloses)
{
    VoskProcessor other;
    auto first = std::make_unique<BareShell>(processor);
    auto second = std::make_unique<BareShell>(other);
    auto* shared = &juce::LookAndFeel::getDefaultLookAndFeel();
    ASSERT_NE(dynamic_cast<LookAndFeel*>(shared), nullptr);
    // Each processor counts only its own open editor.
    EXPECT_EQ(processor.count_open_editors(), 1);
    EXPECT_EQ(other.count_open_editors(), 1);

    first.reset();
    // Closing one editor keeps the shared default for the other.
    EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), shared);
    EXPECT_EQ(&second->getLookAndFeel(), shared);
    EXPECT_EQ(processor.count_open_editors(), 0);

    second.reset();
    // Closing the last editor removes the shared look, so the default is no longer a vlmr
    // LookAndFeel.
    EXPECT_EQ(dynamic_cast<LookAndFeel*>(&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    EXPECT_EQ(other.count_open_editors(), 0);
}

TEST_F(ShellTest, InstallsTheEmbeddedFontAsTheDefaultSansSerifTypeface)
{
    BareShell editor(processor);
    const auto typeface = juce::LookAndFeel::getDefaultLookAndFeel().getTypefaceForFont(juce::Font(14.0f));
    ASSERT_NE(typeface, nullptr);
    EXPECT_TRUE(typeface->getName().containsIgnoreCase("Barlow")) << typeface->getName();
}

TEST_F(ShellTest, WithOpenGlDisabledByDefaultOnlyTheDisabledLineIsLogged)
{
    {
        BareShell editor(processor);
        EXPECT_TRUE(editor.opengl_disabled);
        // With DISABLE_OPEN_GL absent, OpenGL counts as disabled and the layout gets no context.
        EXPECT_FALSE(editor.get_kit().get_as<OGL_Layout>("ogl_master")->get_configurator().has_context());
    }
    const auto text = log.text();
    EXPECT_TRUE(text.contains("open_gl disabled in plugin settings - no try to activate opengl."));
    EXPECT_FALSE(text.contains("OpenGL"));
}

TEST_F(ShellTest, WithOpenGlEnabledAContextIsAttachedAndDetachedBeforeTheComponentsGo)
{
    // An explicit false turns OpenGL on.
    processor.get_settings().setValue(SettingsKeys::DISABLE_OPEN_GL, false);
    {
        BareShell editor(processor);
        EXPECT_FALSE(editor.opengl_disabled);
        auto* master = editor.get_kit().get_as<OGL_Layout>("ogl_master");
        EXPECT_TRUE(master->get_configurator().has_context());
    }
    // Read after the editor's scope has ended, so the lines logged during teardown are included
    // and must contain no ERROR.
    const auto text = log.text();
    EXPECT_TRUE(text.contains("OpenGL - trying to activate ... "));
    EXPECT_TRUE(text.contains("OpenGL - masterlayout has been set as renderer."));
    EXPECT_FALSE(text.contains("open_gl disabled"));
    EXPECT_FALSE(text.contains("ERROR"));
}

TEST_F(ShellTest, MessagesReachTheLogAndTheMessageLine)
{
    BareShell editor(processor);
    Receiver seen;
    std::vector<UserMessage::Msg> posted;
    // seen holds the connection, and posted collects every message the user-message impl sends.
    processor.get_user_message()->get_impl()->_on_message.connect(
        seen, [&posted](UserMessage::Msg m) { posted.push_back(m); });
    editor.show_error_message("disk full");
    editor.show_info_message("saved it");
    const auto text = log.text();
    // Errors are logged with a trailing run of 52 "#"; the info text follows a ")" in its log
    // line.
    EXPECT_TRUE(text.contains("ERROR - disk full " + juce::String::repeatedString("#", 52)));
    EXPECT_TRUE(text.contains(") saved it"));
    ASSERT_GE(posted.size(), 1u);
    EXPECT_EQ(posted[0].text, "disk full");
    EXPECT_TRUE(posted[0].is_error);
}

// A second of the editors' clock: thirty ticks of 33 ms, and the status tick takes each of them,
// so that no change waits longer than 50 ms for it.
TEST_F(ShellTest, TicksOnEveryTickOfTheSharedClock)
{
    BareShell editor(processor);
    // Advancing the shared clock by one second's worth of ticks must call on_timer once per tick.
    PollTicker::advance(PollTicker::ticks_per_second);
    EXPECT_EQ(editor.ticks, PollTicker::ticks_per_second);
}
} // namespace plugin_ui_tests_cpp
} // namespace vlmr
