#pragma once

#include <juce_events/juce_events.h>

#include <atomic>

namespace vlmr::test
{

// Counts the objects of one test that were created and destroyed, and how many of them were
// destroyed off the message thread.
struct Lifetimes
{
    std::atomic<int> created { 0 };
    std::atomic<int> destroyed { 0 };
    std::atomic<int> destroyed_off_message_thread { 0 };

    int alive() const { return created - destroyed; }
};

// A published object whose destructor records the thread it ran on; `serial` lets a reader
// check the order in which it sees objects, `alive` catches use after destruction.
struct TrackedObject
{
    static constexpr int alive_mark = 0x5a5a5a5a;

    TrackedObject(Lifetimes& lifetimes_to_use, int serial_number) : lifetimes(lifetimes_to_use), serial(serial_number)
    {
        ++lifetimes.created;
    }

    ~TrackedObject()
    {
        alive = 0;
        if (! juce::MessageManager::existsAndIsCurrentThread())
            ++lifetimes.destroyed_off_message_thread;
        ++lifetimes.destroyed;
    }

    Lifetimes& lifetimes;
    const int serial;
    volatile int alive = alive_mark;
};

} // namespace vlmr::test
