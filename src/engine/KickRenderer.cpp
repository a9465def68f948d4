/*
 * Turns one set of render inputs into a kick's samples and a pitch estimate.
 * validate_render_inputs replaces NaNs with parameter defaults and clamps every float to its
 * range. render_kick_samples then reads the three wave parts at speeds set by the Pitch curve,
 * crossfades them, and runs the mix through an optional crossover and ladder. It finishes each
 * block with the Glue saturation, the gain curve and the fade-out. KickRenderer::render ties these
 * together on its stored inputs and rate, while same_render_inputs and the length helpers let
 * callers compare inputs and size buffers without rendering.
 */
#include "engine/KickRenderer.h"

#include "engine/LadderFilter.h"
#include "engine/PitchEstimator.h"
#include "state/ParamDefRegistry.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace vlmr
{

namespace kick_renderer_cpp
{
// Rates outside 8 kHz to 768 kHz are refused: render then yields an empty kick, and kick_samples
// returns 0.
constexpr double min_render_rate = 8000.0;
constexpr double max_render_rate = 768000.0;
// A kick lasts as long as its longest part plus the tail, capped at max_kick_seconds;
// render_kick_samples adds one more second on top.
constexpr double tail_seconds = 5.0;      // room after the longest part
constexpr double max_kick_seconds = 10.0; // before the extra second
// Only passed to the crossover's prepare call; the crossover is then fed one sample at a time.
constexpr int crossover_block = 128;
constexpr float fade_2_gap = 0.0001f;

// The range and default of one render input, in the renderer's units.
struct InputLimits
{
    float lowest;
    float highest;
    float fallback;
};

// Reads the parameter's definition on each call; scale converts its range and default into
// renderer units.
InputLimits limits_of(const juce::String& param_id, float scale = 1.0f)
{
    const auto def = get_param_def(param_id);
    return { def.min * scale, def.max * scale, def.default_value() * scale };
}

// Parts are numbered from 1 in ids: part 0 with "wave_" and "_gain" gives wave_1_gain.
InputLimits limits_of(const char* prefix, size_t part, const char* suffix, float scale = 1.0f)
{
    return limits_of(prefix + juce::String(static_cast<int>(part) + 1) + suffix, scale);
}

// A NaN takes the parameter's default; anything else is limited to its range.
float sane(float value, const InputLimits& limits) noexcept
{
    return std::isnan(value) ? limits.fallback : juce::jlimit(limits.lowest, limits.highest, value);
}

// The second crossfade sits fade_2_gap after the first one's centre plus its own distance.
InputLimits fade_2_position_limits()
{
    // The bounds add componentwise, and only the upper bound and the default carry the gap.
    const auto first = limits_of("fade_1_center");
    const auto distance = limits_of("fade_2_center");
    return { first.lowest + distance.lowest, first.highest + distance.highest + fade_2_gap,
             first.fallback + distance.fallback + fade_2_gap };
}

const std::shared_ptr<const SamplePlayback>& empty_playback()
{
    // Built once on first use and shared by every part whose playback is missing, so validated
    // inputs never hold a null playback.
    static const auto empty = std::make_shared<const SamplePlayback>();
    return empty;
}

// Render inputs that stand for no parameter.
constexpr InputLimits crossover_limits { 10.0f, 1000.0f, 100.0f };
} // namespace kick_renderer_cpp

// Works on a copy, so raw is untouched; punch_protect, clip, audible and the curve points pass
// through unchecked.
RenderInputs validate_render_inputs(const RenderInputs& raw)
{
    using namespace kick_renderer_cpp;
    RenderInputs in = raw;
    in.fade_1_center = sane(raw.fade_1_center, limits_of("fade_1_center"));
    in.fade_1_length = sane(raw.fade_1_length, limits_of("fade_1_length"));
    // Limited by the combined range of both crossfade parameters, not by a parameter of its own.
    in.fade_2_position = sane(raw.fade_2_position, fade_2_position_limits());
    in.fade_2_length = sane(raw.fade_2_length, limits_of("fade_2_length"));
    in.fade_out_center = sane(raw.fade_out_center, limits_of("fade_out_center"));
    in.fade_out_length = sane(raw.fade_out_length, limits_of("fade_out_length"));
    in.crossover_hz = sane(raw.crossover_hz, crossover_limits);
    // Each level is limited by the range of the curve parameter in the same slot of
    // curve_param_ids.
    for (size_t c = 0; c < num_curve_slots; ++c)
        in.curves[c].level = sane(raw.curves[c].level, limits_of(curve_param_ids[c]));
    for (size_t k = 0; k < num_wave_parts; ++k)
    {
        auto& part = in.parts[k];
        part.gain_db = sane(part.gain_db, limits_of("wave_", k, "_gain"));
        part.offset = sane(part.offset, limits_of("wave_", k, "_offset"));
        // The range is multiplied by the part's phase_seconds, so the phase comes out in seconds,
        // the unit the sample loop adds to playback time.
        part.phase = sane(part.phase, limits_of("wave_", k, "_phase", phase_seconds[k]));
        part.pitch = sane(part.pitch, limits_of("wave_", k, "_pitch"));
        if (in.playback[k] == nullptr)
            in.playback[k] = empty_playback();
    }
    return in;
}

namespace kick_renderer_cpp
{
// Lists match only with equal counts and every t and v equal under same_bits, in order.
bool same_points(const juce::Array<CurvePoint>& a, const juce::Array<CurvePoint>& b) noexcept
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (! same_bits(a.getReference(i).t, b.getReference(i).t) ||
            ! same_bits(a.getReference(i).v, b.getReference(i).v))
            return false;
    return true;
}
} // namespace kick_renderer_cpp

// Covers every field render_kick_samples reads. Floats go through same_bits, and playback compares
// shared pointers, so equal samples held in different objects count as different.
bool same_render_inputs(const RenderInputs& a, const RenderInputs& b) noexcept
{
    const std::array<std::pair<float, float>, 7> values { {
        { a.fade_1_center, b.fade_1_center },
        { a.fade_1_length, b.fade_1_length },
        { a.fade_2_position, b.fade_2_position },
        { a.fade_2_length, b.fade_2_length },
        { a.fade_out_center, b.fade_out_center },
        { a.fade_out_length, b.fade_out_length },
        { a.crossover_hz, b.crossover_hz },
    } };
    for (const auto& [x, y] : values)
        if (! same_bits(x, y))
            return false;
    if (a.punch_protect != b.punch_protect || a.clip != b.clip || a.audible != b.audible || a.playback != b.playback)
        return false;
    for (size_t c = 0; c < num_curve_slots; ++c)
        if (! same_bits(a.curves[c].level, b.curves[c].level) ||
            ! kick_renderer_cpp::same_points(a.curves[c].points, b.curves[c].points))
            return false;
    for (size_t k = 0; k < num_wave_parts; ++k)
    {
        const auto& x = a.parts[k];
        const auto& y = b.parts[k];
        if (! same_bits(x.offset, y.offset) || ! same_bits(x.phase, y.phase) || ! same_bits(x.gain_db, y.gain_db) ||
            ! same_bits(x.pitch, y.pitch))
            return false;
    }
    return true;
}

bool is_plausible_render_rate(double rate) noexcept
{
    return rate >= kick_renderer_cpp::min_render_rate && rate <= kick_renderer_cpp::max_render_rate;
}

// Each part lasts its length plus 100 samples at its own rate, shortened by its pitch. Example:
// 44100 samples at 44100 Hz with pitch 12 give 44200 / 44100 / 2 ≈ 0.501 s; the 5 s tail makes
// about 5.5 s, under the 10 s cap.
double kick_seconds_for(const RenderInputs& in)
{
    double longest = 0.0;
    for (size_t k = 0; k < num_wave_parts; ++k)
    {
        const auto& pb = *in.playback[k];
        const double seconds = (pb.get_length() + 100) / pb.get_rate() / std::pow(2.0f, in.parts[k].pitch / 12);
        longest = std::max(longest, seconds);
    }
    return std::min(longest + kick_renderer_cpp::tail_seconds, kick_renderer_cpp::max_kick_seconds);
}

int kick_samples_for(const RenderInputs& in, double rate)
{
    // Adds one sample, then truncates: 5.5 s at 48000 Hz gives 264000 + 1 = 264001.
    return static_cast<int>(kick_seconds_for(in) * rate + 1.0);
}

juce::NormalisableRange<float> make_cutoff_range()
{
    // The skew maps normalised 0.5 to 500 Hz, and 0 and 1 to the ends of 10 to 25000 Hz.
    juce::NormalisableRange<float> range(10.0f, 25000.0f);
    range.setSkewForCentre(500.0f);
    return range;
}

namespace kick_renderer_cpp
{
// The filter controls, the fade-constancy tests and the block-start curve reads all happen once
// per block of this size.
constexpr int block_size = KickRenderer::control_interval;

// One wave part as the sample loop reads it.
struct PartReader
{
    const float* samples = nullptr;
    int length = 0;
    double source_rate = 0.0;
    float phase = 0.0f;
    float offset = 0.0f;
    float gain = 0.0f;
    float gate = 0.0f;
    float pitch_octaves = 0.0f; // pitch / 12
    double position_acc = 0.0;  // the integral of the playback speed, in render samples
    bool live = false;          // can still sound: audible, not silent, not read past its end
};

// Weights of one crossfade over a block. The weights are monotonic in time, so
// equal weights at both ends of a block hold for every sample between them.
struct BlockCrossfade
{
    // When both ends of the block give the same in and out weights, at() reuses them instead of
    // evaluating every sample.
    void prepare(float centre_s, float length_s, double first_t, double last_t) noexcept
    {
        centre = centre_s;
        length = length_s;
        const auto a = crossfade_weights(centre, length, first_t);
        const auto b = crossfade_weights(centre, length, last_t);
        constant = a.in == b.in && a.out == b.out;
        weights = a;
    }
    CrossfadeWeights at(double t) const noexcept { return constant ? weights : crossfade_weights(centre, length, t); }

    float centre = 0.0f;
    float length = 0.0f;
    bool constant = true;
    CrossfadeWeights weights;
};

// The Glue stage's factors for one curve value, kept while the value repeats.
struct GlueFactors
{
    // The NaN start value compares unequal to any S, so the first call always computes the
    // factors.
    void update(float S) noexcept
    {
        if (S == value)
            return;
        value = S;
        // Example: S = 0.5 gives a drive of 10^0.5 ≈ 3.16 and a level_scale of 1 − 0.2·0.707 ≈
        // 0.859.
        drive = std::pow(10.0f, S);
        level_scale = 1 - 0.2 * std::sqrt(S);
        fading_in = static_cast<double>(S) < 0.1;
    }

    float value = std::numeric_limits<float>::quiet_NaN();
    float drive = 1.0f;
    double level_scale = 1.0;
    bool fading_in = true;
};

// Playback speeds of the parts for one Pitch curve value, kept while it repeats.
struct SpeedFactors
{
    void update(float P, const std::array<PartReader, num_wave_parts>& parts) noexcept
    {
        if (P == value)
            return;
        value = P;
        // P = 0.5 leaves the part's pitch alone, and P = 1 adds three octaves. Example: P = 0.75
        // with pitch 12 gives 2^(1.5 + 1) ≈ 5.66 times the normal speed. Parts that are not live
        // keep their last speed.
        const auto e = static_cast<float>((P - 0.5) * 6.0);
        for (size_t k = 0; k < num_wave_parts; ++k)
            if (parts[k].live)
                speed[k] = std::pow(2.0f, e + parts[k].pitch_octaves);
    }

    float value = std::numeric_limits<float>::quiet_NaN();
    std::array<float, num_wave_parts> speed {};
};

// A NaN from the filter becomes silence; anything else is held to ±20 before the Glue stage.
float limit_filter_output(float v) noexcept
{
    return std::isnan(v) ? 0.0f : juce::jlimit(-20.0f, 20.0f, v);
}
} // namespace kick_renderer_cpp

// Leaves out empty for an implausible rate. Otherwise the ladder, crossover, readers and factor
// caches are all made fresh here, so the samples follow from in and rate alone.
void render_kick_samples(const RenderInputs& in, double rate, juce::Array<float>& out)
{
    using namespace kick_renderer_cpp;
    out.clearQuick();
    if (! is_plausible_render_rate(rate))
        return;
    // One extra second beyond kick_samples_for, e.g. 48000 more samples at 48 kHz.
    const int n = kick_samples_for(in, rate) + static_cast<int>(rate);
    // Prefilled with zeros, so the samples skipped after the fade-out break stay silent.
    out.insertMultiple(0, 0.0f, n);
    float* const dst = out.getRawDataPointer();

    // A fresh ladder each time: its smoothers ignore a target within one rounding
    // step of the previous one, so a ladder kept from the last render could start
    // this one a rounding step apart.
    LadderFilter ladder;
    ladder.set_sample_rate(rate);
    ladder.clear_state();
    ladder.reset();

    std::array<CurveEvaluator, num_curve_slots> curves;
    for (size_t c = 0; c < num_curve_slots; ++c)
        curves[c].build(in.curves[c].points.begin(), in.curves[c].points.size(), in.curves[c].level, true);
    // Decides, together with the cutoff value, whether the ladder can be bypassed below.
    const bool cutoff_has_points = curves[cutoff_curve].get_source_points() > 0;

    std::array<PartReader, num_wave_parts> parts;
    for (size_t k = 0; k < num_wave_parts; ++k)
    {
        const auto& pb = *in.playback[k];
        auto& part = parts[k];
        part.samples = pb.get_samples();
        part.length = pb.get_length();
        part.source_rate = pb.get_rate();
        part.phase = in.parts[k].phase;
        part.offset = in.parts[k].offset;
        // Gains at or below −100 dB become exactly 0, which makes the part not live; −6 dB gives
        // about 0.501.
        part.gain = in.parts[k].gain_db > -100.0f ? std::pow(10.0f, 0.05f * in.parts[k].gain_db) : 0.0f;
        part.gate = in.audible[k] ? 1.0f : 0.0f;
        part.pitch_octaves = in.parts[k].pitch / 12;
        // Parts that are silent, gated off or empty are skipped by the sample loop from the start.
        part.live = part.gain != 0.0f && part.gate != 0.0f && part.length > 0;
    }

    // A Linkwitz-Riley lowpass; processSample also yields the matching high band, and both are
    // used only under punch_protect.
    juce::dsp::LinkwitzRileyFilter<float> crossover;
    crossover.setType(juce::dsp::LinkwitzRileyFilterType::lowpass);
    crossover.setCutoffFrequency(in.crossover_hz);
    crossover.prepare({ rate, crossover_block, 1 });
    crossover.reset();

    const auto cutoff_range = make_cutoff_range();
    GlueFactors glue;
    SpeedFactors speeds;
    BlockCrossfade fade_1;
    BlockCrossfade fade_2;
    BlockCrossfade fade_out;
    float mix[block_size];
    float out_weight[block_size];
    float glue_value[block_size];
    float gain_value[block_size];

    for (int w0 = 0; w0 < n; w0 += block_size)
    {
        const int len = std::min(block_size, n - w0);
        // The times of the block's first and last samples, used by the fade-constancy tests.
        const double first_t = w0 / rate;
        const double last_t = (w0 + len - 1) / rate;

        // The fade-out weight only falls: once it is 0 every later sample is silent.
        fade_out.prepare(in.fade_out_center, in.fade_out_length, first_t, last_t);
        if (fade_out.constant && fade_out.weights.out == 0.0f)
            break;
        fade_1.prepare(in.fade_1_center, in.fade_1_length, first_t, last_t);
        fade_2.prepare(in.fade_2_position, in.fade_2_length, first_t, last_t);

        const auto tf0 = static_cast<float>(first_t);
        // Cutoff, resonance and Vosk drive are read at the block's first sample and held for the
        // whole block.
        const float H = curves[cutoff_curve].value_at(tf0);
        // H is clamped before mapping, so 0.5 gives 500 Hz and anything above 1 gives 25000 Hz.
        const float fc = cutoff_range.convertFrom0to1(juce::jlimit(0.0f, 1.0f, H));
        const auto r = static_cast<float>(0.9 * curves[resonance_curve].value_at(tf0));
        const float d = curves[vosk_curve].value_at(tf0);
        ladder.set_cutoff(fc);
        ladder.set_resonance(r);
        ladder.set_drive(std::pow(20.0f, d));
        // Example: d = 0.5 gives a ladder drive of 20^0.5 ≈ 4.47 and a post_gain of 1 + 6·0.25 =
        // 2.5.
        const float post_gain = 1 + 6 * d * d;
        // On the first block the cutoff and resonance are set at once rather than approached
        // through the smoothers.
        if (w0 == 0)
            ladder.set_cutoff_and_resonance_now(fc, r);

        for (int i = 0; i < len; ++i)
        {
            const double t = (w0 + i) / rate;
            const auto tf = static_cast<float>(t);
            float s[num_wave_parts] = { 0.0f, 0.0f, 0.0f };
            for (size_t k = 0; k < num_wave_parts; ++k)
            {
                auto& part = parts[k];
                if (! part.live)
                    continue;
                // Speed-weighted seconds of playback plus phase and offset, converted to source
                // samples. Example: at speed 1 with phase and offset 0, render sample 48000 at 48
                // kHz reads source position 44100 of a 44.1 kHz file.
                const double position = (part.position_acc / rate + part.phase + part.offset) * part.source_rate;
                if (position > part.length)
                    part.live = false; // read positions only grow
                else
                    s[k] = part.gain * interpolate_cubic(part.samples, position, part.length) * part.gate;
            }
            const auto w1 = fade_1.at(t);
            const auto w2 = fade_2.at(t);
            // Part 0 crosses into part 1 through the first fade, and that pair crosses into part 2
            // through the second.
            mix[i] = (w1.out * s[0] + w1.in * s[1]) * w2.out + w2.in * s[2];
            out_weight[i] = fade_out.at(t).out;
            glue_value[i] = curves[glue_curve].value_at(tf);
            gain_value[i] = curves[gain_curve].value_at(tf);

            // The speed is updated after the read, so each sample's Pitch value sets the step to
            // the next sample; the first sample reads at position_acc 0.
            speeds.update(curves[pitch_curve].value_at(tf), parts);
            for (size_t k = 0; k < num_wave_parts; ++k)
                if (parts[k].live)
                    parts[k].position_acc += speeds.speed[k];
        }

        // The Glue and level stage runs in the same loop as the filter, so that
        // its work fills the time the filter's feedback path waits on itself.
        auto finish = [&](int i, float y) {
            const float S = glue_value[i];
            glue.update(S);
            // Zero input skips the tanh call.
            const float saturated = y == 0.0f ? y : std::tanh(glue.drive * y);
            float z = saturated;
            // Below S = 0.1 the dry signal blends into the saturated one: S = 0.05 gives half of
            // each, and S = 0 gives only the dry signal.
            if (glue.fading_in)
                z = static_cast<float>(saturated * S / 0.1 + y * (0.1 - S) / 0.1);
            // Example: z = 0.2, a level_scale of 1, a gain curve of 0.5 and a full fade-out weight
            // give 0.2 × 2.5 = 0.5.
            auto u = static_cast<float>(z * glue.level_scale * (gain_value[i] * 5.0 * out_weight[i]));
            if (in.clip)
                u = juce::jlimit(-1.0f, 1.0f, u);
            dst[w0 + i] = u;
        };
        // With the cutoff curve at 1 and no cutoff points, the ladder is skipped and the mix goes
        // straight to the Glue stage.
        if (H == 1.0f && ! cutoff_has_points)
        {
            for (int i = 0; i < len; ++i)
                finish(i, mix[i]);
        }
        else if (in.punch_protect)
        {
            // The low band skips the ladder and only the high band is filtered before the two are
            // summed.
            for (int i = 0; i < len; ++i)
            {
                float low = 0.0f;
                float high = 0.0f;
                crossover.processSample(0, mix[i], low, high);
                finish(i, low + limit_filter_output(post_gain * ladder.process_sample(high)));
            }
        }
        else
        {
            // Without punch_protect, the whole mix runs through the ladder.
            for (int i = 0; i < len; ++i)
                finish(i, limit_filter_output(post_gain * ladder.process_sample(mix[i])));
        }
    }
}

RenderedKick& KickRenderer::render(RenderedKick& result)
{
    // The previous flag value is restored at the end, so a nested call leaves the flag set for its
    // caller.
    const bool was_rendering = rendering.exchange(true);
    const juce::ScopedNoDenormals no_denormals;
    // Rises on every call, including one that produces no samples.
    ++render_id;

    auto kick = std::make_shared<juce::Array<float>>();
    const bool has_rate = sample_rate > 0.0 && is_plausible_render_rate(sample_rate);
    if (has_rate)
    {
        render_kick_samples(validate_render_inputs(inputs), sample_rate, *kick);
        estimate_pitch_of(*kick);
    }
    else
    {
        // Without a usable rate the kick stays empty, with storage reserved only; the result's
        // rate is 0, and the pitch texts keep the values of the last rendered kick.
        kick->ensureStorageAllocated(100);
    }
    result.samples = std::move(kick);
    result.render_id = render_id;
    result.sample_rate = has_rate ? sample_rate : 0.0;
    // The raw inputs are stored, not the validated copy that was rendered.
    result.inputs = inputs;
    result.pitch_note_text = pitch_note_text;
    result.pitch_hz_text = pitch_hz_text;
    rendering.store(was_rendering);
    return result;
}

void KickRenderer::estimate_pitch_of(const juce::Array<float>& kick)
{
    // The last tenth of a second before the kick falls below -60 dB.
    int audible_end = kick.size();
    // Trailing samples of magnitude at most 0.001 are trimmed. Example: if the last louder sample
    // is at index 23999 at 48000 Hz, the window starts at 24000 / 48000 − 0.1 = 0.4 s.
    while (audible_end > 0 && std::abs(static_cast<double>(kick.getUnchecked(audible_end - 1))) <= 0.001)
        --audible_end;
    const auto estimate = estimate_pitch(kick, sample_rate, audible_end / sample_rate - 0.1, 0.1f);
    pitch_note_text = estimate.note_name();
    pitch_hz_text = estimate.hz_text();
}

double KickRenderer::kick_seconds() const
{
    // Validates first, so NaN or out-of-range inputs size the kick the same way render treats
    // them.
    return kick_seconds_for(validate_render_inputs(inputs));
}

int KickRenderer::kick_samples() const
{
    // Excludes the extra second that render_kick_samples appends; 0 for an implausible rate.
    return is_plausible_render_rate(sample_rate) ? kick_samples_for(validate_render_inputs(inputs), sample_rate) : 0;
}

} // namespace vlmr
