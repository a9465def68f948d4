/*
 * Tests two status-line widgets. The first part covers the user-message line. It is connected to a
 * UserMessage channel whose scheduler queues the hold-expiry callbacks in a ManualClock, so a test
 * decides when a hold ends. Posts from other threads must reach the line only through the message
 * loop. The second part covers the tooltip line. It reads the desktop through a PointerProbe built
 * from FakePointer, so a test sets what is hovered, whether a button is down and whether the
 * window is in front, and then polls. A pixel count of a snapshot shows whether the tooltip
 * setting lets the line paint.
 */
#include "ButtonTestSupport.h"

#include "foundation/SettingsFile.h"
#include "identifiers/SettingsKeys.h"
#include "support/MessagePump.h"
#include "uikit/TestWidgets.h"
#include "widgets/SvgActionButton.h"
#include "widgets/ToolTipWidget.h"
#include "widgets/UserMessageWidget.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace vlmr::test
{
namespace message_line_tests_cpp
{
// The channel's hold times on a clock the test advances by hand.
struct ManualClock
{
    // Fires every queued callback at once, whatever delay it was scheduled with.
    void run_due()
    {
        // The queue is moved out first, so a callback that schedules another appends to a fresh
        // queue instead of the vector being iterated, and that new one waits for the next run_due.
        auto due = std::move(pending);
        // A moved-from vector is valid but unspecified, so it is cleared to be sure it starts
        // empty.
        pending.clear();
        for (auto& fn : due)
            fn();
    }

    // Filled by the channel's scheduler; the delay argument is dropped there, so order of posting
    // is the only order kept.
    std::vector<std::function<void()>> pending;
};

struct MessageLineTest : ::testing::Test
{
    // Declared first, so it is constructed before the widget members below.
    EmbeddedColours colours;
    // Runs after every member is built, so the channel already exists when the line connects to
    // it.
    MessageLineTest() { line.connect(*channel); }

    ManualClock clock;
    std::shared_ptr<UserMessage> channel =
        UserMessage::create([this](int, std::function<void()> fn) { clock.pending.push_back(std::move(fn)); });
    UserMessageWidget line;
};

TEST_F(MessageLineTest, ErrorHoldsTheLineInRedThenInfoShowsInGreen)
{
    channel->post_info("loaded");
    EXPECT_EQ(line.getText(), "loaded");
    EXPECT_EQ(line.text_clr.colour(), named("dialog_green"));

    channel->post_error("bad patch");
    channel->post_info("saved");
    EXPECT_EQ(line.getText(), "bad patch");
    EXPECT_EQ(line.text_clr.colour(), named("dialog_red"));

    // Running the expiry ends the hold: the colour returns to green and the line is blank, and the
    // info posted during the hold does not come back.
    clock.run_due();
    EXPECT_EQ(line.text_clr.colour(), named("dialog_green"));
    EXPECT_EQ(line.getText(), "");
}

TEST_F(MessageLineTest, ErrorExpiryBringsUpThePendingInfo)
{
    channel->post_error("bad patch");
    // The error's hold has already expired here, so the info that follows shows at once.
    clock.run_due();
    channel->post_info("saved");
    EXPECT_EQ(line.getText(), "saved");
    EXPECT_EQ(line.text_clr.colour(), named("dialog_green"));
}

TEST_F(MessageLineTest, PostFromAHostThreadShowsOnlyOnTheMessageThread)
{
    std::thread host([this] { channel->post_error("state load failed"); });
    host.join();
    // Right after the join nothing has been shown, because the text reaches the line only when the
    // message loop runs.
    EXPECT_EQ(line.getText(), "");

    // Pumps the message loop until the handed-over text arrives or pump_until gives up.
    EXPECT_TRUE(pump_until([this] { return line.getText() == "state load failed"; }));
    EXPECT_EQ(line.text_clr.colour(), named("dialog_red"));
}

// A channel may emit on the thread that posts; the line then hands the text over itself.
TEST_F(MessageLineTest, EmitOffTheMessageThreadIsHandedOver)
{
    // Emits on the channel's signal directly from another thread, bypassing post_error and
    // post_info.
    std::thread host([this] { channel->get_impl()->_on_message.emit({ "from host", true }); });
    host.join();
    EXPECT_EQ(line.getText(), "");
    EXPECT_TRUE(pump_until([this] { return line.getText() == "from host"; }));
}

// Passes if nothing crashes: the handed-over message must find that the line is gone.
TEST(UserMessageWidget, LineClosedBeforeTheHandOverIsSkipped)
{
    load_embedded_colours();
    auto channel = UserMessage::create();
    auto line = std::make_unique<UserMessageWidget>();
    line->connect(*channel);
    std::thread host([&] { channel->get_impl()->_on_message.emit({ "late", false }); });
    host.join();
    // The widget is destroyed before the queued hand-over is pumped.
    line.reset();
    pump_messages(50);
    SUCCEED();
}

// A desktop the test controls.
struct FakePointer
{
    // Each lambda reads the fake's fields at call time, so a test can change them after the widget
    // already holds the probe.
    PointerProbe probe()
    {
        PointerProbe p;
        p.component_under_mouse = [this] { return under; };
        p.any_button_down = [this] { return button_down; };
        p.is_foreground = [this](const juce::Component&) {
            ++foreground_asked;
            return foreground;
        };
        return p;
    }

    juce::Component* under = nullptr;
    bool button_down = false;
    bool foreground = true;
    // Counts calls to is_foreground, so a test can check when the widget asks.
    int foreground_asked = 0;
};

struct TooltipLineTest : ::testing::Test
{
    EmbeddedColours colours;
    TooltipLineTest()
    {
        window.addAndMakeVisible(line);
        window.addAndMakeVisible(slider);
        window.addAndMakeVisible(plain);
        slider.tooltip = "Gain of the body";
        line.setBounds(0, 0, 300, 30);
        line.set_text("before");
    }

    // Declared before line, as are pointer and window, because the widget is built from them and
    // must be destroyed first.
    juce::PropertiesFile settings { settings_file_location(), settings_file_options() };
    FakePointer pointer;
    juce::Component window;
    ToolTipWidget line { settings, pointer.probe() };
    Box slider;
    juce::Component plain;
    juce::Component other_window;
};

enum class Hover
{
    nothing,
    slider,
    plain,
    other_window
};

struct HoverCase
{
    const char* name;
    Hover hover;
    bool button_down;
    bool foreground;
    const char* shown;
};

class TooltipFollows : public TooltipLineTest, public ::testing::WithParamInterface<HoverCase>
{};

TEST_P(TooltipFollows, HoveredWidget)
{
    load_embedded_colours();
    const auto& c = GetParam();
    juce::Component* targets[] = { nullptr, &slider, &plain, &other_window };
    // The array follows the enumerator order, so for example Hover::plain (2) picks &plain and
    // Hover::nothing (0) picks no component.
    pointer.under = targets[static_cast<int>(c.hover)];
    pointer.button_down = c.button_down;
    pointer.foreground = c.foreground;

    line.update_from_pointer();

    EXPECT_EQ(line.getText(), c.shown);
}

// A held button, a window in the background or a pointer over a component outside window all leave
// "before" in place, while a component without a tooltip blanks the line. The name lambda makes
// each case's name the test suffix.
INSTANTIATE_TEST_SUITE_P(ToolTipWidget, TooltipFollows,
                         ::testing::Values(HoverCase { "slider", Hover::slider, false, true, "Gain of the body" },
                                           HoverCase { "nothing", Hover::nothing, false, true, "" },
                                           HoverCase { "not_a_widget", Hover::plain, false, true, "" },
                                           HoverCase { "button_held_freezes", Hover::slider, true, true, "before" },
                                           HoverCase { "background_freezes", Hover::slider, false, false, "before" },
                                           HoverCase { "other_window_freezes", Hover::other_window, false, true,
                                                       "before" }),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// On Linux the foreground test waits for the X server's answer; an idle editor polls the line
// ten times a second.
TEST_F(TooltipLineTest, APointerAtRestDoesNotAskWhetherTheWindowIsInFront)
{
    load_embedded_colours();
    pointer.under = &slider;
    line.update_from_pointer();
    ASSERT_EQ(line.getText(), "Gain of the body");
    // The count is reset after the first poll has settled the text, so only the five polls with an
    // unchanged pointer are counted.
    pointer.foreground_asked = 0;
    for (int tick = 0; tick < 5; ++tick)
        line.update_from_pointer();
    EXPECT_EQ(pointer.foreground_asked, 0);
    EXPECT_EQ(line.getText(), "Gain of the body");
}

TEST_F(TooltipLineTest, ToggledOffButtonShowsItsOffText)
{
    // Unpressed, the button shows tooltip_off; pressed, it shows tooltip.
    SvgActionButton power(white_square_svg, static_cast<int>(sizeof(white_square_svg)));
    window.addAndMakeVisible(power);
    power.tooltip = "Turns tooltips off";
    power.tooltip_off = "Turns TOOLTIPs on";
    pointer.under = &power;

    line.update_from_pointer();
    EXPECT_EQ(line.getText(), "Turns TOOLTIPs on");

    power.setToggleState(true, juce::dontSendNotification);
    line.update_from_pointer();
    EXPECT_EQ(line.getText(), "Turns tooltips off");
}

TEST_F(TooltipLineTest, TimerPollsThePointer)
{
    pointer.under = &slider;
    // No update is called here, so only the widget's own timer can bring the text within the 1000
    // ms limit.
    EXPECT_TRUE(pump_until([this] { return line.getText() == "Gain of the body"; }, 1000));
}

TEST_F(TooltipLineTest, FollowsThePointerOnEveryThirdTickOfTheSharedClock)
{
    juce::Component* const hovers[] = { &slider, nullptr };
    for (auto* hovered : hovers)
    {
        pointer.under = hovered;
        const auto before = line.getText();
        // Two ticks leave the text as it was; the third makes it follow the pointer, first to the
        // slider's tooltip and then to blank.
        PollTicker::advance(2);
        EXPECT_EQ(line.getText(), before);
        PollTicker::advance(1);
        EXPECT_EQ(line.getText(), hovered != nullptr ? "Gain of the body" : "");
    }
}

// Counts the snapshot pixels with nonzero alpha, so any frame or text drawn at all shows up.
int painted_pixels(juce::Component& c)
{
    const auto image = snapshot(c);
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += image.getPixelAt(x, y).getAlpha() > 0 ? 1 : 0;
    return count;
}

struct SwitchCase
{
    bool show_tooltips;
    const char* text;
    bool painted;
};

class TooltipSetting : public TooltipLineTest, public ::testing::WithParamInterface<SwitchCase>
{};

// With tooltips off the line stays blank, frame included, except for the switch that turns
// them on again.
TEST_P(TooltipSetting, DecidesWhatPaints)
{
    load_embedded_colours();
    // With a filled frame, a frame drawn without any text still adds pixels, so a false result
    // means the frame was skipped too.
    line.frame.frame_type = "fill";
    settings.setValue(SettingsKeys::SHOW_TOOLTIPS, GetParam().show_tooltips);
    line.set_text(GetParam().text);
    EXPECT_EQ(painted_pixels(line) > 0, GetParam().painted);
}

// The turn-on text is the only one that paints with tooltips off, and an empty text paints nothing
// even with tooltips on.
INSTANTIATE_TEST_SUITE_P(ToolTipWidget, TooltipSetting,
                         ::testing::Values(SwitchCase { true, "Gain of the body", true },
                                           SwitchCase { false, "Gain of the body", false },
                                           SwitchCase { false, "Turns TOOLTIPs on", true },
                                           SwitchCase { true, "", false }));

} // namespace message_line_tests_cpp
} // namespace vlmr::test
