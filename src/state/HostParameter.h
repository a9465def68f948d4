#pragma once

#include "foundation/MessageThreadRelay.h"
#include "state/FloatValue.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace vlmr
{

// Binds one host parameter of the framework's parameter tree.
// Threads: get_value reads the parameter's atomic value from any thread. The host may
// change the parameter (and so call parameterValueChanged) on its audio or other threads:
// there the newest value and gesture state are stored in atomics and a relay is posted
// (no allocation, no lock); the signals are emitted on the message thread only.
class HostParameter : public FloatValue, public juce::AudioProcessorParameter::Listener
{
public:
    HostParameter(juce::AudioParameterFloat& parameter, int decimals, bool notify_from_any_thread);
    ~HostParameter() override;

    float get_value() const override;
    float get_default_value01() const override;
    void set_value01(float x) override;
    void set_value01_undoable(float x) override;
    void begin_gesture() override;
    void end_gesture() override;
    const juce::NormalisableRange<float>& get_range() const override;

    // Stops listening to the framework's parameter for good. Published parameter maps may keep
    // this object alive in the release pool after the instance's parameter tree is gone, so the
    // owner of the maps unbinds it while the tree still exists. Message thread.
    void unbind();

    void parameterValueChanged(int index, float new_value01) override;
    void parameterGestureChanged(int index, bool starting) override;

private:
    // Emits at once on the message thread; from any other thread hands the value over
    // to the message thread, where several hand-overs may arrive as one emit of the newest.
    void emit_value01(float x);
    void emit_gesture(bool starting);

    juce::AudioParameterFloat* parameter;
    bool notify_from_any_thread;
    bool bound = true;

    std::atomic<float> pending_value01 { 0.0f };
    std::atomic<bool> pending_gesture { false };
    // Declared last: destroyed first, so no delivery outlives the members it reads.
    MessageThreadRelay value_relay;
    MessageThreadRelay gesture_relay;

    JUCE_DECLARE_NON_COPYABLE(HostParameter)
};

} // namespace vlmr
