#pragma once

#include "foundation/Signal.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace vlmr
{

// The channel that carries information and error texts to the editor's message line; each text
// is cleared again after its hold time.
// Threads: the texts and the signal belong to the message thread. A text posted on another
// thread (a host state load) is handed to the message thread and published there; expiries
// run on the message thread.
class UserMessage
{
public:
    struct Msg
    {
        juce::String text;
        bool is_error = false;
    };

    // The state that the handle and its pending expiries share; the message line keeps it too.
    class UserMessageImpl
    {
    public:
        const juce::String& get_info_text() const noexcept { return info_text; }
        const juce::String& get_error_text() const noexcept { return error_text; }

        // An emitted message replaces what the line shows; an empty text clears it.
        Signal<Msg> _on_message;

    private:
        friend class UserMessage;

        juce::String info_text;
        juce::String error_text;
    };

    // Runs a function once, on the message thread, after the given number of milliseconds.
    using Scheduler = std::function<void(int delay_ms, std::function<void()> fn)>;

    static constexpr int default_hold_ms = 10000;

    static std::shared_ptr<UserMessage> create();
    // The same channel on another clock, so that the hold times can be tested without waiting.
    static std::shared_ptr<UserMessage> create(Scheduler scheduler);

    void post_info(const juce::String& text);
    void post_error(const juce::String& text);

    const std::shared_ptr<UserMessageImpl>& get_impl() const noexcept { return impl; }

private:
    explicit UserMessage(Scheduler scheduler);

    void post(const Msg& message, int hold_ms);
    static void publish(const std::shared_ptr<UserMessageImpl>& impl, const Scheduler& schedule, const Msg& message,
                        int hold_ms);
    static void expire(UserMessageImpl& impl, const Msg& message);

    std::shared_ptr<UserMessageImpl> impl;
    int error_hold_ms = default_hold_ms;
    int info_hold_ms = default_hold_ms;
    Scheduler schedule;

    JUCE_DECLARE_NON_COPYABLE(UserMessage)
};

} // namespace vlmr
