/*
 * Declares a text button whose text, size, border and colours are public fields registered as
 * attributes and drawn by its own paint.
 */
#pragma once

#include "uikit/Layoutable.h"
#include "uikit/NamedColour.h"
#include "uikit/SyncableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vlmr
{
// A text as a button (SAVE, UNDO, dialog answers), optionally framed. Message thread only.
class TextActionButton : public juce::TextButton, public Layoutable, public SyncableButton
{
public:
    explicit TextActionButton(juce::String text);

    void resized() override;
    void paintButton(juce::Graphics& g, bool is_over, bool is_down) override;

    juce::String text;
    // Font height as a fraction of the button's height.
    float text_h = 0.9f;
    // Any value above zero draws the border, border_strength pixels thick.
    float draw_border = 0.0f;
    float border_strength = 3.0f;
    NamedColour text_clr { "text_normal" };
    NamedColour disabled_clr { "text_disabled" };
    NamedColour back_clr { "invisible" };

private:
    juce::Colour state_colour(bool is_over, bool is_down);

    JUCE_DECLARE_NON_COPYABLE(TextActionButton)
};
} // namespace vlmr
