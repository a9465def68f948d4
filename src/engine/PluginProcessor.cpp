#include "engine/PluginProcessor.h"

#include "engine/Model.h"
#include "engine/Playhead.h"
#include "foundation/SettingsFile.h"
#include "foundation/SimdSelfTest.h"
#include "foundation/UserMessage.h"
#include "state/TheState.h"
#include "state/VlmrUndoManager.h"

namespace vlmr
{

namespace plugin_processor_cpp
{
constexpr int undo_max_units = 30000;
constexpr int undo_min_transactions = 500;
// Enough for a dense sub-block of notes and controllers without growing on the audio thread.
constexpr int reserved_midi_bytes = 512;
// What the validator host gets before every state load.
constexpr int validator_load_wait_ms = 1000;
} // namespace plugin_processor_cpp

PluginProcessor::PluginProcessor()
    : juce::AudioProcessor(BusesProperties().withOutput("Output", juce::AudioChannelSet::stereo(), true)),
      Logging(Logging::RegisterInstance {}),
      settings(settings_file_location(), settings_file_options()),
      undo_manager(std::make_shared<VlmrUndoManager>(get_channel(), plugin_processor_cpp::undo_max_units,
                                                     plugin_processor_cpp::undo_min_transactions)),
      playhead(std::make_shared<Playhead>(*this)),
      user_message(UserMessage::create()),
      is_validator_host(juce::String(juce::PluginHostType().getHostDescription()) == "pluginval")
{
    log("Loaded as " + juce::String(getWrapperTypeDescription(wrapperType)));
    log("COMPILATION TIMESTAMP: --------------------- " __DATE__ " " __TIME__ " ---------------------------------");
    if (! cpu_supports_plugin_simd())
        log_error("CPU does not support SIMD version of the plugin. ");
    run_simd_self_test();
    if (simd_implementation_has_errors())
        log_error("Implementation error(s) in SIMD. ");
    midi_sub_block.ensureSize(plugin_processor_cpp::reserved_midi_bytes);
    startTimer(settings_reload_interval_ms);
}

PluginProcessor::~PluginProcessor()
{
    // The timer reads the settings, which go with the members below; a host may delete the
    // instance off the message thread (see VoskProcessor).
    const juce::MessageManagerLock message_thread_held;
    stopTimer();
    unlink_all();
    // The members go in reverse order of declaration; Logging's destructor then writes the
    // "Close instance" line.
}

void PluginProcessor::timerCallback()
{
    settings.reload();
    on_timer();
}

const juce::String PluginProcessor::getName() const
{
    return "Brimvale";
}

// The new rate reaches the kick renderer, which the message thread's render timer drives.
void PluginProcessor::prepareToPlay(double sample_rate, int)
{
    const juce::MessageManagerLock message_thread_held;
    get_model()->prepare(sample_rate);
}

void PluginProcessor::releaseResources() {}

void PluginProcessor::reset()
{
    get_model()->reset();
}

bool PluginProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();
    if (in.isDisabled() && out.isDisabled())
        return true;
    if (out != juce::AudioChannelSet::stereo())
        return false;
    return layouts.inputBuses.isEmpty() || in.size() == 0;
}

void PluginProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals no_denormals;
    playhead->update();

    const auto model = get_model();
    // A host may run the instrument with its output switched off: the model keeps time, but
    // there are no two channels to write to.
    const bool has_stereo_out = buffer.getNumChannels() >= 2;
    auto* left = has_stereo_out ? buffer.getWritePointer(0) : nullptr;
    auto* right = has_stereo_out ? buffer.getWritePointer(1) : nullptr;

    for (int position = 0, remaining = buffer.getNumSamples(); remaining > 0;)
    {
        const int n = juce::jmin(max_sub_block, remaining);
        copy_sub_block_midi(midi, position, n);
        model->process_block(midi_sub_block, n);
        if (has_stereo_out)
        {
            juce::FloatVectorOperations::copy(left + position, model->output.left.get_data(), n);
            juce::FloatVectorOperations::copy(right + position, model->output.right.get_data(), n);
        }
        position += n;
        remaining -= n;
    }
    midi.clear();
}

void PluginProcessor::copy_sub_block_midi(const juce::MidiBuffer& midi, int start, int n) noexcept
{
    midi_sub_block.clear();
    for (auto it = midi.findNextSamplePosition(start); it != midi.cend(); ++it)
    {
        const auto event = *it;
        if (event.samplePosition >= start + n)
            break;
        midi_sub_block.addEvent(event.data, event.numBytes, event.samplePosition - start);
    }
}

// The framework hands the host's buffer through as it came; a bypassed instrument must not
// echo whatever the host left in it.
void PluginProcessor::processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    buffer.clear();
    midi.clear();
}

double PluginProcessor::getTailLengthSeconds() const
{
    return 0.0;
}
bool PluginProcessor::acceptsMidi() const
{
    return true;
}
bool PluginProcessor::producesMidi() const
{
    return false;
}
bool PluginProcessor::supportsMPE() const
{
    return true;
}
bool PluginProcessor::isMidiEffect() const
{
    return false;
}
juce::AudioProcessorParameter* PluginProcessor::getBypassParameter() const
{
    return nullptr;
}

juce::AudioProcessorEditor* PluginProcessor::createEditor()
{
    return create_ui();
}

bool PluginProcessor::hasEditor() const
{
    return true;
}

int PluginProcessor::getNumPrograms()
{
    return 1;
}
int PluginProcessor::getCurrentProgram()
{
    return 0;
}
void PluginProcessor::setCurrentProgram(int) {}
const juce::String PluginProcessor::getProgramName(int)
{
    return "USE PRESET CHOOSER IN PLUGIN";
}
void PluginProcessor::changeProgramName(int, const juce::String&) {}

// The state tree belongs to the message thread, so a restore that a host asks for on a thread of
// its own is posted there, and the host's call returns once it has run. The validator host
// expects the restored state the moment its call returns, whatever the message loop is doing:
// while no editor is open its restore runs on its own thread, with the message thread held so
// that no timer of the instance touches the tree meanwhile. An open editor must see every load on
// the message thread, so then the validator's restore is posted like any host's.
LoadRoute PluginProcessor::choose_off_thread_load_route(bool validator, int editors) noexcept
{
    if (validator && editors == 0)
        return LoadRoute::in_place_holding_message_lock;
    return LoadRoute::post_to_message_thread;
}

LoadRoute PluginProcessor::off_thread_load_route() const noexcept
{
    return choose_off_thread_load_route(is_validator_host, count_open_editors());
}

// The validator host's loads pause before they start, on whichever thread they run.
int PluginProcessor::load_wait_ms() const noexcept
{
    return is_validator_host ? plugin_processor_cpp::validator_load_wait_ms : 0;
}

void PluginProcessor::getStateInformation(juce::MemoryBlock& dest)
{
    log("received call for getStateInformation");
    const auto model = get_model();
    model->the_state->get_plugin_state(dest, model->state_as_xml());
}

void PluginProcessor::tell_host_state_changed()
{
    jassert(juce::MessageManager::existsAndIsCurrentThread());
    updateHostDisplay(juce::AudioProcessorListener::ChangeDetails().withNonParameterStateChanged(true));
}

void PluginProcessor::setStateInformation(const void* data, int size)
{
    log("received call for set_plugin_state");
    get_model()->set_state_from_host(data, size);
}

} // namespace vlmr
