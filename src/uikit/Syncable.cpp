/*
 * Exposes sync_to to the layout text as its "sync_to" attribute.
 */
#include "uikit/Syncable.h"

#include "uikit/Layoutable.h"

namespace vlmr
{
Syncable::Syncable(Layoutable& layoutable)
{
    layoutable.add_string_attribute("sync_to", sync_to);
}
} // namespace vlmr
