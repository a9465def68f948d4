#pragma once

#include "identifiers/StateIds.h"
#include "state/FloatValue.h"
#include "state/HostParameterFixture.h"
#include "state/ParamRegistry.h"
#include "state/PluginParam.h"
#include "state/TheState.h"
#include "support/MessagePump.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vlmr::test
{
// The parameters an editor binds to, built as the model builds them: the real host parameter
// tree with its undo manager and the real registry, plus modulation-source settings on
// DYN_PARAM nodes.
struct SyncRig
{
    SyncRig() { undo.clearUndoHistory(); }

    std::shared_ptr<PluginParam> host_param(const juce::String& id) const { return registry->get_param(id); }

    // A setting of a modulation source, written straight into its node with undo.
    std::shared_ptr<PluginParam> dyn_param(const juce::String& type_id)
    {
        auto node = make_state_node(StateIds::DYN_PARAM);
        node.setProperty(StateIds::type_id, type_id, nullptr);
        return std::make_shared<PluginParam>(node, &undo, registry->get_num_voices());
    }

    // The host parameter tree records a change in the history only when its timer copies the
    // parameter into the tree, so a test pumps until that copy has happened.
    bool settle(const juce::String& id)
    {
        auto& parameter = host.processor.parameter(id);
        return pump_until([&] { return host.processor.stored_value(id) == parameter.get(); });
    }

    void set_host_value01(const juce::String& id, float value01)
    {
        host.processor.parameter(id).setValueNotifyingHost(value01);
    }

    HostParameterRig host;
    VlmrUndoManager& undo = host.undo_manager;
    std::shared_ptr<ParamRegistry> registry = std::make_shared<ParamRegistry>(host.processor.host_state, &undo, 15);
};

// Everything a value's two signals carried, and whether every call came on the message thread.
struct SignalLog : Receiver
{
    void record_real(Signal<float>& signal)
    {
        signal.connect(*this, [this](float real) {
            on_message_thread &= juce::MessageManager::existsAndIsCurrentThread();
            reals.push_back(real);
        });
    }

    void record_gestures(FloatValue& value)
    {
        value._on_gesture_changed.connect(*this, [this](bool starting) { gestures.push_back(starting); });
    }

    std::vector<float> reals;
    std::vector<bool> gestures;
    bool on_message_thread = true;
};
} // namespace vlmr::test
