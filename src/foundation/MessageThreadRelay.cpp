#include "foundation/MessageThreadRelay.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <vector>

namespace vlmr
{
namespace message_thread_relay_cpp
{
constexpr int hub_tick_ms = 10;
} // namespace message_thread_relay_cpp

// Exists exactly while relays exist. Its list is touched on the message thread
// only, so it needs no lock; deliveries may create and destroy relays, so during a
// pass a removed relay leaves a null entry that is swept once the pass is over.
class MessageThreadRelay::Hub : private juce::Timer
{
public:
    static void add(MessageThreadRelay* relay)
    {
        if (instance == nullptr)
            instance = new Hub();
        instance->relays.push_back(relay);
        ++instance->live_relays;
    }

    static void remove(MessageThreadRelay* relay)
    {
        jassert(instance != nullptr);
        auto& relays = instance->relays;
        auto found = std::find(relays.begin(), relays.end(), relay);
        jassert(found != relays.end());
        *found = nullptr;
        --instance->live_relays;
        if (instance->passes_running == 0)
            instance->sweep();
    }

    static void deliver_now()
    {
        if (instance != nullptr)
            instance->run_pass();
    }

    static size_t get_num_relays() { return instance == nullptr ? 0 : instance->live_relays; }

private:
    Hub() { startTimer(message_thread_relay_cpp::hub_tick_ms); }

    void timerCallback() override { run_pass(); }

    void run_pass()
    {
        ++passes_running;
        // Indexing, not iterating: a delivery may append relays.
        // NOLINTNEXTLINE(modernize-loop-convert)
        for (size_t i = 0; i < relays.size(); ++i)
        {
            auto* relay = relays[i];
            if (relay == nullptr || ! relay->pending.exchange(false, std::memory_order_acq_rel))
                continue;
            const auto delivery = relay->deliver;
            (*delivery)();
        }
        --passes_running;
        if (passes_running == 0)
            sweep();
    }

    // May delete the hub, so it is the last thing any caller does with it.
    void sweep()
    {
        relays.erase(std::remove(relays.begin(), relays.end(), nullptr), relays.end());
        if (live_relays == 0)
        {
            instance = nullptr;
            delete this;
        }
    }

    static Hub* instance;

    std::vector<MessageThreadRelay*> relays;
    size_t live_relays = 0;
    int passes_running = 0;
};

MessageThreadRelay::Hub* MessageThreadRelay::Hub::instance = nullptr;

MessageThreadRelay::MessageThreadRelay(std::function<void()> deliver_fn)
    : deliver(std::make_shared<const std::function<void()>>(std::move(deliver_fn)))
{
    JUCE_ASSERT_MESSAGE_THREAD
    jassert(*deliver != nullptr);
    Hub::add(this);
}

MessageThreadRelay::~MessageThreadRelay()
{
    JUCE_ASSERT_MESSAGE_THREAD
    Hub::remove(this);
}

void MessageThreadRelay::deliver_pending()
{
    JUCE_ASSERT_MESSAGE_THREAD
    Hub::deliver_now();
}

size_t MessageThreadRelay::get_num_relays()
{
    return Hub::get_num_relays();
}

} // namespace vlmr
