#include "engine/PluginProcessor.h"

#include "foundation/SettingsFile.h"
#include "foundation/SimdSelfTest.h"

namespace vlmr
{

namespace
{
constexpr int settings_reload_interval_ms = 1000;
}

PluginProcessor::PluginProcessor()
    : juce::AudioProcessor(BusesProperties().withOutput("Output", juce::AudioChannelSet::stereo(), true)),
      Logging(Logging::RegisterInstance{}),
      settings(settings_file_location(), settings_file_options())
{
    log("Loaded as " + juce::String(getWrapperTypeDescription(wrapperType)));
    log("COMPILATION TIMESTAMP: --------------------- " __DATE__ " " __TIME__ " ---------------------------------");
    if (! cpu_supports_plugin_simd())
        log_error("CPU does not support SIMD version of the plugin. ");
    run_simd_self_test();
    if (simd_implementation_has_errors())
        log_error("Implementation error(s) in SIMD. ");
    startTimer(settings_reload_interval_ms);
}

PluginProcessor::~PluginProcessor()
{
    stopTimer();
    // Logging's destructor then writes the "Close instance" line.
}

void PluginProcessor::timerCallback()
{
    settings.reload();
    on_timer();
}

const juce::String PluginProcessor::getName() const { return "Brimvale"; }

void PluginProcessor::prepareToPlay(double, int) {}

void PluginProcessor::releaseResources() {}

bool PluginProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    return out == juce::AudioChannelSet::stereo() || out == juce::AudioChannelSet::disabled();
}

void PluginProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    buffer.clear();
}

void PluginProcessor::processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // JUCE's VST3 client hands the host's buffer through untouched; a bypassed
    // instrument must not echo whatever the host left in it.
    buffer.clear();
}

double PluginProcessor::getTailLengthSeconds() const { return 0.0; }
bool PluginProcessor::acceptsMidi() const { return true; }
bool PluginProcessor::producesMidi() const { return false; }
bool PluginProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* PluginProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor(*this);
}

bool PluginProcessor::hasEditor() const { return true; }

int PluginProcessor::getNumPrograms() { return 1; }
int PluginProcessor::getCurrentProgram() { return 0; }
void PluginProcessor::setCurrentProgram(int) {}
const juce::String PluginProcessor::getProgramName(int) { return {}; }
void PluginProcessor::changeProgramName(int, const juce::String&) {}

void PluginProcessor::getStateInformation(juce::MemoryBlock&) {}
void PluginProcessor::setStateInformation(const void*, int) {}

} // namespace vlmr
