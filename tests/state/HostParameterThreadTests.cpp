#include "HostParameterFixture.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <thread>
#include <vector>

// Counts the allocations of threads that ask for it. The replacement serves the whole
// runner, but counts only while the calling thread's flag is raised.
namespace
{
thread_local bool count_allocations = false;
std::atomic<long> counted_allocations { 0 };

void* allocate(std::size_t size)
{
    if (count_allocations)
        ++counted_allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate(size); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate(size); } catch (...) { return nullptr; }
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace vlmr::test
{
namespace
{

// Lives and dies on the message thread while the host automates.
struct ShortLivedListener : Receiver
{
    ShortLivedListener(FloatValue& value, std::atomic<int>& off_thread_calls, float& last_value)
    {
        value._on_value01_changed.connect(*this, [&](float v) {
            if (! juce::MessageManager::existsAndIsCurrentThread())
                ++off_thread_calls;
            last_value = v;
        });
        value._on_gesture_changed.connect(*this, [&](bool) {
            if (! juce::MessageManager::existsAndIsCurrentThread())
                ++off_thread_calls;
        });
    }
};

TEST(HostParameterThreads, AutomationWhileSlotsComeAndGoNeverEmitsOffTheMessageThreadNorAllocates)
{
    HostParameterRig rig;
    auto gain = rig.bind("wave_1_gain"); // automatable: notifies from any thread
    auto& parameter = rig.processor.parameter("wave_1_gain");

    std::atomic<int> off_thread_calls { 0 };
    std::atomic<bool> stop { false };
    std::atomic<int> changes { 0 };
    float last_value = -1.0f;
    constexpr float final_value = 0.625f;

    counted_allocations = 0;
    std::thread host([&] {
        count_allocations = true;
        for (int i = 0; ! stop || i < 20000; ++i)
        {
            if (i % 1000 == 0)
                parameter.beginChangeGesture();
            parameter.setValueNotifyingHost(static_cast<float>(i % 100) / 100.0f);
            if (i % 1000 == 999)
                parameter.endChangeGesture();
            ++changes;
        }
        parameter.setValueNotifyingHost(final_value);
        count_allocations = false;
    });

    // Enough rounds to span many hub ticks while the host keeps automating.
    std::vector<std::unique_ptr<ShortLivedListener>> listeners;
    for (int round = 0; round < 100; ++round)
    {
        listeners.push_back(std::make_unique<ShortLivedListener>(*gain, off_thread_calls, last_value));
        if (listeners.size() > 3)
            listeners.erase(listeners.begin());
        pump_messages(2);
    }
    stop = true;
    host.join();

    EXPECT_TRUE(pump_until([&] { return last_value == final_value; }));
    EXPECT_EQ(off_thread_calls, 0);
    EXPECT_EQ(counted_allocations, 0) << "over " << changes << " changes";
}

} // namespace
} // namespace vlmr::test
