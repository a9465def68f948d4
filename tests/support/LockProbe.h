#pragma once

#include <array>
#include <cstddef>

namespace vlmr::test
{

// Watches how the thread that holds it synchronises: every blocking mutex acquisition
// (pthread_mutex_lock, under every juce::CriticalSection and std::mutex), which mutexes they
// were, how many of them found the mutex held by another thread and so had to wait, and every
// yield or sleep (a spinning juce::SpinLock::enter yields once its short spin fails).
// Other threads are not watched. Try-locks never wait and are not counted.
// The probe replaces the C library's entry points for the whole process. Under a sanitizer it
// takes the place of the sanitizer's own interceptors and hands every call on to them, so the
// sanitizer still sees every lock it checks.
class ScopedLockProbe
{
public:
    static constexpr size_t max_mutexes = 256;

    struct Counts
    {
        size_t acquisitions = 0;
        // Acquisitions whose try failed first: the thread would have waited for another one.
        size_t contended = 0;
        size_t yields = 0;
        size_t sleeps = 0;
        // The distinct mutexes acquired, in order of first acquisition; the rest only count.
        std::array<const void*, max_mutexes> mutexes {};
        size_t num_mutexes = 0;
        size_t untracked_mutexes = 0;
    };

    ScopedLockProbe();
    ~ScopedLockProbe();

    ScopedLockProbe(const ScopedLockProbe&) = delete;
    ScopedLockProbe& operator=(const ScopedLockProbe&) = delete;

    Counts get_counts() const noexcept;
};

} // namespace vlmr::test
