#pragma once

#include "foundation/Logging.h"
#include "foundation/Receiver.h"
#include "foundation/ReleasePool.h"
#include "state/StateLoader.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

namespace vlmr
{

class Model;
class Playhead;
class UserMessage;
class VlmrUndoManager;

// The product-independent instrument the host drives: one stereo output bus, MIDI in, no audio
// in. It owns the instance's services and cuts every host block into sub-blocks for the model.
// Threads: processBlock runs on the host's audio thread and touches only `midi_sub_block`, the
// play-head record (atomics) and the model's audio side; construction, destruction, the timer
// and the editor belong to the message thread; the state calls may come on a host thread and
// follow TheState's rules. `open_editors` is atomic; `editor_height` is message-thread only.
class PluginProcessor : public juce::AudioProcessor, public Logging, public Receiver, private juce::Timer
{
public:
    static constexpr int sub_block_samples = 256;
    static constexpr int num_voices = 15;
    static constexpr int settings_reload_interval_ms = 1000;

    PluginProcessor();
    ~PluginProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay(double sample_rate, int max_block_size) override;
    void releaseResources() override;
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool supportsMPE() const override;
    bool isMidiEffect() const override;
    void reset() override;
    juce::AudioProcessorParameter* getBypassParameter() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram(int index) override;
    const juce::String getProgramName(int index) override;
    void changeProgramName(int index, const juce::String& name) override;

    void getStateInformation(juce::MemoryBlock& dest) override;
    void setStateInformation(const void* data, int size) override;

    // Tells the host that the state it saves has changed where no automatable parameter shows it,
    // so that it marks its session as modified. Message thread.
    void tell_host_state_changed();

    // The editor the host asked for; the framework owns it.
    virtual juce::AudioProcessorEditor* create_ui() = 0;
    // Shares the ownership of the model; never empty between construction and destruction.
    virtual std::shared_ptr<Model> get_model() const = 0;

    // The per-user settings file; reloaded every second so that changes another instance wrote
    // take effect here. Message thread.
    juce::PropertiesFile& get_settings() noexcept { return settings; }
    VlmrUndoManager& get_undo_manager() const noexcept { return *undo_manager; }
    Playhead& get_playhead() const noexcept { return *playhead; }
    const std::shared_ptr<UserMessage>& get_user_message() const noexcept { return user_message; }
    int get_max_sub_block() const noexcept { return max_sub_block; }
    int get_voice_count() const noexcept { return voice_count; }

    // The editor's height as last laid out, so that a reopened editor keeps its size; -1 none.
    // Message thread.
    int get_editor_height() const noexcept { return editor_height; }
    void set_editor_height(int height) noexcept { editor_height = height; }
    // Every editor counts itself in and out; any thread may read the count.
    void editor_opened() noexcept { ++open_editors; }
    void editor_closed() noexcept { --open_editors; }
    int count_open_editors() const noexcept { return open_editors.load(); }

    // How a state replacement that the host asks for runs, which the model hands to the state:
    // the route of a load asked for off the message thread (any thread, at each such load) and
    // the wait before every load.
    LoadRoute off_thread_load_route() const noexcept;
    int load_wait_ms() const noexcept;
    static LoadRoute choose_off_thread_load_route(bool is_validator_host, int open_editors) noexcept;

protected:
    // Runs after each settings reload.
    virtual void on_timer() {}

private:
    void timerCallback() override;
    void copy_sub_block_midi(const juce::MidiBuffer& midi, int start, int n) noexcept;

    ReleasePool::Handle release_pool;
    juce::PropertiesFile settings;
    std::shared_ptr<VlmrUndoManager> undo_manager;
    const int max_sub_block = sub_block_samples;
    const int voice_count = num_voices;
    std::shared_ptr<Playhead> playhead;
    std::shared_ptr<UserMessage> user_message;
    // The MIDI of the current sub-block, re-timed to its start; audio thread.
    juce::MidiBuffer midi_sub_block;
    int editor_height = -1;
    std::atomic<int> open_editors { 0 };
    // The validator host "pluginval", known by the framework's description of the host.
    const bool is_validator_host;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PluginProcessor)
};

} // namespace vlmr
