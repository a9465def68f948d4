/*
 * The constructor exposes the widget's colours and sizes as layout attributes and routes
 * mouse-downs from the observer. bind attaches a parameter and a syncer that repaints on every
 * value change. A left click steps to the next index and a right click opens an asynchronous menu.
 * Both paths end in choose, which writes through the syncer with a gesture and emits on_choice.
 * paint reads the parameter directly on every call.
 */
#include "widgets/ChoiceWidget.h"

#include "state/PluginParam.h"
#include "widgets/WidgetText.h"

namespace vlmr
{
namespace choice_widget_cpp
{
constexpr int menu_items_per_editor_height = 30;
} // namespace choice_widget_cpp

// Bases are built in declaration order, so the Layoutable part already exists when Syncable
// receives it.
ChoiceWidget::ChoiceWidget() : Layoutable(this), Syncable(static_cast<Layoutable&>(*this))
{
    add_string_attribute("text_clr", text_clr.name);
    add_string_attribute("text_off_clr", text_off_clr.name);
    add_string_attribute("dot_on_clr", dot_on_clr.name);
    add_string_attribute("dot_off_clr", dot_off_clr.name);
    add_float_attribute("text_h", text_h);
    add_float_attribute("dot_area_h", dot_area_h);
    add_float_attribute("dot_size", dot_size);
    add_float_attribute("as_switch", as_switch);
    add_float_attribute("zero_is_off", zero_is_off);
    get_observer()._on_mouse_down.connect(*this, [this] { on_mouse_down(); });
}

void ChoiceWidget::bind(std::shared_ptr<PluginParam> new_param, VlmrUndoManager* undo)
{
    param = std::move(new_param);
    // Each bind makes a new syncer for the new parameter's value and connects its repaint to that
    // syncer.
    syncer = std::make_shared<FloatValueSyncer>(param->value, undo);
    syncer->_on_float_value_changed.connect(*this, [this](float) { repaint(); });
    repaint();
}

// Rounded, not truncated: a skewed range gives back 1.9999 for the real value 2.
int ChoiceWidget::current_index() const
{
    return param == nullptr ? -1 : juce::roundToInt(param->get_value());
}

bool ChoiceWidget::is_switch() const
{
    return as_switch > 0.5f && param != nullptr && choices.size() == 2;
}

void ChoiceWidget::on_mouse_down()
{
    // Unbound or empty widgets ignore clicks; the empty check also keeps the modulo below from
    // dividing by zero.
    if (param == nullptr || choices.isEmpty())
        return;
    if (get_observer().is_right_button())
        show_menu();
    else
        choose((current_index() + 1) % choices.size());
}

void ChoiceWidget::choose(int index)
{
    // Reached only while a parameter is bound, so the syncer made in bind exists.
    syncer->set_value_with_gesture(static_cast<float>(index));
    on_choice.emit();
}

void ChoiceWidget::show_menu()
{
    juce::PopupMenu menu;
    // Menu ids start at 1 because a result of 0 means the menu was dismissed; the callback
    // subtracts the 1 again.
    for (int i = 0; i < choices.size(); ++i)
        menu.addItem(i + 1, choices[i]);
    auto options = juce::PopupMenu::Options()
                       .withTargetComponent(this)
                       .withTargetScreenArea(getScreenBounds())
                       .withDeletionCheck(*this);
    // The editor is the top-level component of its window, embedded or not.
    if (auto* editor = getTopLevelComponent())
        options = options.withStandardItemHeight(editor->getHeight() / choice_widget_cpp::menu_items_per_editor_height);
    // The widget may be deleted before the menu closes; the SafePointer is then null and the pick
    // is dropped.
    menu.showMenuAsync(options, [self = juce::Component::SafePointer<ChoiceWidget>(this)](int result) {
        if (self != nullptr && result > 0)
            self->choose(result - 1);
    });
}

void ChoiceWidget::paint(juce::Graphics& g)
{
    const bool as_switch_now = is_switch();
    // As a switch the dots are hidden, so the text gets the full height.
    const float share = as_switch_now ? 0.0f : dot_area_h;
    const auto width = static_cast<float>(getWidth());
    const auto height = static_cast<float>(getHeight());
    const float text_height = juce::jmax(height - height * share, 0.0f);
    const float dots_top = (1.0f - share) * height;
    // Example: height 50 and dot_area_h 0.2 give 40 px of text, with dots starting at y 40 in
    // 10-px cells.
    const float dot_cell = height * share;

    // param is dereferenced only when is_switch has already required it to be bound.
    const bool off = as_switch_now && param->get_value01() <= 0.5f;
    g.setColour(off ? text_off_clr.colour() : text_clr.colour());
    g.setFont(g.getCurrentFont().withHeight(juce::jmax(text_height * text_h, min_font_height)));
    const int index = current_index();
    // A JUCE StringArray gives an empty string for an index outside the list, so a value past the
    // given choices shows no text.
    const auto shown = param == nullptr ? juce::String("???") : choices[index];
    g.drawFittedText(shown, juce::Rectangle<float>(0.0f, 0.0f, width, text_height).toNearestInt(),
                     juce::Justification::centred, max_text_lines);

    if (! as_switch_now && param != nullptr)
    {
        const int count = choices.size();
        // The row is centred: width 100 with three 10-px cells starts at 35, and each dot is
        // dot_size of its cell, 5 px here.
        const float first_left = (width - static_cast<float>(count) * dot_cell) / 2.0f;
        const float diameter = dot_cell * dot_size;
        for (int k = 0; k < count; ++k)
        {
            const juce::Rectangle<float> cell(static_cast<float>(k) * dot_cell + first_left, dots_top, dot_cell,
                                              dot_cell);
            g.setColour(k == index ? dot_on_clr.colour() : dot_off_clr.colour());
            g.fillEllipse(cell.withSizeKeepingCentre(diameter, diameter));
        }
    }
    paint_frame(g, *this);
}
} // namespace vlmr
