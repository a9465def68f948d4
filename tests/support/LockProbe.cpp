#include "LockProbe.h"

#include <pthread.h>
#include <sched.h>
#include <time.h>

namespace
{
// Plain thread-locals of the executable: reading them neither locks nor allocates.
thread_local bool probing = false;
thread_local vlmr::test::ScopedLockProbe::Counts counts;

void record_mutex(const void* mutex) noexcept
{
    ++counts.acquisitions;
    for (size_t i = 0; i < counts.num_mutexes; ++i)
        if (counts.mutexes[i] == mutex)
            return;
    if (counts.num_mutexes < counts.mutexes.size())
        counts.mutexes[counts.num_mutexes++] = mutex;
    else
        ++counts.untracked_mutexes;
}
} // namespace

// The C library's own implementations, reached under names the replacements below do not take.
// A sanitizer's runtime, linked into the executable, offers its interceptors under the public
// names (weakly, so the replacements below win) and under __interceptor_ names, which the
// replacements hand on to, so that the sanitizer still sees every lock. Outside a sanitizer
// build, and for a call the sanitizer does not intercept, those names stay null.
extern "C"
{
    int brimvale_real_mutex_lock(pthread_mutex_t* mutex);
    __asm__(".symver brimvale_real_mutex_lock, __pthread_mutex_lock@GLIBC_2.2.5");
    int __sched_yield() noexcept;
    int __nanosleep(const struct timespec* duration, struct timespec* remaining);
    [[gnu::weak]] int __interceptor_pthread_mutex_lock(pthread_mutex_t* mutex);
    [[gnu::weak]] int __interceptor_sched_yield();
    [[gnu::weak]] int __interceptor_nanosleep(const struct timespec* duration, struct timespec* remaining);

    int pthread_mutex_lock(pthread_mutex_t* mutex) noexcept
    {
        if (probing)
        {
            record_mutex(mutex);
            if (pthread_mutex_trylock(mutex) == 0)
                return 0;
            ++counts.contended;
        }
        if (__interceptor_pthread_mutex_lock != nullptr)
            return __interceptor_pthread_mutex_lock(mutex);
        return brimvale_real_mutex_lock(mutex);
    }

    int sched_yield() noexcept
    {
        if (probing)
            ++counts.yields;
        if (__interceptor_sched_yield != nullptr)
            return __interceptor_sched_yield();
        return __sched_yield();
    }

    int nanosleep(const struct timespec* duration, struct timespec* remaining)
    {
        if (probing)
            ++counts.sleeps;
        if (__interceptor_nanosleep != nullptr)
            return __interceptor_nanosleep(duration, remaining);
        return __nanosleep(duration, remaining);
    }
}

namespace vlmr::test
{

ScopedLockProbe::ScopedLockProbe()
{
    counts = {};
    probing = true;
}

ScopedLockProbe::~ScopedLockProbe()
{
    probing = false;
}

ScopedLockProbe::Counts ScopedLockProbe::get_counts() const noexcept
{
    return counts;
}

} // namespace vlmr::test
