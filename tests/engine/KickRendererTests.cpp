/*
 * Checks the kick renderer: its length rule, crossfade weights, invalid sample rates, pitch
 * estimate, stage switches, punch protect, agreement between the fast and the plain reference
 * render, resistance to corrupt inputs, and golden fingerprints. Helpers build synthetic samples
 * (decaying sines and a swept click) and input sets derived from the defaults of a new patch.
 * render_fast and render_reference both pass their inputs through validate_render_inputs and run
 * with denormals flushed, so the two paths compare the same cleaned inputs. The golden
 * fingerprints are text files in a folder next to the source, found from the compiled path, and
 * they are rewritten instead of compared when an environment variable is "1".
 */
#include "engine/KickRenderer.h"
#include "support/KickRenderReference.h"

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace vlmr
{
namespace kick_renderer_tests_cpp
{

constexpr double pi = juce::MathConstants<double>::pi;

// Holds seconds × rate samples, truncated, so 55 Hz over 1.5 s at 44100 gives 66150 samples; the
// amplitude falls as exp(-decay × t).
std::shared_ptr<const SamplePlayback> decaying_sine(double hz, double seconds, double decay_per_second, double rate)
{
    juce::Array<float> data;
    for (int i = 0; i < static_cast<int>(seconds * rate); ++i)
        data.add(static_cast<float>(std::sin(2.0 * pi * hz * i / rate) * std::exp(-decay_per_second * i / rate)));
    return std::make_shared<const SamplePlayback>(data.begin(), data.size(), rate);
}

// A click: a fast downward sweep, as a kick's transient layer would hold.
std::shared_ptr<const SamplePlayback> click(double rate)
{
    juce::Array<float> data;
    double phase = 0.0;
    // 0.03 × rate samples, 1323 at 44100. The instantaneous frequency starts at 3200 Hz and falls
    // toward 200 Hz with a 1/120 s time constant. Accumulating the phase keeps the sweep
    // continuous.
    for (int i = 0; i < static_cast<int>(0.03 * rate); ++i)
    {
        const double t = i / rate;
        phase += 2.0 * pi * (3000.0 * std::exp(-t * 120.0) + 200.0) / rate;
        data.add(static_cast<float>(std::sin(phase) * std::exp(-t * 90.0)));
    }
    return std::make_shared<const SamplePlayback>(data.begin(), data.size(), rate);
}

// Copies the points in the order given and sets the curve's base level.
CurveInput curve(std::initializer_list<CurvePoint> points, float level)
{
    CurveInput c;
    for (const auto& p : points)
        c.points.add(p);
    c.level = level;
    return c;
}

// The parameters' default values, as a new patch holds them.
RenderInputs default_inputs()
{
    RenderInputs in;
    in.fade_1_center = 0.05f;
    in.fade_1_length = 0.02f;
    in.fade_2_position = 0.05f + 0.25f + 0.0001f;
    in.fade_2_length = 0.2f;
    in.fade_out_center = 0.5f;
    in.fade_out_length = 0.2f;
    // One level per curve slot in slot order; the array has six entries, so num_curve_slots must
    // not exceed six.
    const float levels[] = { 0.3f, 0.0f, 0.5f, 1.0f, 0.0f, 0.0f };
    for (int c = 0; c < num_curve_slots; ++c)
        in.curves[static_cast<size_t>(c)].level = levels[c];
    for (auto& part : in.parts)
        part.gain_db = -12.0f;
    return in;
}

RenderInputs with_samples(RenderInputs in)
{
    // The third sample runs at 48 kHz while the others run at 44.1 kHz, so every render also
    // resamples.
    in.playback = { click(44100.0), decaying_sine(55.0, 1.5, 3.0, 44100.0), decaying_sine(42.0, 2.0, 1.5, 48000.0) };
    return in;
}

// Every stage at work: pitch sweep, gain and glue shapes, a resonant cutoff
// sweep with dirt, punch protect, offsets and phases, clipping off.
RenderInputs shaped_inputs()
{
    auto in = with_samples(default_inputs());
    in.curves[pitch_curve] = curve({ { 0.0f, 0.35f }, { 0.08f, 0.0f }, { 0.4f, -0.05f } }, 0.5f);
    in.curves[gain_curve] = curve({ { 0.0f, 0.4f }, { 0.3f, 0.1f }, { 0.9f, -0.3f } }, 0.3f);
    in.curves[glue_curve] = curve({ { 0.0f, 0.3f }, { 0.2f, 0.0f }, { 0.2f, 0.08f }, { 0.5f, 0.0f } }, 0.0f);
    in.curves[cutoff_curve] = curve({ { 0.0f, 0.1f }, { 0.35f, -0.5f } }, 0.7f);
    in.curves[resonance_curve] = curve({ { 0.1f, 0.2f } }, 0.4f);
    in.curves[vosk_curve] = curve({ { 0.0f, 0.0f }, { 0.5f, 0.4f } }, 0.2f);
    in.parts[0] = { 0.003f, 0.001f, -6.0f, 5.0f };
    in.parts[1] = { -0.01f, 0.008f, -3.0f, -2.0f };
    in.parts[2] = { 0.1f, -0.015f, -9.0f, 0.0f };
    in.fade_out_center = 0.8f;
    in.fade_out_length = 0.4f;
    in.clip = false;
    return in;
}

// The longest kick: TAIL two octaves down, fade-out at the end, TRANSIENT muted,
// no punch protect, heavy dirt.
RenderInputs longest_inputs()
{
    auto in = with_samples(default_inputs());
    in.parts[2].pitch = -24.0f;
    in.parts[2].gain_db = 0.0f;
    in.audible[0] = false;
    in.punch_protect = false;
    in.curves[cutoff_curve] = curve({ { 0.0f, 0.0f }, { 6.0f, -0.6f } }, 0.8f);
    in.curves[vosk_curve].level = 0.7f;
    in.curves[resonance_curve].level = 0.6f;
    in.curves[pitch_curve] = curve({ { 0.0f, 0.2f }, { 0.1f, 0.0f } }, 0.5f);
    in.curves[glue_curve].level = 0.3f;
    in.fade_2_position = 0.6f;
    in.fade_out_center = 9.0f;
    in.fade_out_length = 2.0f;
    return in;
}

// ScopedNoDenormals puts both render paths under the same floating-point mode, which matters for
// the 1e-6 and exact comparisons below.
juce::Array<float> render_fast(const RenderInputs& raw, double rate)
{
    const juce::ScopedNoDenormals no_denormals;
    juce::Array<float> out;
    render_kick_samples(validate_render_inputs(raw), rate, out);
    return out;
}

juce::Array<float> render_reference(const RenderInputs& raw, double rate)
{
    const juce::ScopedNoDenormals no_denormals;
    return render_kick_reference(validate_render_inputs(raw), rate);
}

// The rendered buffer is one second longer than kick_samples(), as the second check shows. At the
// cap, kick_samples() is ten seconds plus one sample, for example 441001 at 44.1 kHz. A 2 s part
// at -24 semitones plays four times slower, so 8 s plus 5 s exceeds the ten-second cap.
TEST(KickRenderer, LengthFollowsTheLongestPartPlusFiveSecondsCappedAtTen)
{
    struct Case
    {
        const char* what;
        RenderInputs in;
        double rate;
        int samples;
    };
    auto two_seconds_down = default_inputs();
    two_seconds_down.playback[1] = decaying_sine(50.0, 2.0, 0.0, 44100.0);
    two_seconds_down.parts[1].pitch = -24.0f;
    const Case cases[] = {
        { "three empty parts, 44.1 kHz", default_inputs(), 44100.0, 264701 },
        { "three empty parts, 48 kHz", default_inputs(), 48000.0, 288109 },
        { "a 2 s part at -24 semitones hits the cap", two_seconds_down, 44100.0, 441001 + 44100 },
        { "the cap at 96 kHz", two_seconds_down, 96000.0, 960001 + 96000 },
    };
    for (const auto& c : cases)
    {
        KickRenderer renderer;
        renderer.inputs = c.in;
        renderer.sample_rate = c.rate;
        RenderedKick kick;
        renderer.render(kick);
        EXPECT_EQ(kick.samples->size(), c.samples) << c.what;
        EXPECT_EQ(renderer.kick_samples() + static_cast<int>(c.rate), c.samples) << c.what;
    }
    auto in = default_inputs();
    // Default inputs give a longest part of 100 samples at 44.1 kHz, plus five seconds.
    EXPECT_DOUBLE_EQ(kick_seconds_for(validate_render_inputs(in)), 100.0 / 44100.0 + 5.0);
}

TEST(KickRenderer, CrossfadeWeightsAreLinearAndCentred)
{
    struct Case
    {
        float centre, length;
        double t;
        float in, out;
    };
    // With centre 1 and length 0.5 the fade runs from 0.75 to 1.25, so at 0.875 the weights are
    // 0.25 and 0.75. A zero length is a step: exactly at the centre only the outgoing side counts.
    const Case cases[] = {
        { 1.0f, 0.5f, 0.5, 0.0f, 1.0f },   { 1.0f, 0.5f, 0.75, 0.0f, 1.0f },       { 1.0f, 0.5f, 0.875, 0.25f, 0.75f },
        { 1.0f, 0.5f, 1.0, 0.5f, 0.5f },   { 1.0f, 0.5f, 1.25, 1.0f, 0.0f },       { 1.0f, 0.5f, 2.0, 1.0f, 0.0f },
        { 0.25f, 0.0f, 0.25, 0.0f, 1.0f }, { 0.25f, 0.0f, 0.2500001, 1.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        const auto w = crossfade_weights(c.centre, c.length, c.t);
        EXPECT_FLOAT_EQ(w.in, c.in) << c.centre << " " << c.length << " " << c.t;
        EXPECT_FLOAT_EQ(w.out, c.out) << c.centre << " " << c.length << " " << c.t;
    }
}

// The default renderer has no usable rate: render_id stays 0, the buffer is empty and the texts
// keep their placeholders.
TEST(KickRenderer, WithoutARateTheKickIsEmptyAndTheTextsStay)
{
    KickRenderer renderer;
    renderer.inputs = default_inputs();
    RenderedKick first;
    renderer.render(first);
    EXPECT_EQ(first.render_id, 0);
    EXPECT_TRUE(first.samples->isEmpty());
    EXPECT_EQ(first.pitch_note_text, "?");
    EXPECT_EQ(first.pitch_hz_text, "???");

    // With a valid rate but no samples, the render counts as id 1 and is all zeros, and the texts
    // stay as placeholders.
    renderer.sample_rate = 44100.0;
    RenderedKick silent;
    renderer.render(silent);
    EXPECT_EQ(silent.render_id, 1);
    EXPECT_EQ(renderer.get_pitch_note_text(), "?");
    EXPECT_EQ(renderer.get_pitch_hz_text(), "???");
    for (float x : *silent.samples)
        ASSERT_EQ(x, 0.0f);

    // Zero, negative, NaN, absurdly high and very low rates all give an empty kick and leave the
    // Hz text alone.
    for (double bad : { 0.0, -44100.0, std::numeric_limits<double>::quiet_NaN(), 1e12, 100.0 })
    {
        renderer.sample_rate = bad;
        RenderedKick kick;
        renderer.render(kick);
        EXPECT_TRUE(kick.samples->isEmpty()) << bad;
        EXPECT_EQ(renderer.get_pitch_hz_text(), "???") << bad;
    }
    EXPECT_FALSE(renderer.is_rendering());
}

// A steady 50 Hz sine at half amplitude (20·log10(0.5) dB) has both fades pushed out of the way
// and a fade-out at 1.5 s.
TEST(KickRenderer, EstimatesTheKicksPitchBeforeItsAudibleEnd)
{
    auto in = default_inputs();
    in.playback[1] = decaying_sine(50.0, 3.0, 0.0, 44100.0);
    in.parts[1].gain_db = 20.0f * std::log10(0.5f);
    in.fade_1_center = 0.0f;
    in.fade_1_length = 0.0f;
    in.fade_2_position = 20.0f;
    in.fade_out_center = 1.5f;
    in.fade_out_length = 0.0f;
    in.curves[gain_curve].level = 0.2f; // unity
    KickRenderer renderer;
    renderer.inputs = in;
    renderer.sample_rate = 44100.0;
    RenderedKick kick;
    renderer.render(kick);
    float crest = 0.0f;
    // From 22050 (0.5 s) over 882 samples, one full 50 Hz period, the crest must still be the
    // part's 0.5.
    for (int i = 22050; i < 22050 + 882; ++i)
        crest = std::max(crest, kick.samples->getUnchecked(i));
    EXPECT_NEAR(crest, 0.5f, 1e-3f);
    EXPECT_EQ(renderer.get_pitch_note_text(), "G");
    EXPECT_EQ(renderer.get_pitch_hz_text(), "49");
}

TEST(KickRenderer, StagesActAsSwitchedByTheirInputs)
{
    const double rate = 44100.0;
    const auto base = with_samples(default_inputs());

    // Cutoff level 1 without points skips the filter with its dirt and limit.
    auto dirty = base;
    dirty.curves[vosk_curve].level = 1.0f;
    // Dirt at full level has no effect when the filter stage is skipped, so the output is
    // bit-identical.
    EXPECT_EQ(render_fast(dirty, rate), render_fast(base, rate));
    // A single cutoff point at 0 makes the filter run, even where the curve is 1.
    auto with_point = dirty;
    with_point.curves[cutoff_curve].points = curve({ { 0.0f, 0.0f } }, 0.0f).points;
    EXPECT_NE(render_fast(with_point, rate), render_fast(base, rate));

    // Glue 0 is the dry path; Gain 0.2 is unity; the mix is TRANSIENT alone at the start.
    auto dry = base;
    dry.curves[gain_curve].level = 0.2f;
    dry.parts[0].gain_db = 0.0f;
    const auto out = render_fast(dry, rate);
    const auto& transient = *dry.playback[0];
    // The first 200 output samples must equal the click read by cubic interpolation at w × (sample
    // rate / render rate) and clamped to ±1.
    for (int w = 0; w < 200; ++w)
        ASSERT_FLOAT_EQ(out[w], juce::jlimit(-1.0f, 1.0f,
                                             interpolate_cubic(transient.get_samples(), w * transient.get_rate() / rate,
                                                               transient.get_length())))
            << w;

    // Clip off lets samples pass full scale.
    auto loud = base;
    // Full gain level and +12 dB on BODY push the mix past full scale. With clip on, the peak is
    // exactly 1; with clip off, it must exceed 1.5.
    loud.curves[gain_curve].level = 1.0f;
    loud.parts[1].gain_db = 12.0f;
    float peak_clipped = 0.0f, peak_free = 0.0f;
    for (float x : render_fast(loud, rate))
        peak_clipped = std::max(peak_clipped, std::abs(x));
    loud.clip = false;
    for (float x : render_fast(loud, rate))
        peak_free = std::max(peak_free, std::abs(x));
    EXPECT_EQ(peak_clipped, 1.0f);
    EXPECT_GT(peak_free, 1.5f);
}

TEST(KickRenderer, PunchProtectKeepsTheLowBandOutOfTheFilter)
{
    // A 40 Hz BODY under a closed, dirty filter: with punch protect it passes.
    auto in = default_inputs();
    in.playback[1] = decaying_sine(40.0, 2.0, 0.0, 44100.0);
    in.fade_1_center = 0.0f;
    in.fade_1_length = 0.0f;
    in.fade_2_position = 20.0f;
    in.curves[cutoff_curve] = curve({ { 0.0f, 0.0f } }, 0.0f); // 10 Hz
    in.curves[vosk_curve].level = 0.5f;
    // Sums the squared samples from 0.1 s to 0.4 s at 44.1 kHz (samples 4410 to 17640).
    auto energy = [](const juce::Array<float>& x) {
        double e = 0.0;
        for (int i = 4410; i < 17640; ++i)
            e += x[i] * x[i];
        return e;
    };
    const double protected_energy = energy(render_fast(in, 44100.0));
    in.punch_protect = false;
    const double filtered_energy = energy(render_fast(in, 44100.0));
    EXPECT_GT(protected_energy, 20.0 * filtered_energy);
}

TEST(KickRenderer, FastRenderMatchesThePlainReference)
{
    struct Case
    {
        const char* what;
        RenderInputs in;
    };
    const Case cases[] = {
        { "defaults with samples", with_samples(default_inputs()) },
        { "shaped", shaped_inputs() },
        { "longest", longest_inputs() },
    };
    // Each case is checked at both rates for equal length and a worst absolute difference of at
    // most 1e-6.
    for (const auto& c : cases)
        for (double rate : { 44100.0, 48000.0 })
        {
            const auto fast = render_fast(c.in, rate);
            const auto reference = render_reference(c.in, rate);
            ASSERT_EQ(fast.size(), reference.size()) << c.what;
            float worst = 0.0f;
            for (int i = 0; i < fast.size(); ++i)
                worst = std::max(worst, std::abs(fast[i] - reference[i]));
            EXPECT_LE(worst, 1e-6f) << c.what << " at " << rate;
        }
}

TEST(KickRenderer, CorruptInputsNeverReachTheOutput)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // NaN and infinity go into every fade, part and curve field. One playback is null, one holds a
    // NaN sample, and one has a negative rate.
    RenderInputs in = shaped_inputs();
    in.fade_1_center = nan;
    in.fade_1_length = -inf;
    in.fade_2_position = inf;
    in.fade_2_length = nan;
    in.fade_out_center = 1e30f;
    in.fade_out_length = nan;
    in.crossover_hz = nan;
    for (auto& part : in.parts)
        part = { nan, inf, inf, -inf };
    for (auto& curve : in.curves)
    {
        curve.level = nan;
        curve.points.add({ nan, 0.5f });
        curve.points.add({ 0.3f, inf });
        curve.points.add({ -inf, -5.0f });
    }
    in.playback[0] = nullptr;
    juce::Array<float> odd { 1.0f, nan };
    in.playback[1] = std::make_shared<const SamplePlayback>(odd.begin(), odd.size(), 44100.0);
    in.playback[2] = std::make_shared<const SamplePlayback>(odd.begin(), 1, -1.0);

    for (double rate : { 44100.0, 192000.0 })
    {
        KickRenderer renderer;
        renderer.inputs = in;
        renderer.sample_rate = rate;
        RenderedKick kick;
        renderer.render(kick);
        // Even corrupt inputs cannot stretch the kick past eleven seconds plus two samples.
        EXPECT_LE(kick.samples->size(), static_cast<int>(11 * rate) + 2);
        for (float x : *kick.samples)
            ASSERT_TRUE(std::isfinite(x));
        // Both paths see the same validated inputs, so the results must match exactly here.
        EXPECT_EQ(*kick.samples, render_reference(in, rate));
    }
}

// Golden renders: a per-segment RMS over the whole kick plus every n-th sample.
// Any change of sound moves one of them by more than the tolerance.
constexpr int golden_points = 256;
constexpr double golden_tolerance = 1e-6;

struct Fingerprint
{
    int length = 0;
    std::vector<double> rms;
    std::vector<double> samples;
};

Fingerprint fingerprint(const juce::Array<float>& kick)
{
    Fingerprint f;
    f.length = kick.size();
    // The segment length is rounded up: 264701 samples give 1034 per segment, and the last segment
    // holds only 1031.
    const int segment = (kick.size() + golden_points - 1) / golden_points;
    for (int s = 0; s < golden_points; ++s)
    {
        double sum = 0.0;
        const int end = std::min(kick.size(), (s + 1) * segment);
        for (int i = s * segment; i < end; ++i)
            sum += static_cast<double>(kick[i]) * kick[i];
        // The sum is always divided by the full segment length, so a short final segment is
        // measured as if it were padded with zeros.
        f.rms.push_back(std::sqrt(sum / segment));
        // The sample one third of the way into each segment, or 0 where the segment starts past
        // the end.
        f.samples.push_back(s * segment < kick.size() ? kick[s * segment + segment / 3] : 0.0);
    }
    return f;
}

juce::File golden_folder()
{
    // The source path as compiled may be relative to the build folder, which is
    // an ancestor of this runner's folder.
    const juce::String source(__FILE__);
    if (juce::File::isAbsolutePath(source))
        return juce::File(source).getSiblingFile("golden");
    // Walks up from the executable's folder until it reaches the root, where a folder is its own
    // parent, looking for the relative source path.
    for (auto dir = juce::File::getSpecialLocation(juce::File::currentExecutableFile).getParentDirectory();
         dir.getParentDirectory() != dir; dir = dir.getParentDirectory())
        if (dir.getChildFile(source).existsAsFile())
            return dir.getChildFile(source).getSiblingFile("golden");
    // An empty File fails the isDirectory assertion in the test.
    return {};
}

juce::String to_text(const Fingerprint& f)
{
    juce::String text;
    text << "length " << f.length << "\n";
    for (size_t i = 0; i < f.rms.size(); ++i)
        text << juce::String(f.rms[i], 10) << " " << juce::String(f.samples[i], 10) << "\n";
    return text;
}

Fingerprint from_text(const juce::String& text)
{
    Fingerprint f;
    auto lines = juce::StringArray::fromLines(text.trim());
    // The first line is "length N"; each following line is one segment's RMS and sample, separated
    // by a space.
    f.length = lines[0].fromFirstOccurrenceOf(" ", false, false).getIntValue();
    for (int i = 1; i < lines.size(); ++i)
    {
        f.rms.push_back(lines[i].upToFirstOccurrenceOf(" ", false, false).getDoubleValue());
        f.samples.push_back(lines[i].fromFirstOccurrenceOf(" ", false, false).getDoubleValue());
    }
    return f;
}

TEST(KickRenderer, GoldenRendersStayTheSame)
{
    struct Case
    {
        const char* name;
        RenderInputs in;
    };
    const Case cases[] = {
        { "defaults", with_samples(default_inputs()) },
        { "shaped", shaped_inputs() },
        { "longest", longest_inputs() },
    };
    const auto folder = golden_folder();
    ASSERT_TRUE(folder.isDirectory()) << "golden folder not found";
    // In update mode each file is rewritten from the current render and the comparison is skipped.
    const bool update = juce::SystemStats::getEnvironmentVariable("BRIMVALE_UPDATE_GOLDEN", "") == "1";

    for (const auto& c : cases)
        for (int rate : { 44100, 48000 })
        {
            KickRenderer renderer;
            renderer.inputs = c.in;
            renderer.sample_rate = rate;
            RenderedKick kick;
            renderer.render(kick);
            const auto actual = fingerprint(*kick.samples);
            // One file per case and rate, named like "shaped_48000.txt".
            const auto file = folder.getChildFile(juce::String(c.name) + "_" + juce::String(rate) + ".txt");
            if (update)
            {
                ASSERT_TRUE(file.replaceWithText(to_text(actual)));
                continue;
            }
            ASSERT_TRUE(file.existsAsFile()) << file.getFullPathName() << ": run with BRIMVALE_UPDATE_GOLDEN=1";
            const auto expected = from_text(file.loadFileAsString());
            EXPECT_EQ(actual.length, expected.length) << c.name << " " << rate;
            ASSERT_EQ(expected.rms.size(), actual.rms.size()) << c.name << " " << rate;
            for (size_t i = 0; i < actual.rms.size(); ++i)
            {
                EXPECT_NEAR(actual.rms[i], expected.rms[i], golden_tolerance)
                    << c.name << " " << rate << " segment " << i;
                EXPECT_NEAR(actual.samples[i], expected.samples[i], golden_tolerance)
                    << c.name << " " << rate << " segment " << i;
            }
        }
}

} // namespace kick_renderer_tests_cpp
} // namespace vlmr
