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
namespace widget_makers_cpp
{
using Made = std::unique_ptr<juce::Component>;

// A label the user edits in place: one click opens the editor (a double click would also
// select a word), leaving the editor keeps the text, and the label takes the keyboard focus.
Made make_text_editor()
{
    auto label = std::make_unique<TextLabel>(juce::String());
    label->setEditable(true, false, false);
    label->setWantsKeyboardFocus(true);
    return label;
}
} // namespace widget_makers_cpp

void add_widget_makers(NodeMakers& makers, SelectionGroups* groups)
{
    using namespace widget_makers_cpp;
    auto& widgets = makers.widgets;
    widgets["Label"] = []() -> Made { return std::make_unique<TextLabel>(juce::String()); };
    widgets["Slider"] = [groups]() -> Made { return std::make_unique<LabeledSlider>(groups); };
    widgets["NonSelectableSlider"] = []() -> Made { return std::make_unique<LabeledSlider>(nullptr); };
    widgets["TextButton"] = []() -> Made { return std::make_unique<TextToggleButton>(); };
    widgets["ATVSlider"] = []() -> Made { return std::make_unique<ATVSlider>(); };
    widgets["ModSrcValue"] = []() -> Made { return std::make_unique<ModSrcValueWidget>(nullptr); };
    widgets["TextActionBtn"] = []() -> Made { return std::make_unique<TextActionButton>("text"); };
    widgets["Choice"] = []() -> Made { return std::make_unique<ChoiceWidget>(); };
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
