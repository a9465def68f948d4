#pragma once

#include "foundation/Receiver.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace vlmr
{

// The part of every Signal that does not depend on the argument list: slot
// storage, ids, the emit guard and the link bookkeeping.
class SignalBase : public Linkable
{
public:
    ~SignalBase() override;

    const juce::String& get_debug_name() const noexcept { return debug_name; }
    void set_debug_name(const juce::String& name) { debug_name = name; }

    // Removes every slot whose receiver is `other`, keeping the order of the rest.
    // Runs as this signal's on_unlink hook whenever a receiver goes.
    void drop_slots_of(Linkable* other);

    size_t get_num_slots() const noexcept { return slots.size(); }
    std::vector<int> get_slot_ids() const;
    bool is_emitting() const noexcept { return emitting; }

protected:
    explicit SignalBase(juce::String name);

    struct Slot
    {
        virtual ~Slot() = default;
        Linkable* receiver = nullptr;
        int id = 0;
        bool connected = true;
    };

    // Type-erased call of one slot; lets one emit loop serve every argument list
    // without an allocation for the call itself.
    struct SlotCaller
    {
        void* context;
        void (*call)(void* context, Slot& slot);
    };

    void add_slot(Receiver& receiver, std::shared_ptr<Slot> slot);
    bool run_emit(SlotCaller caller);

private:
    juce::String debug_name;
    // Shared ownership so that a slot which drops itself (or is dropped by its own
    // call) stays alive until its call has returned.
    std::vector<std::shared_ptr<Slot>> slots;
    bool emitting = false;
    int next_slot_id = 0;
    std::function<void()> emit_abort_hook;

    JUCE_DECLARE_WEAK_REFERENCEABLE(SignalBase)
};

// A named multicast notification. Slots run in connection order; an emit started
// while this signal is emitting is dropped; a slot added during an emit is not
// called by it and a slot dropped during it is skipped. A connection ends only
// when its receiver or its signal is destroyed.
//
// Threads: a Signal does no locking and every emit allocates, so it is emitted on
// the message thread. Code on a host or audio thread never emits a Signal; such an
// object stores its value atomically and calls post() on a MessageThreadRelay it
// owns (foundation/MessageThreadRelay.h). The relay only raises an atomic flag; a
// message-thread timer hub collects the raised flags every 10 ms and runs each
// relay's delivery, which reads the current value and emits the Signal there.
// Several posts between two ticks give one emit with the latest value.
template <typename... Args>
class Signal : public SignalBase
{
public:
    using Function = std::function<void(Args...)>;

    explicit Signal(const juce::String& name = "w/o debug name") : SignalBase(name) {}

    void connect(Receiver& receiver, Function fn)
    {
        jassert(fn != nullptr);
        auto slot = std::make_shared<TypedSlot>();
        slot->fn = std::move(fn);
        add_slot(receiver, std::move(slot));
    }

    template <class Object, class Owner, class Result, class... Params>
    void connect(Object& object, Result (Owner::*method)(Params...))
    {
        static_assert(std::is_base_of_v<Receiver, Object>, "the object must be a Receiver");
        connect(static_cast<Receiver&>(object),
                [&object, method](Args... args) { (object.*method)(std::forward<Args>(args)...); });
    }

    template <class Object, class Owner, class Result, class... Params>
    void connect(Object& object, Result (Owner::*method)(Params...) const)
    {
        static_assert(std::is_base_of_v<Receiver, Object>, "the object must be a Receiver");
        connect(static_cast<Receiver&>(object),
                [&object, method](Args... args) { (object.*method)(std::forward<Args>(args)...); });
    }

    // Returns true only when this signal was destroyed by one of its slots; the
    // caller must then touch neither the signal nor the object that owned it.
    bool emit(Args... args)
    {
        auto call_one = [&](Slot& slot) { static_cast<TypedSlot&>(slot).fn(args...); };
        using CallOne = decltype(call_one);
        return run_emit({ &call_one, [](void* context, Slot& slot) { (*static_cast<CallOne*>(context))(slot); } });
    }

private:
    struct TypedSlot : Slot
    {
        Function fn;
    };
};

} // namespace vlmr
