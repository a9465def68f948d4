/*
 * Measures the cost per sample of the kick renderer against the reference renderer. It covers a
 * worst-case set of inputs and a typical one, each at four sample rates. The inputs are built from
 * synthetic decaying sines and point curves, then passed through validate_render_inputs.
 * fast_render reuses one output array across iterations, while reference_render gets a new array
 * back each time. Both report the output length and the nanoseconds per sample.
 */
#include "engine/KickRenderer.h"
#include "support/KickRenderReference.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace vlmr
{
namespace kick_render_benchmark_cpp
{

std::shared_ptr<const SamplePlayback> decaying_sine(double hz, double seconds, double decay_per_second, double rate)
{
    juce::Array<float> data;
    // The length truncates seconds times rate; for example, 0.05 s at 44100 Hz gives 2205 samples.
    for (int i = 0; i < static_cast<int>(seconds * rate); ++i)
        data.add(static_cast<float>(std::sin(2.0 * juce::MathConstants<double>::pi * hz * i / rate) *
                                    std::exp(-decay_per_second * i / rate)));
    return std::make_shared<const SamplePlayback>(data.begin(), data.size(), rate);
}

CurveInput curve(std::initializer_list<CurvePoint> points, float level)
{
    CurveInput c;
    for (const auto& p : points)
        c.points.add(p);
    c.level = level;
    return c;
}

// The longest kick (11 s) with every stage busy to the end: all parts sounding,
// the TAIL two octaves down, sloped pitch, gain and glue curves (new values every
// sample), a moving resonant cutoff with dirt, punch protect, fade-out at the end.
RenderInputs worst_case_inputs()
{
    RenderInputs in;
    // Two sources are at 44.1 kHz and one at 48 kHz, so the render also has sources whose rate
    // differs from its own.
    in.playback = { decaying_sine(2500.0, 0.05, 60.0, 44100.0), decaying_sine(55.0, 1.5, 2.0, 44100.0),
                    decaying_sine(42.0, 2.0, 0.5, 48000.0) };
    in.fade_1_center = 0.05f;
    in.fade_1_length = 0.02f;
    in.fade_2_position = 0.3f;
    in.fade_2_length = 0.2f;
    // Centred at 9 s and 4 s long, the fade-out keeps the kick sounding close to its maximum
    // length.
    in.fade_out_center = 9.0f;
    in.fade_out_length = 4.0f;
    in.curves[gain_curve] = curve({ { 0.0f, 0.4f }, { 10.0f, -0.2f } }, 0.3f);
    in.curves[glue_curve] = curve({ { 0.0f, 0.0f }, { 10.0f, 0.5f } }, 0.02f);
    in.curves[pitch_curve] = curve({ { 0.0f, 0.3f }, { 10.0f, -0.1f } }, 0.5f);
    in.curves[cutoff_curve] = curve({ { 0.0f, 0.1f }, { 10.0f, -0.5f } }, 0.7f);
    in.curves[resonance_curve] = curve({ { 0.0f, 0.2f }, { 10.0f, 0.0f } }, 0.4f);
    in.curves[vosk_curve] = curve({ { 0.0f, 0.0f }, { 10.0f, 0.4f } }, 0.2f);
    in.parts[0] = { 0.0f, 0.001f, -6.0f, 3.0f };
    in.parts[1] = { 0.0f, 0.0f, -3.0f, -2.0f };
    in.parts[2] = { 0.05f, 0.0f, -6.0f, -24.0f };
    // The result is what the renderer would get after validation, not the raw values set above.
    return validate_render_inputs(in);
}

// A typical patch: the default fades (silent after 0.6 s) and a falling pitch.
RenderInputs typical_inputs()
{
    // Derived from the worst case: it keeps the parts and the other curves, ends early and
    // flattens the cutoff and vosk curves to levels with no points.
    RenderInputs in = worst_case_inputs();
    in.fade_out_center = 0.5f;
    in.fade_out_length = 0.2f;
    in.curves[cutoff_curve] = curve({}, 1.0f);
    in.curves[vosk_curve] = curve({}, 0.0f);
    return validate_render_inputs(in);
}

void report(benchmark::State& state, int samples)
{
    state.counters["samples"] = samples;
    // The value is samples times 1e-9; the iteration-invariant rate multiplies it by the
    // iterations and divides by the elapsed seconds, and the inversion flips it to nanoseconds per
    // sample. For example, 10 ms for 480000 samples gives 0.01 / 0.00048, about 20.8.
    state.counters["ns_per_sample"] =
        benchmark::Counter(static_cast<double>(samples) * 1e-9,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <RenderInputs (*make_inputs)()>
void fast_render(benchmark::State& state)
{
    const auto in = make_inputs();
    const auto rate = static_cast<double>(state.range(0));
    // Decaying tails otherwise end in denormals, which would slow both renderers.
    const juce::ScopedNoDenormals no_denormals;
    juce::Array<float> out;
    for (auto _ : state)
    {
        // out is reused, so its allocation is paid only in the first iteration.
        render_kick_samples(in, rate, out);
        benchmark::DoNotOptimize(out.getRawDataPointer());
    }
    // The size left by the last render, the same in every iteration for fixed inputs and rate.
    report(state, out.size());
}

template <RenderInputs (*make_inputs)()>
void reference_render(benchmark::State& state)
{
    const auto in = make_inputs();
    const auto rate = static_cast<double>(state.range(0));
    const juce::ScopedNoDenormals no_denormals;
    int samples = 0;
    for (auto _ : state)
    {
        auto out = render_kick_reference(in, rate);
        samples = out.size();
        benchmark::DoNotOptimize(out.getRawDataPointer());
    }
    report(state, samples);
}

void rates(benchmark::internal::Benchmark* b)
{
    for (int rate : { 44100, 48000, 96000, 192000 })
        b->Arg(rate);
    // Each rate becomes a separate run, read by state.range(0).
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK_TEMPLATE(fast_render, worst_case_inputs)->Apply(rates);
BENCHMARK_TEMPLATE(reference_render, worst_case_inputs)->Apply(rates);
BENCHMARK_TEMPLATE(fast_render, typical_inputs)->Apply(rates);
BENCHMARK_TEMPLATE(reference_render, typical_inputs)->Apply(rates);

} // namespace kick_render_benchmark_cpp
} // namespace vlmr
