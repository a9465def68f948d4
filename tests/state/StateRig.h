#pragma once

#include "HostParameterFixture.h"
#include "foundation/UserMessage.h"
#include "identifiers/StateIds.h"
#include "state/ParamRegistry.h"
#include "state/TheState.h"
#include "support/LogLines.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vlmr::test
{

// A part like the model's: a node with one default-listed property, `level`, whose
// children are the part's contents. Its answers to a load can be switched to refusals.
struct RigPart : TheState::Part
{
    explicit RigPart(const juce::Identifier& type) : Part(type), tree(make_state_node(type))
    {
        tree.setProperty("level", 0.5, nullptr);
    }

    juce::ValueTree get_tree() override { return tree; }
    bool accept_tree(juce::ValueTree) override { return accepts_children; }
    bool accepts_property(juce::ValueTree&, const juce::Identifier& property) override
    {
        return property != refused_property;
    }
    void on_before_state_load() override
    {
        events.add("before");
        load_thread = juce::Thread::getCurrentThreadId();
        load_held_message_lock = juce::MessageManager::getInstance()->currentThreadHasLockedMessageManager();
    }
    void on_state_loaded() override { events.add("loaded"); }

    void add_point(float x)
    {
        juce::ValueTree point("crv_pnt");
        point.setProperty("x", x, nullptr);
        tree.appendChild(point, nullptr);
    }

    juce::ValueTree tree;
    bool accepts_children = true;
    juce::Identifier refused_property;
    juce::StringArray events;
    juce::Thread::ThreadID load_thread {};
    bool load_held_message_lock = false;
};

// One instance's state as the model wires it: the real host parameters and registry, two
// parts, the user message channel, and the log written since the rig was made.
struct StateRig
{
    StateRig()
    {
        state.add_listener(registry.get());
        state.add_part(&curve);
        state.add_part(&wave);
        state.set_user_message(user_message);
        user_message->get_impl()->_on_message.connect(receiver, [this](UserMessage::Msg message) {
            messages.add((message.is_error ? "error: " : "info: ") + message.text);
        });
        state.set_dirty(false);
        undo.clearUndoHistory();
    }

    float host_value(const juce::String& id) { return host.processor.parameter(id).get(); }
    void set_host_value(const juce::String& id, float value)
    {
        auto& parameter = host.processor.parameter(id);
        parameter.setValueNotifyingHost(parameter.convertTo0to1(value));
    }

    juce::MemoryBlock blob()
    {
        juce::MemoryBlock block;
        state.get_plugin_state(block, true);
        return block;
    }

    // Made first: log.messages() are the lines the log received from this rig on.
    LogWatch log;
    HostParameterRig host;
    VlmrUndoManager& undo = host.undo_manager;
    juce::AudioProcessorValueTreeState& host_state = host.processor.host_state;
    std::shared_ptr<ParamRegistry> registry = std::make_shared<ParamRegistry>(host_state, &undo, 15);
    std::shared_ptr<LockWithCounter> lock = std::make_shared<LockWithCounter>();
    TheState state { nullptr, lock, &host_state, &undo, registry };
    RigPart curve { "Gain_Curve" };
    RigPart wave { "WAVE_1" };
    std::shared_ptr<UserMessage> user_message = UserMessage::create([](int, std::function<void()>) {});
    Receiver receiver;
    juce::StringArray messages;
};

} // namespace vlmr::test
