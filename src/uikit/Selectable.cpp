/*
 * Destruction clears the shared selection if it points here, then signals listeners and unlinks.
 */
#include "uikit/Selectable.h"

namespace vlmr
{
Selectable::~Selectable()
{
    if (_the_selected.get() == this)
        _the_selected.set(nullptr);
    _on_dtor.emit();
    unlink_all();
}
} // namespace vlmr
