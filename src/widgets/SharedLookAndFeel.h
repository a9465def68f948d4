#pragma once

#include "widgets/LookAndFeel.h"

#include <memory>

namespace vlmr
{
// The process's one LookAndFeel, shared by every open editor and installed as
// the framework's default while anyone holds it. An editor keeps its handle as
// a member declared before its components, so the look-and-feel outlives them.
// When the last handle goes, open menus are dismissed and the framework's
// default is reset before the instance is deleted: components that are still
// alive (another plug-in's, a late one of ours) fall back to the framework's
// own look instead of reaching a deleted one. Message thread only.
class SharedLookAndFeel
{
public:
    using Handle = std::shared_ptr<LookAndFeel>;

    // The live instance, or a new one installed as the default.
    static Handle acquire();

private:
    static void release(LookAndFeel* look_and_feel);
    static std::weak_ptr<LookAndFeel>& current();
};
} // namespace vlmr
