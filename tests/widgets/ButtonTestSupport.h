#pragma once

#include "uikit/ColourRegistry.h"
#include "uikit/Resources.h"
#include "uikit/UiTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vlmr::test
{
// The product's colour table, read into the registry the widgets' colour handles use. Handles
// resolve when they are made, so this comes before any widget; other fixtures overwrite names.
inline void load_embedded_colours()
{
    const auto text = EmbeddedResources::get_named("Colours_cpp");
    juce::MemoryInputStream stream(text.data, static_cast<size_t>(text.size), false);
    ColourRegistry::shared().read(stream);
}

// First member of a fixture whose widgets are members.
struct EmbeddedColours
{
    EmbeddedColours() { load_embedded_colours(); }
};

// A colour of the embedded named-colour table, as the widgets look it up.
inline juce::Colour named(const char* name)
{
    return juce::Colour(ColourRegistry::shared().lookup(name));
}

inline juce::Colour pixel(juce::Component& c, int x, int y)
{
    return snapshot(c).getPixelAt(x, y);
}

// The framework's mouse handlers are protected in its button classes; a component's are not.
inline void enter(juce::Component& c)
{
    c.mouseEnter(make_mouse_event(c, {}));
}

inline void leave(juce::Component& c)
{
    c.mouseExit(make_mouse_event(c, {}));
}

inline void down(juce::Component& c, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    c.mouseDown(make_mouse_event(c, mods));
}

inline void up(juce::Component& c)
{
    c.mouseUp(make_mouse_event(c, {}));
}

inline void press(juce::Component& c)
{
    enter(c);
    down(c);
}

// A symbol drawn in pure white over its whole area, as the embedded symbols are drawn.
inline constexpr char white_square_svg[] = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">"
                                           "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#ffffff\"/></svg>";
} // namespace vlmr::test
