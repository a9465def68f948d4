#include "state/HostChangeNotice.h"

namespace vlmr
{

HostChangeNotice::~HostChangeNotice()
{
    cancelPendingUpdate();
}

void HostChangeNotice::set_callback(std::function<void()> callback)
{
    tell_host = std::move(callback);
}

void HostChangeNotice::changed(bool by_undo_or_redo)
{
    if (! tell_host)
        return;
    // The framework's undo and redo open no step through our manager; every change one of them
    // makes runs inside that single call, so the pending update gathers them into one notice,
    // and whatever comes after it is a new action.
    if (by_undo_or_redo)
    {
        reported = false;
        triggerAsyncUpdate();
        return;
    }
    if (reported)
        return;
    reported = true;
    triggerAsyncUpdate();
}

void HostChangeNotice::handleAsyncUpdate()
{
    if (tell_host)
        tell_host();
}

} // namespace vlmr
