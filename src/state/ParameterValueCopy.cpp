#include "state/ParameterValueCopy.h"

#include "identifiers/StateIds.h"

#include <utility>

namespace vlmr
{

namespace parameter_value_copy_cpp
{
// One parameter value copied into its tree node. The first perform only writes the node, because
// the parameter already has the value (or has moved on since); undo and redo write the node and
// set the parameter. Consecutive writes of one node in a step merge into one.
class CopiedValueAction : public juce::UndoableAction
{
public:
    CopiedValueAction(juce::ValueTree node_, juce::RangedAudioParameter& parameter_, float before_, float after_)
        : node(std::move(node_)),
          parameter(parameter_),
          before(before_),
          after(after_)
    {}

    bool perform() override
    {
        write(after, std::exchange(performed, true));
        return true;
    }

    bool undo() override
    {
        write(before, true);
        return true;
    }

    int getSizeInUnits() override { return static_cast<int>(sizeof(*this)); }

    juce::UndoableAction* createCoalescedAction(juce::UndoableAction* next) override
    {
        if (auto* later = dynamic_cast<CopiedValueAction*>(next); later != nullptr && later->node == node)
        {
            auto* merged = new CopiedValueAction(node, parameter, before, later->after);
            merged->performed = true;
            return merged;
        }
        return nullptr;
    }

private:
    void write(float value, bool to_parameter)
    {
        node.setProperty(StateIds::value, value, nullptr);
        if (to_parameter)
            parameter.setValueNotifyingHost(parameter.convertTo0to1(value));
    }

    juce::ValueTree node;
    juce::RangedAudioParameter& parameter;
    const float before;
    const float after;
    bool performed = false;
};

// Hands `write` each PARAM node of `tree` whose value differs from its parameter's current one;
// true when there was any.
template <typename Write>
bool write_changed_values(const juce::AudioProcessorValueTreeState& host_state, juce::ValueTree& tree, Write&& write)
{
    bool written = false;
    for (auto child : tree)
    {
        if (! child.hasType(StateIds::PARAM) || ! child.hasProperty(StateIds::value))
            continue;
        auto* parameter = host_state.getParameter(child.getProperty(StateIds::id).toString());
        if (parameter == nullptr)
            continue;
        // The value the framework's own copy would write.
        const float current = parameter->convertFrom0to1(parameter->getValue());
        const auto before = static_cast<float>(child.getProperty(StateIds::value));
        if (before == current)
            continue;
        written = true;
        write(child, *parameter, before, current);
    }
    return written;
}
} // namespace parameter_value_copy_cpp

bool record_parameter_values(juce::AudioProcessorValueTreeState& host_state, juce::UndoManager& history)
{
    return parameter_value_copy_cpp::write_changed_values(
        host_state, host_state.state,
        [&history](juce::ValueTree& node, juce::RangedAudioParameter& parameter, float before, float current) {
            history.perform(new parameter_value_copy_cpp::CopiedValueAction(node, parameter, before, current));
        });
}

void write_parameter_values_into_copy(const juce::AudioProcessorValueTreeState& host_state, juce::ValueTree& copy)
{
    parameter_value_copy_cpp::write_changed_values(
        host_state, copy, [](juce::ValueTree& node, juce::RangedAudioParameter&, float, float current) {
            node.setProperty(StateIds::value, current, nullptr);
        });
}

} // namespace vlmr
