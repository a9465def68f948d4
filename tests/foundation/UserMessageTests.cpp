/*
 * Tests the user message channel, which shows info and error texts on a message line and clears
 * them after a hold time. A ManualClock supplies the channel's scheduler and fires scheduled calls
 * only when a test moves it on. Each table scenario therefore lists posts at set times and the
 * exact texts the line receives through _on_message. MessageLine records every emitted text with
 * the clock time and whether it arrived on the message thread. Two further tests use real timers
 * and a second thread.
 */
#include "foundation/UserMessage.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>
#include <vector>

namespace vlmr
{

// Compares two messages by text and error flag only.
bool operator==(const UserMessage::Msg& a, const UserMessage::Msg& b)
{
    return a.text == b.text && a.is_error == b.is_error;
}

namespace user_message_tests_cpp
{

// A clock for the channel's expiries that moves only when a test moves it.
class ManualClock
{
public:
    UserMessage::Scheduler scheduler()
    {
        // Each request is stored under now plus its delay, so a 10000 ms hold posted at 4000 falls
        // due at 14000.
        return [this](int delay_ms, std::function<void()> fn) { due.emplace(now + delay_ms, std::move(fn)); };
    }

    // Runs every call that falls due up to `time`, in the order of their due times.
    void advance_to(int time)
    {
        // The multimap keeps calls in due order, and equal due times in insertion order. The loop
        // re-reads the front each time, so a call scheduled by a running callback also runs if it
        // falls due by `time`.
        while (! due.empty() && due.begin()->first <= time)
        {
            // Extracting the node before the call keeps the map valid if the callback schedules
            // more.
            auto next = due.extract(due.begin());
            // Sets now to the due time, so a callback that schedules a new expiry counts from that
            // time.
            now = next.key();
            next.mapped()();
        }
        // Once the due calls have run, the clock jumps to the requested time.
        now = time;
    }

    int now = 0;

private:
    std::multimap<int, std::function<void()>> due;
};

struct Shown
{
    int time;
    juce::String text;
    bool is_error;

    bool operator==(const Shown& other) const
    {
        return time == other.time && text == other.text && is_error == other.is_error;
    }
};

void PrintTo(const Shown& shown, std::ostream* out)
{
    *out << "{" << shown.time << " ms, \"" << shown.text << "\", " << (shown.is_error ? "error" : "info") << "}";
}

// What the message line would show, and when.
struct MessageLine : Receiver
{
    MessageLine(UserMessage::UserMessageImpl& channel, const ManualClock* clock = nullptr)
    {
        channel._on_message.connect(*this, [this, clock](UserMessage::Msg message) {
            // Without a clock, every entry is recorded at time 0.
            shown.push_back({ clock != nullptr ? clock->now : 0, message.text, message.is_error });
            emitted_on_message_thread.push_back(juce::MessageManager::existsAndIsCurrentThread());
        });
    }

    std::vector<Shown> shown;
    std::vector<bool> emitted_on_message_thread;
};

struct Post
{
    int time;
    bool is_error;
    const char* text;
};

struct Scenario
{
    const char* name;
    std::vector<Post> posts;
    std::vector<Shown> expected;
};

void PrintTo(const Scenario& scenario, std::ostream* out)
{
    *out << scenario.name;
}

class UserMessageHoldTimes : public testing::TestWithParam<Scenario>
{};

TEST_P(UserMessageHoldTimes, LineShowsAndClearsTextsAtTheirTimes)
{
    ManualClock clock;
    const auto channel = UserMessage::create(clock.scheduler());
    MessageLine line(*channel->get_impl(), &clock);

    // Moving the clock before each post lets expiries that fall due earlier fire first.
    for (const auto& post : GetParam().posts)
    {
        clock.advance_to(post.time);
        if (post.is_error)
            channel->post_error(post.text);
        else
            channel->post_info(post.text);
    }
    // 60000 ms lies past every hold in the table, so all expiries run and the line must end empty.
    clock.advance_to(60000);

    EXPECT_EQ(line.shown, GetParam().expected);
    EXPECT_TRUE(channel->get_impl()->get_info_text().isEmpty());
    EXPECT_TRUE(channel->get_impl()->get_error_text().isEmpty());
}

constexpr bool as_info = false;
constexpr bool as_error = true;

// In each scenario an expiry clears the whole line, not just the text it belongs to. For example,
// in the third scenario the info posted at 0 expires at 10000 and clears the line while the error
// from 4000 is still held, and the error's own expiry at 14000 clears it again.
INSTANTIATE_TEST_SUITE_P(
    UserMessage, UserMessageHoldTimes,
    testing::Values(
        Scenario { "ErrorAloneIsClearedAfterTenSeconds",
                   { { 0, as_error, "unreadable" } },
                   { { 0, "unreadable", as_error }, { 10000, "", as_info } } },
        Scenario { "InfoPostedWithTheErrorIsShownForTheInstantItsOwnTimeLasts",
                   { { 0, as_error, "unreadable" }, { 0, as_info, "saved" } },
                   { { 0, "unreadable", as_error }, { 10000, "saved", as_info }, { 10000, "", as_info } } },
        Scenario { "OlderInfoExpiryClearsTheLineWhileAnErrorIsPending",
                   { { 0, as_info, "saved" }, { 4000, as_error, "unreadable" } },
                   { { 0, "saved", as_info },
                     { 4000, "unreadable", as_error },
                     { 10000, "", as_info },
                     { 14000, "", as_info } } },
        Scenario { "InfoPostedDuringAnErrorWaitsForTheErrorsExpiry",
                   { { 0, as_error, "unreadable" }, { 3000, as_info, "saved" } },
                   { { 0, "unreadable", as_error }, { 10000, "saved", as_info }, { 13000, "", as_info } } },
        Scenario {
            "TwoInfosTheFirstExpiryClearsTheSecond",
            { { 0, as_info, "first" }, { 5000, as_info, "second" } },
            { { 0, "first", as_info }, { 5000, "second", as_info }, { 10000, "", as_info }, { 15000, "", as_info } } },
        Scenario { "TwoErrorsTheFirstExpiryClearsTheSecond",
                   { { 0, as_error, "first" }, { 5000, as_error, "second" } },
                   { { 0, "first", as_error },
                     { 5000, "second", as_error },
                     { 10000, "", as_info },
                     { 15000, "", as_info } } },
        Scenario { "HeldBackInfoClearedByAnOlderInfoExpiryIsNeverShown",
                   { { 0, as_info, "old" }, { 1000, as_error, "unreadable" }, { 2000, as_info, "new" } },
                   { { 0, "old", as_info },
                     { 1000, "unreadable", as_error },
                     { 10000, "", as_info },
                     { 11000, "", as_info },
                     { 12000, "", as_info } } }),
    [](const testing::TestParamInfo<Scenario>& param_info) { return std::string(param_info.param.name); });

// Expiries run through the framework's timers on the message thread and keep the shared state
// alive after the handle is gone, as when the processor closes before the line clears. The
// delay is shortened so that the message loop needs to run only briefly.
TEST(UserMessage, ExpiryRunsOnTheMessageThreadAfterTheHandleIsGone)
{
    std::vector<int> requested_delays;
    // Records each requested delay, then divides it by 500 so the real timer fires after a short
    // wait.
    auto channel = UserMessage::create([&](int delay_ms, std::function<void()> fn) {
        requested_delays.push_back(delay_ms);
        juce::Timer::callAfterDelay(delay_ms / 500, std::move(fn));
    });
    const auto impl = channel->get_impl();
    MessageLine line(*impl);

    channel->post_error("unreadable");
    // The handle is dropped before the expiry fires, yet the line must still get the clearing
    // message.
    channel.reset();

    ASSERT_TRUE(test::pump_until([&] { return line.shown.size() == 2; }));
    // Exactly one expiry was requested, with the default hold time.
    EXPECT_EQ(requested_delays, std::vector<int> { UserMessage::default_hold_ms });
    EXPECT_EQ(line.shown[1].text, "");
    EXPECT_FALSE(line.shown[1].is_error);
    EXPECT_TRUE(impl->get_error_text().isEmpty());
}

TEST(UserMessage, PostFromAnotherThreadIsShownOnTheMessageThread)
{
    ManualClock clock;
    const auto channel = UserMessage::create(clock.scheduler());
    MessageLine line(*channel->get_impl(), &clock);

    std::thread loader([&] { channel->post_error("Can't load - invalid format!"); });
    loader.join();
    // A post from another thread emits nothing straight away, so the line stays empty until the
    // message loop runs.
    EXPECT_TRUE(line.shown.empty());

    ASSERT_TRUE(test::pump_until([&] { return ! line.shown.empty(); }));
    EXPECT_EQ(line.shown, (std::vector<Shown> { { 0, "Can't load - invalid format!", true } }));
    // The emit happened on the message thread.
    EXPECT_EQ(line.emitted_on_message_thread, std::vector<bool> { true });
}

} // namespace user_message_tests_cpp
} // namespace vlmr
