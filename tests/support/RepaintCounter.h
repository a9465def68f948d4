#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vlmr::test
{
// Counts the repaints a visible component, or any of its children, asks for, without a window:
// every repaint passes the framework's cached-image hook of the component and of each ancestor
// on its way to the window. Installed with setCachedComponentImage, which hands it to the
// component; the count and the area asked for belong to the test.
class RepaintCounter : public juce::CachedComponentImage
{
public:
    RepaintCounter(juce::Component& watched_component, int& counter, juce::Rectangle<int>* asked_area = nullptr)
        : watched(watched_component),
          count(counter),
          area(asked_area)
    {}

    void paint(juce::Graphics&) override {}
    bool invalidateAll() override { return counted(watched.getLocalBounds()); }
    bool invalidate(const juce::Rectangle<int>& asked) override { return counted(asked); }
    void releaseResources() override {}

private:
    // False stops the repaint here: nothing above an offscreen component would paint it.
    bool counted(juce::Rectangle<int> asked)
    {
        ++count;
        if (area != nullptr)
            *area = area->isEmpty() ? asked : area->getUnion(asked);
        return false;
    }

    juce::Component& watched;
    int& count;
    juce::Rectangle<int>* area;
};
} // namespace vlmr::test
