#include "foundation/Linkable.h"

#include <algorithm>

namespace vlmr
{

Linkable::~Linkable()
{
    Linkable::unlink_all();
}

void Linkable::link(Linkable& receiver, Linkable& signal)
{
    signal.links.push_back(&receiver);
    receiver.links.push_back(&signal);
    if (signal.on_link)
        signal.on_link(&receiver);
    if (receiver.on_link)
        receiver.on_link(&signal);
}

void Linkable::unlink_all()
{
    // Indexing rather than iterators: the hooks run code of the other end, which
    // must not be able to invalidate this walk.
    // NOLINTNEXTLINE(modernize-loop-convert)
    for (size_t i = 0; i < links.size(); ++i)
    {
        Linkable* other = links[i];
        auto& theirs = other->links;
        theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
        if (other->on_unlink)
            other->on_unlink(this);
        if (on_unlink)
            on_unlink(other);
    }
    links.clear();
}

} // namespace vlmr
