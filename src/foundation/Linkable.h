#pragma once

#include <functional>
#include <vector>

namespace vlmr
{

// One end of a signal/slot connection. Both ends record every link, so that the
// end destroyed first can tell the other one and no dangling connection is left.
// Message thread only; no locking.
class Linkable
{
public:
    using LinkHook = std::function<void(Linkable*)>;

    Linkable() = default;
    virtual ~Linkable();

    Linkable(const Linkable&) = delete;
    Linkable& operator=(const Linkable&) = delete;

    // Records one link in both directions; a pair linked twice holds two entries
    // on each side, so that each connection is released on its own.
    static void link(Linkable& receiver, Linkable& signal);

    // Forgets every link of this object, telling each other end through the hooks.
    virtual void unlink_all();

    const std::vector<Linkable*>& get_links() const noexcept { return links; }

    LinkHook on_link;
    LinkHook on_unlink;

private:
    std::vector<Linkable*> links;
};

} // namespace vlmr
