#pragma once

#include "foundation/Receiver.h"
#include "uikit/ColourRegistry.h"
#include "uikit/Layoutable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

namespace vlmr::test
{
// The smallest widget: a component with a Layoutable that paints only its frame.
struct PlainWidget : juce::Component, Layoutable
{
    explicit PlainWidget(const LayoutParams& initial = {}) : Layoutable(this, initial) {}
    void paint(juce::Graphics& g) override { paint_frame(g, *this); }
};

// A hand-made mouse event on c at (x, y), as the framework would deliver it.
inline juce::MouseEvent make_mouse_event(juce::Component& c,
                                         juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                                         juce::Point<float> at = { 2.0f, 2.0f })
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, mods,
                            juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, at, now, 1,
                            false);
}

// Collects what slots saw, in order.
struct EventLog : Receiver
{
    std::vector<std::string> entries;
    void add(const std::string& entry) { entries.push_back(entry); }
};

// Colours the painting tests check pixels against, in the process-wide registry
// the widgets' colour handles read.
inline void register_test_colours()
{
    auto& registry = ColourRegistry::shared();
    registry.set("invisible", 0x00000000);
    registry.set("shade4", 0xff535353);
    registry.set("gold", 0xffe3c37c);
    registry.set("green", 0xff59aa68);
    registry.set("sel_indicator_default", 0xffd3d3d3);
}

inline juce::Image snapshot(juce::Component& c)
{
    return c.createComponentSnapshot(c.getLocalBounds(), false, 1.0f);
}
} // namespace vlmr::test
