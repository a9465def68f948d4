/*
 * Puts a slider above its caption in a vertical layout. Attributes registered in the constructor
 * write straight into the inner widgets' members. apply_attributes installs the named style and
 * loads its resources. resized splits the height, lays out, and then aligns the caption once the
 * style knows its orientation. Selection changes and resizing share one rule for the caption
 * colour, and bind hands the parameter to the slider and takes the caption from its definition.
 */
#include "widgets/LabeledSlider.h"

#include "state/ParamDefRegistry.h"
#include "state/PluginParam.h"
#include "widgets/FlatBarSliderStyle.h"
#include "widgets/SelectionGroups.h"

namespace vlmr
{
namespace labeled_slider_cpp
{
// h_just values that align_caption_with_bar gives the caption of a bar style.
constexpr float caption_centred = 0.0f;
constexpr float caption_left = -1.0f;
} // namespace labeled_slider_cpp

LabeledSlider::LabeledSlider(SelectionGroups* groups)
    : Syncable(static_cast<Layoutable&>(*this)),
      slider(std::make_shared<SliderWidget>(nullptr)),
      label(std::make_shared<TextLabel>(juce::String()))
{
    sel_indicator.name = "slider_sel_indicator";
    add_child(*slider);
    add_child(*label);
    register_attributes();
    // Without groups the slider joins no group and so is never selected through one.
    if (groups != nullptr)
        groups->get(group_name)->add(*this);
}

// The slider's and the caption's own members are set directly, so a layout line configures
// the inner widgets through this one.
void LabeledSlider::register_attributes()
{
    add_float_attribute("label_h", label_h);
    add_float_attribute("hide_label", hide_label);
    add_string_attribute("style", style);
    add_float_attribute("ignore_sel", ignore_sel);
    add_string_attribute("text_clr", text_clr.name);
    add_string_attribute("name", label->text);
    add_float_attribute("text_h", label->text_h);
    add_float_attribute("h_just", label->h_just);
    add_float_attribute("v_just", label->v_just);
    add_float_attribute("bar_margin_w", slider->params.S);
    add_float_attribute("bar_margin_h", slider->params.V);
    add_float_attribute("bar_margin_t", slider->params.T);
    add_float_attribute("bar_margin_b", slider->params.B);
    add_string_attribute("grab_clr", slider->grab_clr.name);
    add_string_attribute("slider_back_clr", slider->back_clr.name);
    add_string_attribute("bar_clr", slider->value_clr.name);
    add_string_attribute("selected_clr", slider->selected_clr.name);
    add_string_attribute("selected_txt_clr", slider->selected_text_clr.name);
    add_float_attribute("grab_size", slider->grab_size);
    add_float_attribute("with_frame", slider->with_frame);
}

void LabeledSlider::apply_attributes()
{
    // The style is installed first so that a newly made style loads its own images.
    install_style_by_name();
    if (auto* current = slider->get_style())
        current->load_resources();
    // The slider and the caption show the same tooltip.
    slider->set_tooltip(get_tooltip());
    label->set_tooltip(get_tooltip());
}

// An unknown name leaves the slider without a style: it paints red.
void LabeledSlider::install_style_by_name()
{
    const auto* current = slider->get_style();
    // An empty or unchanged name keeps the current style and its attribute values; any other name
    // makes a new style with defaults.
    if (style.isEmpty() || (current != nullptr && current->name() == style))
        return;
    auto made = ISliderStyle::create(style);
    slider->set_style(made);
    // The new style's keys are registered on this layout so later layout lines can set them.
    if (made != nullptr)
        made->read_attributes(*this);
}

void LabeledSlider::resized()
{
    // Reapplied on each layout, so the caption colour follows the current selection.
    set_caption_colour(caption_colour_name());
    share_label_height();
    V_Layout::resized();
    align_caption_with_bar();
}

void LabeledSlider::share_label_height()
{
    // Only exactly 1 hides the caption; the slider then takes the whole area.
    if (hide_label == 1.0f)
    {
        label->params.W = 0.0f;
        label->params.H = 0.0f;
        slider->params.W = 1.0f;
        slider->params.H = 1.0f;
        label->setVisible(false);
        return;
    }
    // With label_h 0.3 the caption gets 0.3 of the height and the slider 0.7.
    label->params.H = label_h;
    slider->params.H = 1.0f - label_h;
    label->setVisible(true);
}

// The orientation is known only once the slider has its bounds; a caption whose margin changed
// is placed again, so it never waits for the next layout pass.
void LabeledSlider::align_caption_with_bar()
{
    const auto* current = slider->get_style();
    if (current == nullptr)
        return;
    const bool is_bar = current->name() == FlatBarSliderStyle::word;
    // A horizontal bar indents the caption by the slider's margin so both start together; a
    // vertical one needs none.
    const float margin = current->vertical ? 0.0f : slider->params.S;
    if (is_bar)
        label->h_just = current->vertical ? labeled_slider_cpp::caption_centred : labeled_slider_cpp::caption_left;
    const bool moved = label->params.S != margin;
    label->params.S = margin;
    label->refresh();
    // Calls the base layout, not this resized, so aligning does not recurse.
    if (moved)
        V_Layout::resized();
}

// The same rule serves a new layout and a new selection, so resizing never drops the
// selected caption colour.
const juce::String& LabeledSlider::caption_colour_name() const
{
    if (ignore_sel >= 0.5f)
        return slider->value_clr.name;
    return selected ? slider->selected_text_clr.name : text_clr.name;
}

void LabeledSlider::set_caption_colour(const juce::String& name)
{
    // Assigns only on a real change.
    if (label->text_clr.name != name)
        label->text_clr.name = name;
}

void LabeledSlider::selection_changed(bool now_selected)
{
    // Styles read the slider's selected flag to pick their selected colours.
    slider->selected = now_selected;
    set_caption_colour(caption_colour_name());
    SelectableLayout<V_Layout>::selection_changed(now_selected);
}

void LabeledSlider::bind(std::shared_ptr<PluginParam> new_param, VlmrUndoManager* undo)
{
    // A null parameter is only caught in debug builds; binding assumes it is set.
    jassert(new_param != nullptr);
    if (new_param == param)
        return;
    slider->bind(new_param, undo);
    param = std::move(new_param);
    // def_id and key come from the parameter's value, and the caption is the short name of its
    // definition.
    def_id = param->value->id;
    key = param->value->key;
    label->set_text(get_param_def(def_id).short_name);
}
} // namespace vlmr
