#pragma once

#include "foundation/Signal.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

namespace vlmr
{

// Made on the stack by a component callback that emits a chain of signals: once a
// slot destroys the signal being emitted or the component, the rest of the chain
// is skipped. Message thread only.
class SafeEmitter
{
public:
    explicit SafeEmitter(juce::Component* component_to_watch = nullptr) : component(component_to_watch) {}

    // Returns true when the caller must stop the chain.
    template <typename... Args, typename... Values>
    bool emit(Signal<Args...>& signal, Values&&... values)
    {
        if (stopped)
            return true;
        if (component == nullptr)
        {
            stopped = signal.emit(std::forward<Values>(values)...);
            return stopped;
        }
        const juce::WeakReference<juce::Component> watched(component);
        stopped = signal.emit(std::forward<Values>(values)...) || watched.get() == nullptr;
        return stopped;
    }

    bool is_stopped() const noexcept { return stopped; }

private:
    juce::Component* component;
    bool stopped = false;
};

} // namespace vlmr
