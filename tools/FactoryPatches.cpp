#include "FactoryPatches.h"

#include "engine/VoskModel.h"
#include "engine/VoskProcessor.h"
#include "engine/WaveState.h"
#include "foundation/DataFolders.h"
#include "foundation/ProductInfo.h"
#include "identifiers/StateIds.h"
#include "modulation/ModSrcRegistry.h"
#include "modulation/ModStripState.h"
#include "state/TheState.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace vlmr::factory
{

namespace
{
constexpr double sample_rate = 48000.0;
constexpr double two_pi = juce::MathConstants<double>::twoPi;

// The body's pitch: from 230 Hz down to the 50 Hz fundamental, most of the fall in 30 ms.
constexpr double end_hz = 50.0;
constexpr double sweep_hz = 180.0;
constexpr double sweep_seconds = 0.03;

double body_phase(double t)
{
    // The integral of end_hz + sweep_hz * exp(-t / sweep_seconds).
    return two_pi * (end_hz * t + sweep_hz * sweep_seconds * (1.0 - std::exp(-t / sweep_seconds)));
}

juce::AudioBuffer<float> render(double rate, double seconds, const std::function<double(double)>& at)
{
    const int length = static_cast<int>(rate * seconds);
    juce::AudioBuffer<float> buffer(1, length);
    for (int i = 0; i < length; ++i)
        buffer.setSample(0, i, static_cast<float>(at(i / rate)));
    const auto peak = buffer.getMagnitude(0, 0, length);
    if (peak > 0.0f)
        buffer.applyGain(1.0f / peak);
    return buffer;
}

bool write_wav(const juce::AudioBuffer<float>& samples, double rate, const juce::File& file)
{
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream>(file);
    if (! stream->openedOk())
        return false;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer(wav.createWriterFor(stream.get(), rate, 1, 32, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release(); // the writer owns it now
    return writer->writeFromAudioSampleBuffer(samples, 0, samples.getNumSamples());
}

// The part plays the samples of the file but names only the layer, so that no patch points at a
// folder that existed while it was made.
bool load_layer(WaveState& part, const juce::AudioBuffer<float>& samples, const juce::File& work_folder,
                const juce::String& name)
{
    const auto file = work_folder.getChildFile(name + ".wav");
    if (! write_wav(samples, sample_rate, file) || ! part.set_wave_source(file.getFullPathName(), nullptr, false))
        return false;
    part.get_tree().getChild(0).setProperty(WaveIds::file_path, name + ".wav", nullptr);
    return true;
}

void add_main_envelope(VoskModel& model)
{
    const LockWithCounter::ScopedLock guard(*model.state_lock);
    auto source = model.mod_src_registry->make_default_tree(StateIds::MAIN_ADSR.toString());
    model.mod_strip_state->get_tree().addChild(source, 0, nullptr);
}
} // namespace

double body_wave(double t)
{
    return std::sin(body_phase(t)) * std::exp(-t / 0.35);
}

// The TRANSIENT part sounds alone until the first crossfade, so the click rides on the start of
// the body rather than leaving a gap after it.
juce::AudioBuffer<float> make_transient(double rate)
{
    juce::Random noise(0x4b1c);
    return render(rate, 0.08, [&noise](double t) {
        const double click = std::sin(two_pi * 1800.0 * t) + 0.6 * (noise.nextDouble() * 2.0 - 1.0);
        return body_wave(t) + 0.5 * click * std::exp(-t / 0.004);
    });
}

juce::AudioBuffer<float> make_body(double rate)
{
    return render(rate, 0.6, body_wave);
}

juce::AudioBuffer<float> make_tail(double rate)
{
    return render(rate, 1.5, [](double t) { return std::sin(body_phase(t)) * std::exp(-t / 0.3); });
}

bool write_init_patch(const juce::File& patch_folder, const juce::File& work_folder)
{
    if (! work_folder.createDirectory() || ! patch_folder.createDirectory())
        return false;

    VoskProcessor processor;
    auto& model = *processor.model;
    add_main_envelope(model);
    const bool layers_loaded =
        load_layer(*model.get_wave_part(0), make_transient(sample_rate), work_folder, "INIT Transient") &&
        load_layer(*model.get_wave_part(1), make_body(sample_rate), work_folder, "INIT Body") &&
        load_layer(*model.get_wave_part(2), make_tail(sample_rate), work_folder, "INIT Tail");
    if (! layers_loaded)
        return false;
    return model.the_state->save_plugin_state_to_file(
        patch_folder.getChildFile(init_patch_name() + ProductInfo::PATCH_EXTENSION));
}

} // namespace vlmr::factory
