#pragma once

#include "foundation/Signal.h"
#include "uikit/FloatValueSyncer.h"
#include "uikit/Layoutable.h"
#include "uikit/NamedColour.h"
#include "uikit/Syncable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vlmr
{
// The name of a choice parameter's current choice above a row of dots, one per choice: a
// click advances to the next choice, a right-click picks one from a menu. With two choices
// it can show as a switch (the text alone, dimmed while off). Inert until bound.
// Message thread only; the bound value's changes arrive through its syncer.
class ChoiceWidget : public juce::Component, public Layoutable, public Syncable
{
public:
    ChoiceWidget();

    void bind(std::shared_ptr<PluginParam> param, VlmrUndoManager* undo) override;

    void paint(juce::Graphics& g) override;

    // The texts of the choices, index 0 first; a choice's index is the parameter's real value.
    // Parameter definitions carry no choice texts, so the owner gives them.
    juce::StringArray choices;

    NamedColour text_clr { "text_normal" };
    NamedColour text_off_clr { "text_off" };
    NamedColour dot_on_clr { "dot_on_clr" };
    NamedColour dot_off_clr { "dot_off_clr" };
    float text_h = 1.0f;
    float dot_area_h = 0.2f;
    float dot_size = 0.5f;
    float as_switch = 0.0f;
    // Read by layout texts; the first choice is not treated specially.
    float zero_is_off = 0.0f;

    // After every choice the user made.
    Signal<> on_choice;

    // The current choice; -1 while unbound.
    int current_index() const;

private:
    void on_mouse_down();
    void show_menu();
    void choose(int index);
    bool is_switch() const;

    std::shared_ptr<PluginParam> param;
    std::shared_ptr<FloatValueSyncer> syncer;

    JUCE_DECLARE_NON_COPYABLE(ChoiceWidget)
};
} // namespace vlmr
