#include "uikit/TabbedLayout.h"

namespace vlmr
{
TabbedLayout::TabbedLayout() : juce::TabbedComponent(juce::TabbedButtonBar::TabsAtTop), Layoutable(this)
{
    setOutline(0);
    resized();
    repaint();
}

void TabbedLayout::add_child(juce::Component& child, bool)
{
    Layoutable::add_child(child, false);
    addChildComponent(child);
    addTab(child.getName(), juce::Colours::transparentBlack, &child, false);
    // The framework shows a page only when it becomes current; a later page that
    // arrives visible would otherwise cover the current one.
    if (getCurrentContentComponent() != &child)
        child.setVisible(false);
}

void TabbedLayout::resized()
{
    for (int i = 0; i < getNumTabs(); ++i)
        setTabBackgroundColour(i, juce::Colours::transparentBlack);
    if (getTabBarDepth() != 0)
        setTabBarDepth(0); // lays out again through resized
    juce::TabbedComponent::resized();
}

void TabbedLayout::currentTabChanged(int new_index, const juce::String& new_name)
{
    // Listeners must not delete this layout from here: the framework's tab code
    // goes on using it after this returns. Post the deletion instead.
    _on_tab_change.emit(new_index, new_name);
    _tab_name.set(new_name);
}

juce::TabBarButton* TabbedLayout::createTabButton(const juce::String& tab_name, int)
{
    return new InvisibleTabBarButton(tab_name, getTabbedButtonBar());
}
} // namespace vlmr
