#pragma once

#include "foundation/Signal.h"
#include "uikit/Layoutable.h"
#include "uikit/NamedColour.h"
#include "uikit/SyncableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vlmr
{
// The editor's two-state switch (mute, solo, clip, velocity, auto-play, tempo sync, tooltips):
// a text that follows the state, or a radio circle. Message thread only.
//
// The framework also calls buttonStateChanged for a toggle state set without notification,
// so the signals go out from a listener of the button's state messages instead: a state that
// code sets silently (to show a stored setting) never runs the action wired to the switch,
// which would write that setting again.
class TextToggleButton : public juce::ToggleButton, public Layoutable, public SyncableButton
{
public:
    TextToggleButton();
    ~TextToggleButton() override;

    void apply_attributes() override;
    juce::String get_tooltip() override;

    void resized() override;
    void paintButton(juce::Graphics& g, bool is_over, bool is_down) override;
    void buttonStateChanged() override;

    juce::String text;
    juce::String on_text { "ON" };
    juce::String off_text { "OFF" };
    juce::String state;
    juce::String tooltip_off;
    float text_h = 0.9f;
    float draw_text = 1.0f;
    float draw_border = 0.0f;
    float border_strength = 3.0f;
    float draw_circle = 0.0f;
    float circle_thick = 0.05f;
    float circle_diam = 0.7f;
    float fix_text_clr = 0.0f;
    float underline = 0.0f;
    float underline_h = 0.1f;
    float group_id = 0.0f;
    float h_just = 0.0f;
    float v_just = 0.0f;
    NamedColour on_clr { "text_on" };
    NamedColour off_clr { "text_off" };
    NamedColour disabled_clr { "text_disabled" };
    NamedColour text_clr { "text_normal" };

    Signal<> on_state_changed { "TextToggleButton::on_state_changed" };
    // Carries the toggle state.
    Signal<bool> on_new_state { "TextToggleButton::on_new_state" };

private:
    struct StateMessages : juce::Button::Listener
    {
        explicit StateMessages(TextToggleButton& owner) : button(owner) {}
        void buttonClicked(juce::Button*) override {}
        void buttonStateChanged(juce::Button*) override;
        TextToggleButton& button;
    };

    void update_text();
    juce::Colour state_colour(bool is_over, bool is_down);
    void paint_text_mode(juce::Graphics& g);
    void paint_circle_mode(juce::Graphics& g, juce::Colour state_clr);

    StateMessages state_messages { *this };

    JUCE_DECLARE_NON_COPYABLE(TextToggleButton)
};
} // namespace vlmr
