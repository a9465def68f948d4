/*
 * Pairs a critical section with an atomic entry count, raised once locked and lowered before
 * unlocking.
 */
#include "foundation/LockWithCounter.h"

namespace vlmr
{

void LockWithCounter::enter() const noexcept
{
    section.enter();
    ++holders;
}

void LockWithCounter::exit() const noexcept
{
    --holders;
    section.exit();
}

int LockWithCounter::get_holders() const noexcept
{
    return holders.load();
}

} // namespace vlmr
