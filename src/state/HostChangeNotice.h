#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace vlmr
{

// Tells the host that the state it saves has changed where it cannot see it (no automatable
// parameter moved), once per user action: the first change in an undo step asks for a notice,
// which goes out on a later turn of the message loop, after the step's own changes; further
// changes in the same step (a drag's flood of them) add nothing. An undo or a redo is an action
// of its own.
// Message thread only (or a thread that holds the message manager's lock).
class HostChangeNotice : private juce::AsyncUpdater
{
public:
    HostChangeNotice() = default;
    ~HostChangeNotice() override;

    // The host's side of the notice; changes made before there is one ask for nothing.
    void set_callback(std::function<void()> tell_host);
    // A change of the saved state; `by_undo_or_redo` when undo or redo made it.
    void changed(bool by_undo_or_redo);
    // A new undo step opens: its first change is a new action.
    void new_action() noexcept { reported = false; }

private:
    void handleAsyncUpdate() override;

    std::function<void()> tell_host;
    // Whether the action under way has asked for its notice.
    bool reported = false;

    JUCE_DECLARE_NON_COPYABLE(HostChangeNotice)
};

} // namespace vlmr
