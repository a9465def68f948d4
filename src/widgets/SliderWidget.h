#pragma once

#include "uikit/Layoutable.h"
#include "uikit/NamedColour.h"
#include "uikit/PollTicker.h"
#include "uikit/Syncable.h"
#include "widgets/ISliderStyle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vlmr
{
class PluginParam;
class SliderSyncer;

// The editor's one slider control. It draws nothing itself: an exchangeable ISliderStyle draws
// its area, then the widget frame goes on top. Bound to a parameter it shows the value and the
// modulated value (value plus the global modulation offset), which a 33 ms poll repaints when
// either changed, so host automation and modulation show without any notification. Message
// thread only; the parameter's value and offset are atomics read without a lock.
class SliderWidget : public juce::Slider, public Layoutable, public Syncable, private PollTicker::Client
{
public:
    // style may be empty; a non-empty one is cloned, so a prototype can serve many widgets.
    explicit SliderWidget(const std::shared_ptr<ISliderStyle>& initial_style);
    ~SliderWidget() override;

    // Binding the parameter already bound keeps the syncer; another one replaces it.
    void bind(std::shared_ptr<PluginParam> param, VlmrUndoManager* undo) override;

    // Installs new_style (not a copy) and lets it configure this slider; empty removes the style.
    void set_style(std::shared_ptr<ISliderStyle> new_style);
    ISliderStyle* get_style() const noexcept { return style.get(); }
    PluginParam* get_param() const noexcept { return param.get(); }
    const SliderSyncer* get_syncer() const noexcept { return syncer.get(); }

    // Bound to a parameter shown from the centre of its range.
    bool is_bipolar() const;
    // What the styles draw in: the value colour, or the selected colour while selected, and
    // greyed when the widget cannot be used.
    juce::Colour value_colour_with_selection();

    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    // Set by the owning LabeledSlider while its selection group selects it.
    bool selected = false;
    // The normalised value and modulated value the last paint of a bound widget drew.
    float last_value = -1.0f;
    float last_modulated = -1.0f;
    // Thickness of the grab marker as a fraction of the bar's length.
    float grab_size = 0.02f;
    // Above 0.5 the bar styles draw an inset outline.
    float with_frame = 0.0f;
    NamedColour grab_clr { "bar_slider_grab" };
    NamedColour back_clr { "bar_slider_back" };
    NamedColour value_clr { "bar_slider_val" };
    NamedColour selected_clr { "slider_selected" };
    // Not drawn here: the owner's caption reads it.
    NamedColour selected_text_clr { "slider_selected_text" };

    static constexpr int poll_interval_ms = PollTicker::interval_ms;

private:
    struct Shown
    {
        float value;
        float modulated;
    };
    Shown shown_values() const;
    void poll() override;

    // Declared in this order so that destruction releases the syncer first (it detaches from
    // this slider), then the parameter, then the style.
    std::shared_ptr<ISliderStyle> style;
    std::shared_ptr<PluginParam> param;
    std::shared_ptr<SliderSyncer> syncer;
};
} // namespace vlmr
