/*
 * Fills the layout half of the maker table: each container word maps to a lambda that
 * default-constructs its type, so the reader can create containers knowing only the word.
 * Assigning through [] replaces any earlier maker for the same word.
 */
#include "uikit/NodeMakers.h"

#include "uikit/ArcLayout.h"
#include "uikit/Layouts.h"
#include "uikit/SelectableLayout.h"
#include "uikit/TabbedLayout.h"

namespace vlmr
{
namespace node_makers_cpp
{
// Layout must be default-constructible; each call of the returned maker hands over a new component
// through its unique_ptr.
template <class Layout>
NodeMakers::Maker maker_of()
{
    return []() -> std::unique_ptr<juce::Component> { return std::make_unique<Layout>(); };
}
} // namespace node_makers_cpp

void add_layout_makers(NodeMakers& makers)
{
    using namespace node_makers_cpp;
    makers.layouts["VL"] = maker_of<V_Layout>();
    makers.layouts["HL"] = maker_of<H_Layout>();
    makers.layouts["TL"] = maker_of<TabbedLayout>();
    makers.layouts["SVL"] = maker_of<SelectableLayout<V_Layout>>();
    makers.layouts["SHL"] = maker_of<SelectableLayout<H_Layout>>();
    makers.layouts["LL"] = maker_of<Layered_Layout>();
    makers.layouts["FPL"] = maker_of<FixedPosLayout>();
    makers.layouts["ArcLayout"] = maker_of<ArcLayout>();
}
} // namespace vlmr
