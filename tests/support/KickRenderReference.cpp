/*
 * Renders the kick sample by sample as a reference. At each sample the function reads the wave
 * parts at pitch-accumulated positions, crossfades them, filters the mix through the ladder
 * (optionally only the band above the crossover), saturates it with the glue curve, and scales it
 * by the gain curve and fade-out. Filter settings are refreshed only every control interval. Pitch
 * advances each part's read position after its output sample is written.
 */
#include "support/KickRenderReference.h"

#include "engine/LadderFilter.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace vlmr
{

juce::Array<float> render_kick_reference(const RenderInputs& in, double rate)
{
    juce::Array<float> out;
    if (! is_plausible_render_rate(rate))
        return out;
    // The output runs one second, that is rate samples, past the kick's own length.
    const int n = kick_samples_for(in, rate) + static_cast<int>(rate);

    LadderFilter ladder;
    ladder.set_sample_rate(rate);
    ladder.clear_state();
    ladder.reset();

    out.ensureStorageAllocated(n);
    std::array<CurveEvaluator, num_curve_slots> curves;
    for (int c = 0; c < num_curve_slots; ++c)
        curves[static_cast<size_t>(c)].build(in.curves[static_cast<size_t>(c)].points.begin(),
                                             in.curves[static_cast<size_t>(c)].points.size(),
                                             in.curves[static_cast<size_t>(c)].level, true);
    // With no cutoff points and H at exactly 1, the filter stage below is bypassed.
    const bool cutoff_has_points = curves[cutoff_curve].get_source_points() > 0;

    std::array<float, num_wave_parts> gain {};
    std::array<float, num_wave_parts> gate {};
    for (size_t k = 0; k < num_wave_parts; ++k)
    {
        // Decibels become linear gain, for example -6 dB gives 10^-0.3, about 0.501. Values of
        // -100 dB and below mute the part outright.
        gain[k] = in.parts[k].gain_db > -100.0f ? std::pow(10.0f, 0.05f * in.parts[k].gain_db) : 0.0f;
        gate[k] = in.audible[k] ? 1.0f : 0.0f;
    }

    juce::dsp::LinkwitzRileyFilter<float> crossover;
    crossover.setType(juce::dsp::LinkwitzRileyFilterType::lowpass);
    crossover.setCutoffFrequency(in.crossover_hz);
    // A mono filter prepared for blocks of up to 128 samples, though it is fed one sample at a
    // time.
    crossover.prepare({ rate, 128, 1 });
    crossover.reset();

    const auto cutoff_range = make_cutoff_range();
    std::array<double, num_wave_parts> acc {};
    float H = 1.0f;
    float post_gain = 1.0f;

    for (int w = 0; w < n; ++w)
    {
        const double t = w / rate;
        const auto tf = static_cast<float>(t);
        // Filter settings are held constant between control points, every control_interval
        // samples.
        if (w % KickRenderer::control_interval == 0)
        {
            H = curves[cutoff_curve].value_at(tf);
            // H is clamped to 0..1 before being mapped onto the cutoff range.
            const float fc = cutoff_range.convertFrom0to1(juce::jlimit(0.0f, 1.0f, H));
            const auto r = static_cast<float>(0.9 * curves[resonance_curve].value_at(tf));
            const float d = curves[vosk_curve].value_at(tf);
            ladder.set_cutoff(fc);
            ladder.set_resonance(r);
            // Drive 20^d and post_gain 1 + 6d² grow together. At d = 0 both are 1, and at d = 1
            // they are 20 and 7.
            ladder.set_drive(std::pow(20.0f, d));
            post_gain = 1 + 6 * d * d;
            // Only at sample 0.
            if (w == 0)
                ladder.set_cutoff_and_resonance_now(fc, r);
        }

        std::array<float, num_wave_parts> s {};
        for (size_t k = 0; k < num_wave_parts; ++k)
        {
            const auto& pb = *in.playback[k];
            // acc sums per-sample pitch ratios, so acc / rate is the playback time. With no pitch
            // change this is exactly t. Phase and offset shift it, and the playback rate turns it
            // into a sample index.
            const double position = (acc[k] / rate + in.parts[k].phase + in.parts[k].offset) * pb.get_rate();
            s[k] = gain[k] * interpolate_cubic(pb.get_samples(), position, pb.get_length()) * gate[k];
        }

        const auto w1 = crossfade_weights(in.fade_1_center, in.fade_1_length, t);
        const auto w2 = crossfade_weights(in.fade_2_position, in.fade_2_length, t);
        const float f_out = crossfade_weights(in.fade_out_center, in.fade_out_length, t).out;
        // Fade 1 blends part 0 into part 1, and fade 2 then blends that mix into part 2. The
        // fade-out weight is applied at the end.
        const float m = (w1.out * s[0] + w1.in * s[1]) * w2.out + w2.in * s[2];

        float y = m;
        if (! (H == 1.0f && ! cutoff_has_points))
        {
            if (in.punch_protect)
            {
                // With punch protection the band below the crossover skips the ladder and is added
                // back dry.
                float low = 0.0f;
                float high = 0.0f;
                crossover.processSample(0, m, low, high);
                float v = post_gain * ladder.process_sample(high);
                // A NaN from the ladder becomes silence, and the result is limited to ±20.
                if (std::isnan(v))
                    v = 0.0f;
                y = low + juce::jlimit(-20.0f, 20.0f, v);
            }
            else
            {
                float v = post_gain * ladder.process_sample(m);
                if (std::isnan(v))
                    v = 0.0f;
                y = juce::jlimit(-20.0f, 20.0f, v);
            }
        }

        const float S = curves[glue_curve].value_at(tf);
        // Saturation gain is 10^S. Below S = 0.1 the saturated signal is blended linearly with the
        // dry one: at S = 0 the output is y exactly, and at S = 0.05 it is half of each.
        float z = std::tanh(std::pow(10.0f, S) * y);
        if (static_cast<double>(S) < 0.1)
            z = static_cast<float>(std::tanh(std::pow(10.0f, S) * y) * S / 0.1 + y * (0.1 - S) / 0.1);

        const float G = curves[gain_curve].value_at(tf);
        // The glue is compensated by 1 - 0.2√S, for example 0.8 at S = 1. The gain curve is scaled
        // by 5 and the fade-out weight.
        auto u = static_cast<float>(z * (1 - 0.2 * std::sqrt(S)) * (G * 5.0 * f_out));
        if (in.clip)
            u = juce::jlimit(-1.0f, 1.0f, u);
        out.add(u);

        const float P = curves[pitch_curve].value_at(tf);
        // e is in octaves: P = 0 gives -3 and P = 1 gives +3. Each part's pitch adds in semitones.
        const auto e = static_cast<float>((P - 0.5) * 6.0);
        for (size_t k = 0; k < num_wave_parts; ++k)
            acc[k] += std::pow(2.0f, e + in.parts[k].pitch / 12);
    }
    return out;
}

} // namespace vlmr
