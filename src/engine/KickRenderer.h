#pragma once

#include "engine/PitchEstimator.h"
#include "engine/SamplePlayback.h"
#include "modulation/CurveEvaluator.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace vlmr
{

// The curve slots in the order the renderer reads them.
enum CurveSlot
{
    gain_curve = 0,
    glue_curve,
    pitch_curve,
    cutoff_curve,
    resonance_curve,
    vosk_curve, // the dirt curve
    num_curve_slots
};

constexpr int num_wave_parts = 3; // TRANSIENT, BODY, TAIL

// The curve parameter that feeds each curve slot.
constexpr std::array<const char*, num_curve_slots> curve_param_ids { "crv_gain",   "crv_sat",  "crv_pitch",
                                                                     "crv_cutoff", "crv_reso", "crv_dirt" };

// The phase parameters span -1..1; the renderer takes seconds: +-2 ms for TRANSIENT,
// +-20 ms for BODY and TAIL.
constexpr std::array<float, num_wave_parts> phase_seconds { 0.002f, 0.02f, 0.02f };

struct PartSettings
{
    float offset = 0.0f; // seconds
    float phase = 0.0f;  // seconds (already scaled from the -1..1 parameter)
    float gain_db = 0.0f;
    float pitch = 0.0f; // semitones
};

struct CurveInput
{
    juce::Array<CurvePoint> points; // the curve's published points, sorted by t
    float level = 0.0f;             // the curve parameter's value, added to every point
};

// Everything one render reads: plain parameter values, the parts' samples and
// the curves' points. Filled by the synthesiser on the message thread.
struct RenderInputs
{
    std::array<std::shared_ptr<const SamplePlayback>, num_wave_parts> playback; // empty means silence
    std::array<CurveInput, num_curve_slots> curves;
    float fade_1_center = 0.0f;
    float fade_1_length = 0.0f;
    float fade_2_position = 0.0f; // absolute centre of the BODY-to-TAIL crossfade
    float fade_2_length = 0.0f;
    float fade_out_center = 0.0f;
    float fade_out_length = 0.0f;
    float crossover_hz = 100.0f;
    bool punch_protect = true;
    bool clip = true;
    std::array<PartSettings, num_wave_parts> parts {};
    std::array<bool, num_wave_parts> audible { true, true, true };
};

// Whether two floats are the same to the bit, so that a NaN equals itself.
inline bool same_bits(float a, float b) noexcept
{
    std::uint32_t bits_a = 0;
    std::uint32_t bits_b = 0;
    std::memcpy(&bits_a, &a, sizeof a);
    std::memcpy(&bits_b, &b, sizeof b);
    return bits_a == bits_b;
}

// Whether two sets of inputs are the same to the bit, the parts' samples and the curves'
// points compared as the objects they are: a render of either gives the same kick.
bool same_render_inputs(const RenderInputs& a, const RenderInputs& b) noexcept;

// One render's result: the kick, which render made it, the rate it was rendered at, the inputs
// it was rendered from and its pitch estimate. They travel together, so that a reader never
// pairs the samples of one render with the rate or inputs of another. Never changed once
// published.
struct RenderedKick
{
    std::shared_ptr<const juce::Array<float>> samples;
    int render_id = -1;
    double sample_rate = 0.0; // 0 when no rate was known: the kick is then empty
    RenderInputs inputs;      // as the synthesiser read them, before validation
    // The parameter values the inputs were made from, in the synthesiser's order; it fills them.
    std::vector<float> parameter_values;
    juce::String pitch_note_text;
    juce::String pitch_hz_text;
};

struct CrossfadeWeights
{
    float in = 0.0f;
    float out = 1.0f;
};

// Linear crossfade `length` seconds wide, centred on `centre`; a zero length
// switches right after the centre.
inline CrossfadeWeights crossfade_weights(float centre, float length, double t) noexcept
{
    if (length != 0.0f)
    {
        const double x = 2.0 * (t - centre) / length;
        if (x <= -1.0)
            return { 0.0f, 1.0f };
        if (x >= 1.0)
            return { 1.0f, 0.0f };
        return { static_cast<float>(0.5 * (1.0 + x)), static_cast<float>(0.5 * (1.0 - x)) };
    }
    return t <= centre ? CrossfadeWeights { 0.0f, 1.0f } : CrossfadeWeights { 1.0f, 0.0f };
}

// The inputs with every value made finite and limited to its parameter's range
// and every missing playback replaced by the empty one. A render sees nothing else.
RenderInputs validate_render_inputs(const RenderInputs& raw);

// Render rates outside this range give an empty kick, like a rate not yet known.
bool is_plausible_render_rate(double rate) noexcept;

// min(D + 5, 10) seconds, D being the longest part at its static transposition.
double kick_seconds_for(const RenderInputs& validated);
// The kick's sample count is this plus one more second of int(rate) samples.
int kick_samples_for(const RenderInputs& validated, double rate);

// Maps the Cutoff curve's 0..1 to 10..25000 Hz, 0.5 giving 500 Hz.
juce::NormalisableRange<float> make_cutoff_range();

// Renders kicks for the synthesiser. A render depends on its inputs and rate alone, so two
// renderers given the same inputs give the same kick to the bit.
// Threads: one thread per renderer: the synthesiser's message-thread renderer, and its
// processing-thread renderer in a non-real-time host; `rendering` is atomic so that the
// synthesiser's timer can see a render in progress. A real-time audio thread only gets the
// finished RenderedKick, published by the synthesiser.
class KickRenderer
{
public:
    static constexpr int control_interval = 32; // samples between cutoff/resonance/drive updates

    // Renders one kick from `inputs` at `sample_rate` into `result` and returns it, numbered
    // with this renderer's own count. Never fails: without a (plausible) rate the kick is empty.
    RenderedKick& render(RenderedKick& result);

    double kick_seconds() const;
    int kick_samples() const;

    bool is_rendering() const noexcept { return rendering.load(); }
    const juce::String& get_pitch_note_text() const noexcept { return pitch_note_text; }
    const juce::String& get_pitch_hz_text() const noexcept { return pitch_hz_text; }

    RenderInputs inputs;       // set by the synthesiser before each render
    double sample_rate = -1.0; // the host's rate; -1 until known

private:
    void estimate_pitch_of(const juce::Array<float>& kick);

    std::atomic<bool> rendering { false };
    int render_id = -1;
    // No estimate until a kick has been rendered at a rate.
    juce::String pitch_note_text = PitchEstimate().note_name();
    juce::String pitch_hz_text = PitchEstimate().hz_text();
};

// Renders the kick's samples with the renderer's signal chain; the fast form
// that KickRenderer::render uses.
void render_kick_samples(const RenderInputs& validated, double rate, juce::Array<float>& out);

} // namespace vlmr
