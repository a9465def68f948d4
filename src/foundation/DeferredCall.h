#pragma once

#include <functional>
#include <utility>

namespace vlmr
{

// Runs a stored function when the scope that owns it ends: made inside a locked block it runs
// before the lock is left, made before the lock it runs after.
class DeferredCall
{
public:
    explicit DeferredCall(std::function<void()> fn_to_run) : fn(std::move(fn_to_run)) {}

    ~DeferredCall()
    {
        if (! fn)
            return;

        // A destructor runs during unwinding too; an escaping exception would end the process.
        try
        {
            fn();
        }
        catch (...)
        {}
    }

    DeferredCall(const DeferredCall&) = delete;
    DeferredCall& operator=(const DeferredCall&) = delete;
    DeferredCall(DeferredCall&&) = delete;
    DeferredCall& operator=(DeferredCall&&) = delete;

private:
    std::function<void()> fn;
};

} // namespace vlmr
