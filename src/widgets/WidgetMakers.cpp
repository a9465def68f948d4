#include "widgets/WidgetMakers.h"

#include "widgets/ATVSlider.h"
#include "widgets/ChoiceWidget.h"
#include "widgets/LabeledSlider.h"
#include "widgets/ModSrcValueWidget.h"
#include "widgets/TextActionButton.h"
#include "widgets/TextLabel.h"
#include "widgets/TextToggleButton.h"

namespace vlmr
{
namespace
{
using Made = std::unique_ptr<juce::Component>;

// A label the user edits in place: one click opens the editor (a double click would also
// select a word), leaving the editor keeps the text, and the label takes the keyboard focus.
Made make_text_editor(PluginUi* owner)
{
    auto label = std::make_unique<TextLabel>(owner, juce::String());
    label->setEditable(true, false, false);
    label->setWantsKeyboardFocus(true);
    return label;
}
} // namespace

void add_widget_makers(NodeMakers& makers, SelectionGroups* groups)
{
    auto& widgets = makers.widgets;
    widgets["Label"] = [](PluginUi* owner) -> Made { return std::make_unique<TextLabel>(owner, juce::String()); };
    widgets["Slider"] = [groups](PluginUi* owner) -> Made { return std::make_unique<LabeledSlider>(owner, groups); };
    widgets["NonSelectableSlider"] = [](PluginUi* owner) -> Made {
        return std::make_unique<LabeledSlider>(owner, nullptr);
    };
    widgets["TextButton"] = [](PluginUi* owner) -> Made { return std::make_unique<TextToggleButton>(owner); };
    widgets["ATVSlider"] = [](PluginUi* owner) -> Made { return std::make_unique<ATVSlider>(owner); };
    widgets["ModSrcValue"] = [](PluginUi* owner) -> Made {
        return std::make_unique<ModSrcValueWidget>(owner, nullptr);
    };
    widgets["TextActionBtn"] = [](PluginUi* owner) -> Made {
        return std::make_unique<TextActionButton>(owner, "text");
    };
    widgets["Choice"] = [](PluginUi* owner) -> Made { return std::make_unique<ChoiceWidget>(owner); };
    widgets["TextEditor"] = make_text_editor;
}

NodeMakers make_node_makers(SelectionGroups* groups)
{
    NodeMakers makers;
    add_layout_makers(makers);
    add_widget_makers(makers, groups);
    return makers;
}
} // namespace vlmr
