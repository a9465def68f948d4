// The editor's lifetime as a DAW stresses it: several editors at once, resizes past its limits,
// state restored under it, closing it while a menu, a chooser or a new render is under way.
// While an editor is open the plug-in runs its message thread on the host's loop (this thread),
// so every wait here keeps that loop running and ends after a bounded time.

#include "host/EditorHostSupport.h"
#include "host/HostState.h"
#include "host/ScreenClick.h"
#include "host/ScreenWindows.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <thread>

namespace vlmr::test
{
namespace editor_lifetime_host_tests_cpp
{
// The editor's size rules: at least 400 high and at most the display's height less a title bar
// allowance, at the layout's aspect ratio (its first size is 1120 x 800).
constexpr int min_height = 400;
constexpr int title_bar_allowance = 24;
constexpr double aspect = 1.4;

// Runs the call on a host thread of its own while this thread keeps the message loop running, as
// a host's UI stays responsive while its worker waits on the plug-in. False when the call has
// not returned in time: the thread is then left behind, so that the test fails instead of hanging.
bool call_from_host_thread(std::function<void()> call, int timeout_ms = 20000)
{
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([call = std::move(call), done] {
        call();
        *done = true;
    });
    if (! pump_until([&done] { return done->load(); }, timeout_ms))
    {
        thread.detach();
        return false;
    }
    thread.join();
    return true;
}

size_t count_shown_windows()
{
    return shown_windows().size();
}

bool same_place(const ScreenWindow& a, const ScreenWindow& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Waits until the screen shows a window that is not among `before`; that window, or nothing.
std::optional<ScreenWindow> wait_for_new_window(const std::vector<ScreenWindow>& before)
{
    std::optional<ScreenWindow> found;
    pump_until(
        [&] {
            for (const auto& shown : shown_windows())
                if (std::none_of(before.begin(), before.end(), [&](const auto& old) { return same_place(old, shown); }))
                    found = shown;
            return found.has_value();
        },
        5000);
    return found;
}

int distinct_colours(const juce::Image& image, juce::Rectangle<int> area)
{
    std::set<juce::uint32> colours;
    for (int y = area.getY(); y < area.getBottom(); y += 2)
        for (int x = area.getX(); x < area.getRight(); x += 2)
            colours.insert(image.getPixelAt(x, y).getARGB());
    return static_cast<int>(colours.size());
}

// A temporary folder of copies of the INIT patch, the process's working folder while it lives (a
// chooser given no start opens there); the old working folder is back and the copies gone after.
class WorkingPatchFolder
{
public:
    explicit WorkingPatchFolder(int copies)
    {
        const auto init = juce::File(BRIMVALE_FACTORY_PATCHES_DIR).getChildFile("INIT.Brimvale");
        filled = folder.createDirectory();
        for (int i = 0; i < copies && filled; ++i)
            filled = init.copyFileTo(folder.getChildFile("Kick " + juce::String(i) + ".Brimvale"));
        folder.setAsCurrentWorkingDirectory();
    }

    ~WorkingPatchFolder()
    {
        previous.setAsCurrentWorkingDirectory();
        folder.deleteRecursively();
    }

    bool is_filled() const { return filled; }

private:
    const juce::File previous = juce::File::getCurrentWorkingDirectory();
    const juce::File folder = juce::File::createTempFile("patches");
    bool filled = false;
};

void restore(juce::AudioPluginInstance& instance, const juce::MemoryBlock& state)
{
    instance.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
}

class EditorHostLifetime : public EditorHostTest
{};

TEST_F(EditorHostLifetime, TwoOpenEditorsCloseAndTheirInstancesDropInEitherOrder)
{
    const auto windows_before = count_shown_windows();
    struct Order
    {
        int editor_closed_first;
        int instance_dropped_first;
    };
    for (const auto order : { Order { 0, 0 }, Order { 0, 1 }, Order { 1, 0 }, Order { 1, 1 } })
    {
        SCOPED_TRACE(testing::Message() << "editor " << order.editor_closed_first << " closes first, instance "
                                        << order.instance_dropped_first << " goes first");
        std::array<std::unique_ptr<juce::AudioPluginInstance>, 2> instances { host.load(), host.load() };
        ASSERT_TRUE(instances[0] != nullptr && instances[1] != nullptr);
        std::array<std::unique_ptr<EditorWindow>, 2> windows;
        for (size_t i = 0; i < 2; ++i)
        {
            windows[i] = std::make_unique<EditorWindow>(*instances[i]);
            ASSERT_NE(windows[i]->get(), nullptr);
        }
        pump_messages(300);

        const auto first = static_cast<size_t>(order.editor_closed_first);
        windows[first].reset();
        // The editor left open lays itself out and paints again with the look-and-feel the
        // closed one shared with it.
        auto& other = *windows[1 - first]->get();
        other.setSize(980, 700);
        pump_messages(300);
        EXPECT_TRUE(other.isShowing());
        EXPECT_EQ(other.getHeight(), 700);
        PluginHost::process(*instances[1 - first], 256);
        windows[1 - first].reset();

        const auto dropped = static_cast<size_t>(order.instance_dropped_first);
        instances[dropped].reset();
        pump_messages(100);
        PluginHost::process(*instances[1 - dropped], 256);
        instances[1 - dropped].reset();
        pump_messages(100);
    }
    EXPECT_EQ(count_shown_windows(), windows_before);
    expect_clean_log();
}

// The host's window asks for sizes the way a user's drag of its frame does; the plug-in's view
// answers through its size check, and the host takes the answer.
TEST_F(EditorHostLifetime, HostResizesStayWithinTheLimitsAtTheLayoutsAspectAndPaint)
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE(display, nullptr);
    const int max_width = display->userArea.getWidth();
    const int max_height = display->userArea.getHeight() - title_bar_allowance;
    auto instance = host.load();
    ASSERT_NE(instance, nullptr);
    auto window = std::make_unique<EditorWindow>(*instance);
    auto* editor = window->get();
    ASSERT_NE(editor, nullptr);
    pump_messages(800);

    struct Ask
    {
        int width;
        int height;
        bool reaches_maximum;
    };
    for (const auto ask :
         { Ask { 100, 100, false }, Ask { 9000, 9000, true }, Ask { 100, 9000, false }, Ask { 9000, 100, false } })
    {
        SCOPED_TRACE(testing::Message() << "asked " << ask.width << " x " << ask.height);
        editor->setSize(ask.width, ask.height);
        pump_messages(600);
        const int width = editor->getWidth();
        const int height = editor->getHeight();
        EXPECT_GE(height, min_height);
        EXPECT_LE(width, max_width);
        EXPECT_LE(height, max_height);
        EXPECT_NEAR(static_cast<double>(width) / height, aspect, 0.005) << width << " x " << height;
        if (ask.reaches_maximum)
            EXPECT_TRUE(height == max_height || width == max_width) << width << " x " << height;
        else
            EXPECT_EQ(height, min_height) << width;

        // The plug-in draws its panels right up to the new corner: the host's own window behind
        // them is plain black.
        const auto screen = grab_screen();
        ASSERT_FALSE(screen.isNull());
        EXPECT_GT(distinct_colours(screen, { 0, 0, width, height }), 20);
        EXPECT_GT(distinct_colours(screen, { width * 3 / 4, height * 3 / 4, width / 4 - 2, height / 4 - 2 }), 4);
    }
    window.reset();
    expect_clean_log();
}

// A state saved from another instance, with another TRANSIENT gain and patch name, restored into
// an instance whose editor is open: the editor shows what an editor opened on that state shows.
class EditorHostRestore : public EditorHostLifetime, public testing::WithParamInterface<bool>
{
protected:
    // The other instance's state and what its editor shows.
    void SetUp() override
    {
        EditorHostLifetime::SetUp();
        auto source = host.load();
        ASSERT_NE(source, nullptr);
        auto* gain = PluginHost::parameter_named(*source, "TrsGain");
        ASSERT_NE(gain, nullptr);
        gain->setValueNotifyingHost(0.95f);
        PluginHost::process(*source, 256);
        pump_messages(300);
        juce::MemoryBlock saved;
        source->getStateInformation(saved);
        state = edit_plugin_state(saved, [](juce::XmlElement& plugin_state) {
            if (auto* parts = plugin_state.getChildByName("PARTS"))
                parts->setAttribute("PATCH_NAME", "HOST RESTORE");
        });
        ASSERT_GT(state.getSize(), 0u);

        auto reference = host.load();
        ASSERT_NE(reference, nullptr);
        ASSERT_TRUE(call_from_host_thread([&] { restore(*reference, state); }));
        EditorWindow window(*reference);
        ASSERT_NE(window.get(), nullptr);
        pump_messages(1000);
        expected = grab_screen();
        ASSERT_FALSE(expected.isNull());
    }

    bool shows_restored_state(const juce::Image& screen) const
    {
        return same_pixels(screen, expected, Area::part_1) && same_pixels(screen, expected, Area::patch_name);
    }

    juce::MemoryBlock state;
    juce::Image expected;
};

// From a host thread the framework's host holds its message lock for the whole call; with the
// editor open that loop is also the plug-in's message thread, so the plug-in's posted load can
// only run once its bounded wait gives up. The call must still return and the editor follow.
TEST_P(EditorHostRestore, TheOpenEditorFollowsTheRestoredState)
{
    const bool from_host_thread = GetParam();
    auto instance = host.load();
    ASSERT_NE(instance, nullptr);
    auto window = std::make_unique<EditorWindow>(*instance);
    ASSERT_NE(window->get(), nullptr);
    pump_messages(1000);
    const auto before = grab_screen();
    ASSERT_FALSE(before.isNull());
    ASSERT_FALSE(same_pixels(before, expected, Area::part_1));
    ASSERT_FALSE(same_pixels(before, expected, Area::patch_name));

    if (from_host_thread)
        ASSERT_TRUE(call_from_host_thread([&] { restore(*instance, state); }));
    else
        restore(*instance, state);
    EXPECT_TRUE(pump_until([this] { return shows_restored_state(grab_screen()); }, 10000));
    auto* gain = PluginHost::parameter_named(*instance, "TrsGain");
    ASSERT_NE(gain, nullptr);
    EXPECT_TRUE(pump_until([gain] { return std::abs(gain->getValue() - 0.95f) < 1e-3f; }, 5000)) << gain->getValue();
    window.reset();
    expect_clean_log();
}

std::string restore_thread_name(const testing::TestParamInfo<bool>& info)
{
    return info.param ? "FromAHostThread" : "OnTheMessageThread";
}

INSTANTIATE_TEST_SUITE_P(EditorHost, EditorHostRestore, testing::Bool(), restore_thread_name);

// Closing the editor while something it opened is on screen: the menu or dialog goes with it.
class EditorHostOpenWindows : public EditorHostLifetime
{
protected:
    void SetUp() override
    {
        EditorHostLifetime::SetUp();
        windows_before = count_shown_windows();
        instance = host.load();
        ASSERT_NE(instance, nullptr);
        window = std::make_unique<EditorWindow>(*instance);
        ASSERT_NE(window->get(), nullptr);
        pump_messages(800);
        windows_with_editor = shown_windows();
    }

    // A click on the widget, and the menu it opens.
    std::optional<ScreenWindow> open_menu(juce::Point<int> widget)
    {
        if (! click_screen(widget.x, widget.y))
            return {};
        return wait_for_new_window(windows_with_editor);
    }

    // A menu takes a click on an item only once the pointer has rested over it for a moment,
    // and then opens what the item offers.
    std::optional<ScreenWindow> choose_menu_item(const ScreenWindow& menu, int item_y)
    {
        const auto with_menu = shown_windows();
        const int x = menu.x + menu.width / 2;
        const int y = menu.y + item_y;
        if (! move_screen_pointer(x, y))
            return {};
        pump_messages(400);
        if (! click_screen(x, y))
            return {};
        return wait_for_new_window(with_menu);
    }

    void close_and_expect_nothing_left()
    {
        window.reset();
        pump_messages(500);
        PluginHost::process(*instance, 256);
        EXPECT_TRUE(pump_until([this] { return count_shown_windows() == windows_before; }, 3000))
            << count_shown_windows() << " windows, " << windows_before << " before";
        instance.reset();
        pump_messages(100);
        expect_clean_log();
    }

    size_t windows_before = 0;
    std::vector<ScreenWindow> windows_with_editor;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<EditorWindow> window;
};

TEST_F(EditorHostOpenWindows, ClosingWithThePatchMenuOpen)
{
    ASSERT_TRUE(open_menu(Area::patch_burger).has_value());
    close_and_expect_nothing_left();
}

TEST_F(EditorHostOpenWindows, ClosingWithAWavePartMenuOpen)
{
    ASSERT_TRUE(open_menu(Area::part_1_burger).has_value());
    close_and_expect_nothing_left();
}

TEST_F(EditorHostOpenWindows, ClosingWithTheLoadPatchChooserOpen)
{
    const auto menu = open_menu(Area::patch_burger);
    ASSERT_TRUE(menu.has_value());
    // "LOAD PATCH ..." is the menu's second item.
    const auto chooser = choose_menu_item(*menu, Area::second_menu_item_y);
    ASSERT_TRUE(chooser.has_value());
    EXPECT_GT(chooser->width, 300);
    close_and_expect_nothing_left();
}

// Pack creation starts from the folder chooser's answer; the host gives it with real clicks. The
// chooser opens in the working folder, which holds enough patches to keep the progress panel up
// while the editor closes under it: the job must stop and nothing may be left on screen.
TEST_F(EditorHostOpenWindows, ClosingWhileAPackIsBeingCreated)
{
    const WorkingPatchFolder patches(300);
    ASSERT_TRUE(patches.is_filled());
    const auto menu = open_menu(Area::patch_burger);
    ASSERT_TRUE(menu.has_value());
    const auto chooser = choose_menu_item(*menu, Area::create_pack_item_y);
    ASSERT_TRUE(chooser.has_value());
    ASSERT_TRUE(click_screen(chooser->x + chooser->width - Area::chooser_ok_from_right,
                             chooser->y + chooser->height - Area::chooser_ok_from_bottom));
    EXPECT_TRUE(pump_until([this] { return log_since_start().contains("Create Pack: collect presets..."); }, 5000));
    close_and_expect_nothing_left();
    // The job stopped between two patches instead of running on to write its zip.
    EXPECT_FALSE(log_since_start().contains("Create Pack: write zipfile ...")) << log_since_start();
}

// Closing the editor right after a host change sets off a new render, with the host playing on
// its audio thread: the render may be published to an editor that is going or gone.
TEST_F(EditorHostLifetime, ClosingWhileANewRenderIsPublished)
{
    auto instance = host.load();
    ASSERT_NE(instance, nullptr);
    auto* gain = PluginHost::parameter_named(*instance, "TrsGain");
    auto* pitch = PluginHost::parameter_named(*instance, "TailPitch");
    ASSERT_TRUE(gain != nullptr && pitch != nullptr);
    const HostAudioThread audio(*instance, 10, 1);
    constexpr int rounds = 20;
    for (int round = 0; round < rounds; ++round)
    {
        EditorWindow window(*instance);
        ASSERT_NE(window.get(), nullptr);
        pump_messages(60);
        gain->setValueNotifyingHost(round % 2 == 0 ? 0.9f : 0.2f);
        pitch->setValueNotifyingHost(static_cast<float>(round) / rounds);
        // From at once to past the plug-in's 50 ms render tick.
        const int delay_ms = round * 30 / (rounds - 1);
        if (delay_ms > 0)
            pump_messages(delay_ms);
    }
    pump_messages(300);
    expect_clean_log();
}

} // namespace editor_lifetime_host_tests_cpp
} // namespace vlmr::test
