#pragma once

#include "uikit/SelectableLayout.h"
#include "uikit/Syncable.h"
#include "widgets/SliderWidget.h"
#include "widgets/TextLabel.h"

#include <memory>

namespace vlmr
{
class SelectionGroups;

// A slider above its caption, configured by the layout words "Slider" and "NonSelectableSlider":
// it hands the slider attributes to the inner widgets, picks the drawing style by name, shows
// the bound parameter's short name as caption and, when selectable, joins the selection group
// "slider" that decides which curve the kick display edits. Message thread only.
class LabeledSlider : public SelectableLayout<V_Layout>, public Syncable
{
public:
    // groups is where a selectable slider finds the group "slider"; null gives a slider that
    // never joins one ("NonSelectableSlider").
    explicit LabeledSlider(SelectionGroups* groups);

    void apply_attributes() override;
    void resized() override;
    void selection_changed(bool now_selected) override;
    // Binding the parameter already bound does nothing.
    void bind(std::shared_ptr<PluginParam> new_param, VlmrUndoManager* undo) override;

    SliderWidget& get_slider() const noexcept { return *slider; }
    TextLabel& get_label() const noexcept { return *label; }
    PluginParam* get_param() const noexcept { return param.get(); }

    static constexpr const char* group_name = "slider";

    float label_h = 0.3f;
    // Exactly 1 hides the caption.
    float hide_label = 0.0f;
    juce::String style;
    // 0.5 or more: the caption shows in the bar colour whatever the selection.
    float ignore_sel = 0.0f;
    // Caption colour while not selected.
    NamedColour text_clr { "slider_normal_text" };
    juce::String def_id { "INVALID" };
    juce::String key { "INVALID" };

private:
    void register_attributes();
    void install_style_by_name();
    void share_label_height();
    void align_caption_with_bar();
    const juce::String& caption_colour_name() const;
    void set_caption_colour(const juce::String& name);

    const std::shared_ptr<SliderWidget> slider;
    const std::shared_ptr<TextLabel> label;
    std::shared_ptr<PluginParam> param;
};
} // namespace vlmr
