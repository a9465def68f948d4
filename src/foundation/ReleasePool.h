#pragma once

#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

namespace vlmr
{

// Keeps every object published to the audio thread alive until the pool is its last holder, and
// then frees it in the sweep, so that memory is only ever released on the message thread.
// Threads: keep_alive runs on the message thread (any thread is safe), the sweep on the message
// thread; a real-time audio thread never touches the pool. A thread that may free (the processing
// thread of a non-real-time host) may release single objects itself. `entries` is guarded by
// `entries_lock`.
class ReleasePool : public juce::Timer
{
public:
    // One pool per process, shared by every plug-in instance; the first holder creates it.
    using Handle = juce::SharedResourcePointer<ReleasePool>;

    static constexpr int sweep_interval_ms = 1000;

    ReleasePool();
    ~ReleasePool() override;

    // Adds a reference to the process-wide pool. If nobody else holds the pool, it is created
    // for this call and destroyed again at its end, which releases `value` at once.
    static void keep_alive(std::shared_ptr<const void> value);

    // The sweep: frees every object that only the pool still holds.
    void timerCallback() override;

    // Frees `object` now, on the calling thread, if only the pool still holds it, instead of
    // leaving it to the message thread's next sweep. True when the pool no longer holds it (freed
    // here, or never or no longer kept); false while someone else still holds it. Only for
    // objects whose destruction is safe on the calling thread.
    bool release_if_unused(const std::weak_ptr<const void>& object);

private:
    void add(std::shared_ptr<const void> value);

    // Type-erased, yet sharing the stored object's control block, so use_count() is the object's.
    std::vector<std::shared_ptr<const void>> entries;
    juce::CriticalSection entries_lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ReleasePool)
};

} // namespace vlmr
