#include "foundation/UserMessage.h"

#include "foundation/DelayedCall.h"

#include <juce_events/juce_events.h>

namespace vlmr
{

namespace user_message_cpp
{
bool is_message_thread_or_none()
{
    const auto* message_manager = juce::MessageManager::getInstanceWithoutCreating();
    return message_manager == nullptr || message_manager->isThisTheMessageThread();
}
} // namespace user_message_cpp

std::shared_ptr<UserMessage> UserMessage::create()
{
    return create(call_after_delay);
}

std::shared_ptr<UserMessage> UserMessage::create(Scheduler scheduler)
{
    return std::shared_ptr<UserMessage>(new UserMessage(std::move(scheduler)));
}

UserMessage::UserMessage(Scheduler scheduler)
    : impl(std::make_shared<UserMessageImpl>()),
      schedule(std::move(scheduler))
{}

void UserMessage::post_info(const juce::String& text)
{
    post({ text, false }, info_hold_ms);
}

void UserMessage::post_error(const juce::String& text)
{
    post({ text, true }, error_hold_ms);
}

void UserMessage::post(const Msg& message, int hold_ms)
{
    // Signals and the texts are message-thread only; a post from the host's loading thread
    // would race with the expiries and the message line.
    if (user_message_cpp::is_message_thread_or_none())
    {
        publish(impl, schedule, message, hold_ms);
        return;
    }
    juce::MessageManager::callAsync([shared_impl = impl, shared_schedule = schedule, message, hold_ms] {
        publish(shared_impl, shared_schedule, message, hold_ms);
    });
}

void UserMessage::publish(const std::shared_ptr<UserMessageImpl>& impl, const Scheduler& schedule, const Msg& message,
                          int hold_ms)
{
    if (message.is_error)
        impl->error_text = message.text;
    else
        impl->info_text = message.text;

    // An information text waits while an error is shown; the error's expiry brings it up.
    if (message.is_error || impl->error_text.isEmpty())
        impl->_on_message.emit(message);

    schedule(hold_ms, [shared_impl = impl, message] { expire(*shared_impl, message); });
}

void UserMessage::expire(UserMessageImpl& impl, const Msg& message)
{
    // Clears whatever text of this kind is pending by now, not only the one it was scheduled
    // for, and always tells the line what remains to show.
    if (message.is_error)
        impl.error_text = juce::String();
    else
        impl.info_text = juce::String();

    impl._on_message.emit({ impl.info_text, false });
}

} // namespace vlmr
