#pragma once

#include <sys/resource.h>

namespace vlmr::test
{

// The processor time this process has spent so far, user and system, in seconds.
inline double process_cpu_seconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace vlmr::test
