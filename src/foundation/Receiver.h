#pragma once

#include "foundation/Linkable.h"

#include <juce_core/juce_core.h>

namespace vlmr
{

// Base of every object that owns slots: destroying it removes its slots from
// every signal it is connected to. Message thread only; the weak reference that
// message-thread slots hold is the one thing other threads copy.
class Receiver : public Linkable
{
public:
    Receiver() = default;
    ~Receiver() override;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE(Receiver)
};

} // namespace vlmr
