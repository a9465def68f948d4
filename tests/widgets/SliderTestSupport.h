#pragma once

#include "support/MessagePump.h"
#include "uikit/ColourRegistry.h"
#include "uikit/SyncRig.h"
#include "widgets/FlatBarSliderStyle.h"
#include "widgets/SliderWidget.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vlmr::test
{
// The slider colours as the painting tests expect them, set again by every fixture because
// other tests in this runner may register the same names with other values.
namespace slider_colours
{
constexpr juce::uint32 back = 0xff204060;
constexpr juce::uint32 value = 0xff3080f0;
constexpr juce::uint32 grab = 0xfff0e0d0;
constexpr juce::uint32 selected = 0xfff0a020;
constexpr juce::uint32 selected_text = 0xff10c0c0;
constexpr juce::uint32 normal_text = 0xffa0a0a0;

inline void register_all()
{
    auto& registry = ColourRegistry::shared();
    registry.set("invisible", 0x00000000);
    registry.set("shade4", 0xff535353);
    registry.set("bar_slider_back", back);
    registry.set("bar_slider_val", value);
    registry.set("bar_slider_grab", grab);
    registry.set("slider_selected", selected);
    registry.set("slider_selected_text", selected_text);
    registry.set("slider_normal_text", normal_text);
    registry.set("slider_sel_indicator", 0xffd3d3d3);
    registry.set("text_normal", normal_text);
    registry.set("text_disabled", 0xff606060);
}
} // namespace slider_colours

inline juce::Image snapshot_of(juce::Component& c)
{
    return c.createComponentSnapshot(c.getLocalBounds(), false, 1.0f);
}

inline juce::uint32 pixel(const juce::Image& image, int x, int y)
{
    return image.getPixelAt(x, y).getARGB();
}

// Events as the framework delivers them, with their own time stamps: the slider drops a wheel
// event whose time equals the previous one's.
struct MouseScript
{
    explicit MouseScript(juce::Component& target) : component(target) {}

    juce::MouseEvent at(juce::Point<float> position, juce::ModifierKeys mods, int clicks = 1)
    {
        time = time + juce::RelativeTime::milliseconds(10);
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                                juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component,
                                time, down_at, down_time, clicks, position != down_at);
    }

    void down(juce::Point<float> position, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        down_at = position;
        down_time = time + juce::RelativeTime::milliseconds(10);
        component.mouseDown(at(position, mods));
    }

    void drag_by(float dx, float dy, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        component.mouseDrag(at(down_at + juce::Point<float>(dx, dy), mods));
    }

    void up(juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier) { component.mouseUp(at(down_at, mods)); }

    void wheel(float delta_y, juce::ModifierKeys mods = {})
    {
        juce::MouseWheelDetails details {};
        details.deltaY = delta_y;
        component.mouseWheelMove(at(down_at, mods), details);
    }

    void double_click() { component.mouseDoubleClick(at(down_at, juce::ModifierKeys::leftButtonModifier, 2)); }

    juce::Component& component;
    juce::Time time = juce::Time::getCurrentTime();
    juce::Point<float> down_at { 10.0f, 100.0f };
    juce::Time down_time = time;
};

// A bar slider at editor size bound to a real parameter with the instance's undo manager.
struct BoundBar
{
    explicit BoundBar(SyncRig& rig, std::shared_ptr<PluginParam> bound, int width = 60, int height = 200)
        : param(std::move(bound))
    {
        widget.setBounds(0, 0, width, height);
        widget.bind(param, &rig.undo);
    }

    // Colour handles resolve when they are made: the colours come first.
    struct Colours
    {
        Colours() { slider_colours::register_all(); }
    } colours;
    std::shared_ptr<PluginParam> param;
    SliderWidget widget { std::make_shared<FlatBarSliderStyle>() };
};
} // namespace vlmr::test
