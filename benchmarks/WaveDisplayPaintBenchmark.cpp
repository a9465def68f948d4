#include "editor/VoskUi.h"
#include "editor/WaveDisplay.h"
#include "engine/EngineSurface.h"
#include "engine/VoskModel.h"
#include "engine/VoskProcessor.h"
#include "engine/VoskSynth.h"
#include "engine/WaveState.h"
#include "modulation/VoskCurve.h"
#include "state/ParamRegistry.h"

#include <benchmark/benchmark.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace vlmr
{
namespace wave_display_paint_benchmark_cpp
{
constexpr double kick_rate = 48000.0;

// A decaying 45 Hz sine long enough for the longest kick, written by the benchmark itself.
juce::File write_long_tail(const juce::File& folder)
{
    const auto file = folder.getChildFile("long_tail.wav");
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer(
        wav.createWriterFor(new juce::FileOutputStream(file), kick_rate, 1, 24, {}, 0));
    juce::AudioBuffer<float> tail(1, static_cast<int>(8.0 * kick_rate));
    for (int i = 0; i < tail.getNumSamples(); ++i)
    {
        const double t = i / kick_rate;
        tail.setSample(
            0, i, static_cast<float>(std::sin(2.0 * juce::MathConstants<double>::pi * 45.0 * t) * std::exp(-0.3 * t)));
    }
    writer->writeFromAudioSampleBuffer(tail, 0, tail.getNumSamples());
    return file;
}

void set_real(ParamRegistry& registry, const char* id, float value)
{
    const auto param = registry.get_param(id);
    param->value->set_value01(param->value->get_range().convertTo0to1(value));
}

// One instance at 48 kHz whose kick is the longest there is: a long TAIL, fading out late, shown
// over the widest span with the gain curve selected. Log and settings go to a temporary folder.
// Each benchmark makes its own and drops it while the framework still runs.
struct LongKick
{
    LongKick()
    {
        const auto folder = juce::File::createTempFile("brimvale-wave-bench");
        folder.createDirectory();
        setenv("XDG_CONFIG_HOME", folder.getChildFile("config").getFullPathName().toRawUTF8(), 1);
        setenv("XDG_DATA_HOME", folder.getChildFile("data").getFullPathName().toRawUTF8(), 1);
        processor = std::make_unique<VoskProcessor>();
        processor->setRateAndBufferSizeDetails(kick_rate, 256);
        processor->prepareToPlay(kick_rate, 256);
        surface = std::make_unique<EngineSurface>(*processor);
        surface->wave_part(2)->load_file(write_long_tail(folder).getFullPathName());
        auto& registry = *processor->get_vosk_model().param_registry;
        set_real(registry, "fade_out_center", 9.5f);
        set_real(registry, "fade_out_length", 1.0f);
        set_real(registry, "wd_zoom", 0.01f);
        const auto synth = processor->get_vosk_model().get_synth();
        const auto deadline = juce::Time::getMillisecondCounter() + 10000;
        while ((synth->is_kick_dirty() || kick_seconds() < 10.0) && juce::Time::getMillisecondCounter() < deadline)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    }

    double kick_seconds() const
    {
        const auto kick = surface->latest_kick();
        return kick != nullptr ? kick->samples->size() / kick->sample_rate : 0.0;
    }

    // The display's place in the editor at its first size, 1120 x 800.
    juce::Rectangle<int> display_bounds() const
    {
        VoskUi editor { *surface };
        return editor.get_kit().get("wave_display")->getBounds();
    }

    std::unique_ptr<WaveDisplay> make_display() const
    {
        auto display = std::make_unique<WaveDisplay>(*surface);
        // As the layout text sets them.
        display->grab_h = 0.05f;
        display->wave_thick = 1.5f;
        display->fade_thick = 3.5f;
        display->dot_thick = 2.5f;
        display->curve_thick = 2.5f;
        display->grab_thick = 3.5f;
        display->bottom_h = 0.07f;
        display->next_beat_thick = 3.0f;
        display->curve = surface->curve("crv_gain");
        display->curve_param = processor->get_vosk_model().param_registry->get_param("crv_gain");
        display->setBounds(display_bounds());
        return display;
    }

    std::unique_ptr<VoskProcessor> processor;
    std::unique_ptr<EngineSurface> surface;
};

void report(benchmark::State& state, const WaveDisplay& display, const LongKick& kick)
{
    state.counters["width"] = display.getWidth();
    state.counters["height"] = display.getHeight();
    state.counters["kick_s"] = kick.kick_seconds();
}

// A repaint as the 50 ms tick asks for it when the tempo, the curve or a handle moved: the kick's
// paths stand, everything is stroked, filled and drawn afresh.
void BM_WaveDisplayRepaint(benchmark::State& state)
{
    const LongKick kick;
    const auto display = kick.make_display();
    juce::Image canvas(juce::Image::ARGB, display->getWidth(), display->getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g(canvas);
        display->paintEntireComponent(g, true);
        benchmark::DoNotOptimize(canvas.getPixelAt(1, 1));
    }
    report(state, *display, kick);
}
BENCHMARK(BM_WaveDisplayRepaint)->Unit(benchmark::kMillisecond);

// The repaint after a new render: the kick is decimated into the paths once, then drawn.
void BM_WaveDisplayNewRender(benchmark::State& state)
{
    const LongKick kick;
    const auto display = kick.make_display();
    juce::Image canvas(juce::Image::ARGB, display->getWidth(), display->getHeight(), true);
    for (auto _ : state)
    {
        display->resized();
        juce::Graphics g(canvas);
        display->paintEntireComponent(g, true);
        benchmark::DoNotOptimize(canvas.getPixelAt(1, 1));
    }
    report(state, *display, kick);
}
BENCHMARK(BM_WaveDisplayNewRender)->Unit(benchmark::kMillisecond);
} // namespace wave_display_paint_benchmark_cpp
} // namespace vlmr
