#pragma once

#include "foundation/Property.h"
#include "foundation/Signal.h"
#include "uikit/Layoutable.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vlmr
{
// A tab button that draws nothing: pages are switched by code, never by the user.
class InvisibleTabBarButton : public juce::TabBarButton
{
public:
    using juce::TabBarButton::TabBarButton;
    void paintButton(juce::Graphics&, bool, bool) override {}
};

// Shows one child at a time, like pages, without a visible tab bar: no depth, no
// outline, buttons that draw nothing, transparent tab colours. Each page is named
// after its child's component name (its id in the kit). Message thread only.
class TabbedLayout : public juce::TabbedComponent, public Layoutable
{
public:
    TabbedLayout();

    // Adds child as the last page; the first page added becomes current. The
    // visibility flag is ignored: the tabbed component shows the current page.
    void add_child(juce::Component& child, bool add = true) override;

    void resized() override;
    void currentTabChanged(int new_index, const juce::String& new_name) override;
    juce::TabBarButton* createTabButton(const juce::String& tab_name, int tab_index) override;

    Signal<int, juce::String> _on_tab_change { "TabbedLayout::_on_tab_change" };
    SharedProperty<juce::String> _tab_name { "TabbedLayout::_tab_name", {} };
};
} // namespace vlmr
