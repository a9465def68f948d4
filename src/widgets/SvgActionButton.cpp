/*
 * Shows a white SVG symbol as a toggle-aware button by keeping the parsed symbol and building
 * recoloured copies for each button state, rebuilt on every resize. A press goes through on_click
 * first, then the framework's handling, then after_click, and state changes other than hover are
 * forwarded as on_toggle_state_change.
 */
#include "widgets/SvgActionButton.h"

#include "foundation/SafeEmitter.h"
#include "widgets/ButtonLook.h"

namespace vlmr
{
namespace svg_action_button_cpp
{
constexpr int symbol_edge_indent = 3;
}

SvgActionButton::SvgActionButton(const char* svg_text, int size_in_bytes)
    : juce::DrawableButton({}, juce::DrawableButton::ImageFitted),
      Layoutable(this),
      SyncableButton(*this, *this),
      symbol(juce::Drawable::createFromImageData(svg_text, static_cast<size_t>(juce::jmax(size_in_bytes, 0))))
{
    setEdgeIndent(svg_action_button_cpp::symbol_edge_indent);
    add_string_attribute("on_clr", on_clr.name);
    add_string_attribute("off_clr", off_clr.name);
    add_string_attribute("disabled_clr", disabled_clr.name);
    add_string_attribute("tooltip_off", tooltip_off);
    onStateChange = [this] {
        if (getState() != juce::Button::buttonOver)
            on_toggle_state_change.emit(getToggleState());
    };
    update_images();
}

SvgActionButton::~SvgActionButton()
{
    // Members such as the signals die before the framework base, so the callback is cleared before
    // a late state change can reach them.
    onStateChange = nullptr;
}

std::unique_ptr<juce::Drawable> SvgActionButton::recoloured(juce::Colour colour) const
{
    // Copying leaves the parsed symbol untouched, so each state starts from the white original.
    auto copy = symbol->createCopy();
    copy->replaceColour(juce::Colours::white, colour);
    return copy;
}

void SvgActionButton::update_images()
{
    if (symbol == nullptr || updating_images)
        return;
    const juce::ScopedValueSetter<bool> guard(updating_images, true);
    const auto off = off_clr.colour();
    const auto on = on_clr.colour();
    const auto normal = recoloured(off);
    const auto over = recoloured(lighten(off));
    // The pressed images use the opposite toggle state's colour, lightened.
    const auto down = recoloured(lighten(on));
    const auto disabled = recoloured(disabled_clr.colour());
    const auto normal_on = recoloured(on);
    const auto over_on = recoloured(lighten(on));
    const auto down_on = recoloured(lighten(off));
    // The same disabled image serves both toggle states.
    setImages(normal.get(), over.get(), down.get(), disabled.get(), normal_on.get(), over_on.get(), down_on.get(),
              disabled.get());
}

juce::String SvgActionButton::get_tooltip()
{
    return toggled_tooltip(getToggleState(), Layoutable::get_tooltip(), tooltip_off);
}

void SvgActionButton::mouseDown(const juce::MouseEvent& e)
{
    SafeEmitter emitter(this);
    if (emitter.emit(on_click, getToggleState(), e))
        return;
    // The framework's press handling may run click callbacks that delete this button; after_click
    // fires only if it survived.
    const juce::Component::SafePointer<SvgActionButton> self(this);
    juce::DrawableButton::mouseDown(e);
    if (self != nullptr)
        emitter.emit(after_click, getToggleState());
}

void SvgActionButton::resized()
{
    juce::DrawableButton::resized();
    update_images();
}

void SvgActionButton::paintButton(juce::Graphics& g, bool, bool)
{
    paint_frame(g, *this);
}
} // namespace vlmr
