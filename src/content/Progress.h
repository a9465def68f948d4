#pragma once

#include <functional>

namespace vlmr
{

// What a long job gets to report how far it is and to learn that it should give up, so that
// the job needs nothing of whatever shows it. Both calls are made on the job's worker thread.
struct Progress
{
    // 0 is an empty bar, 1 a full one.
    std::function<void(float)> set_progress;
    // True once the user cancelled or whatever shows the job is going away; a job checks it
    // between its steps (never in the middle of writing a file) and returns early.
    std::function<bool()> should_stop;
};

} // namespace vlmr
