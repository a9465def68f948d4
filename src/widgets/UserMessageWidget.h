#pragma once

#include "foundation/UserMessage.h"
#include "widgets/TextLabel.h"

#include <memory>

namespace vlmr
{
// The editor's message line: the latest text of the user-message channel, errors in red and
// information in green. The channel decides what shows when (an error holds the line for its
// hold time, an expired text makes way for the current information).
// Threads: a message that reaches the slot off the message thread (a host's loading thread)
// is handed to the message thread and dropped there when the line is gone; the line itself is
// changed and repainted only on the message thread.
class UserMessageWidget : public TextLabel
{
public:
    UserMessageWidget();

    // Called once by the editor; keeps the channel's shared state alive with the line.
    void connect(const UserMessage& channel);

    NamedColour info_clr { "dialog_green" };
    NamedColour error_clr { "dialog_red" };

private:
    static void show_on_message_thread(const juce::Component::SafePointer<UserMessageWidget>& line,
                                       const UserMessage::Msg& message);
    void show(const UserMessage::Msg& message);

    std::shared_ptr<UserMessage::UserMessageImpl> channel_impl;

    JUCE_DECLARE_NON_COPYABLE(UserMessageWidget)
};
} // namespace vlmr
