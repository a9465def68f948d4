#include "foundation/Signal.h"

namespace vlmr
{

SignalBase::SignalBase(juce::String name) : debug_name(std::move(name))
{
    on_unlink = [this](Linkable* other) { drop_slots_of(other); };
}

SignalBase::~SignalBase()
{
    // An emit of this signal further up the stack must return at once after the
    // slot that is destroying us, without touching any member.
    if (emit_abort_hook)
        emit_abort_hook();
    masterReference.clear();
    // Unlink here rather than in ~Linkable: the hook drops slots of this object,
    // which must still be whole when it runs.
    unlink_all();
    on_unlink = nullptr;
}

void SignalBase::drop_slots_of(Linkable* other)
{
    for (auto i = slots.size(); i-- > 0;)
    {
        if (slots[i]->receiver != other)
            continue;
        slots[i]->connected = false;
        slots.erase(slots.begin() + (std::ptrdiff_t)i);
    }
}

std::vector<int> SignalBase::get_slot_ids() const
{
    std::vector<int> ids;
    ids.reserve(slots.size());
    for (const auto& slot : slots)
        ids.push_back(slot->id);
    return ids;
}

void SignalBase::add_slot(Receiver& receiver, std::shared_ptr<Slot> slot)
{
    slot->receiver = &receiver;
    slot->id = next_slot_id++;
    slots.push_back(std::move(slot));
    Linkable::link(receiver, *this);
}

bool SignalBase::run_emit(SlotCaller caller)
{
    if (emitting)
        return false;
    emitting = true;
    bool destroyed = false;
    emit_abort_hook = [&destroyed] { destroyed = true; };

    const auto snapshot = slots;
    for (const auto& slot : snapshot)
    {
        if (! slot->connected)
            continue;
        caller.call(caller.context, *slot);
        if (destroyed)
            return true;
    }

    emit_abort_hook = nullptr;
    emitting = false;
    return false;
}

} // namespace vlmr
