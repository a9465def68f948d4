#pragma once

#include "foundation/Signal.h"
#include "uikit/Layoutable.h"
#include "uikit/NamedColour.h"
#include "uikit/SyncableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vlmr
{
// A monochrome symbol as a button: the symbol is drawn in pure white in its SVG source and
// every white is recoloured per state (off, on, hover, pressed, disabled). The owner wires
// its action through the signals or the framework's click callback. Message thread only.
class SvgActionButton : public juce::DrawableButton, public Layoutable, public SyncableButton
{
public:
    SvgActionButton(const char* svg_text, int size_in_bytes);
    ~SvgActionButton() override;

    // Rebuilds the per-state copies of the symbol from the current colour names.
    virtual void update_images();

    juce::String get_tooltip() override;

    void mouseDown(const juce::MouseEvent& e) override;
    void resized() override;
    void paintButton(juce::Graphics& g, bool is_over, bool is_down) override;

    NamedColour on_clr { "symb_on" };
    NamedColour off_clr { "symb_off" };
    NamedColour disabled_clr { "symb_disabled" };
    juce::String tooltip_off;

    // Before the framework's own mouse-down handling, with the toggle state and the event.
    Signal<bool, const juce::MouseEvent&> on_click { "SvgActionButton::on_click" };
    // After the framework's mouse-down handling, with the toggle state.
    Signal<bool> after_click { "SvgActionButton::after_click" };
    // On every change to the normal or down state (not to hover), with the toggle state.
    Signal<bool> on_toggle_state_change { "SvgActionButton::on_toggle_state_change" };

private:
    std::unique_ptr<juce::Drawable> recoloured(juce::Colour colour) const;

    // Null only for a text that is no drawable; the button then shows no symbol.
    std::shared_ptr<juce::Drawable> symbol;
    // setImages lays the button out again, which would recurse into update_images.
    bool updating_images = false;

    JUCE_DECLARE_NON_COPYABLE(SvgActionButton)
};
} // namespace vlmr
