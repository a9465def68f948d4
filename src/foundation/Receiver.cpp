#include "foundation/Receiver.h"

namespace vlmr
{

Receiver::~Receiver()
{
    unlink_all();
    // Posted calls that hold a weak reference must see this receiver as gone
    // before any of its members are.
    masterReference.clear();
}

} // namespace vlmr
