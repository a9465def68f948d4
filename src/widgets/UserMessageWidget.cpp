/*
 * Connects the line to a user-message channel and shows each message in the colour of its kind,
 * always on the message thread.
 */
#include "widgets/UserMessageWidget.h"

namespace vlmr
{
UserMessageWidget::UserMessageWidget() : TextLabel({}) {}

void UserMessageWidget::connect(const UserMessage& channel)
{
    // Holding the channel's shared state keeps the signal this slot is connected to alive as long
    // as the line.
    channel_impl = channel.get_impl();
    // The weak reference is made here, on the message thread; another thread only copies it.
    const juce::Component::SafePointer<UserMessageWidget> self(this);
    channel_impl->_on_message.connect(
        *this, [self](const UserMessage::Msg& message) { show_on_message_thread(self, message); });
}

void UserMessageWidget::show_on_message_thread(const juce::Component::SafePointer<UserMessageWidget>& line,
                                               const UserMessage::Msg& message)
{
    // On the message thread the message shows at once; from another thread it is queued, and the
    // copied SafePointer is checked when the call runs.
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        if (line != nullptr)
            line->show(message);
        return;
    }
    juce::MessageManager::callAsync([line, message] {
        if (line != nullptr)
            line->show(message);
    });
}

void UserMessageWidget::show(const UserMessage::Msg& message)
{
    // The colour is set before the text so the repaint draws the new text in its new colour.
    text_clr = message.is_error ? error_clr : info_clr;
    set_text(message.text);
    repaint();
}
} // namespace vlmr
