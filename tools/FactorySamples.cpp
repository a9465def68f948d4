#include "FactorySamples.h"

#include <cmath>

namespace vlmr::factory
{

namespace factory_samples_cpp
{
constexpr double two_pi = juce::MathConstants<double>::twoPi;
constexpr double fade_out_seconds = 0.005;
constexpr juce::int64 noise_seed = 0x4b1c;

// A sine whose pitch falls from end_hz + sweep_hz towards end_hz with the time constant
// sweep_seconds: the pitch drop that gives a kick its punch.
struct PitchDrop
{
    double end_hz;
    double sweep_hz;
    double sweep_seconds;

    // The integral of the pitch, so the sine stays continuous while the pitch moves.
    double phase(double t) const
    {
        return two_pi * (end_hz * t + sweep_hz * sweep_seconds * (1.0 - std::exp(-t / sweep_seconds)));
    }
    double sine(double t) const { return std::sin(phase(t)); }
};

// The INIT kick's trajectory: from 230 Hz down to the 50 Hz fundamental, most of the fall in 30 ms.
constexpr PitchDrop init_drop { 50.0, 180.0, 0.03 };

double decay(double t, double seconds)
{
    return std::exp(-t / seconds);
}

double noise(juce::Random& random)
{
    return random.nextDouble() * 2.0 - 1.0;
}

double init_body(double t)
{
    return init_drop.sine(t) * decay(t, 0.35);
}

juce::AudioBuffer<float> render(double rate, double seconds, const std::function<double(double, juce::Random&)>& at)
{
    juce::Random random(noise_seed);
    const int length = static_cast<int>(rate * seconds);
    juce::AudioBuffer<float> buffer(1, length);
    for (int i = 0; i < length; ++i)
        buffer.setSample(0, i, static_cast<float>(at(i / rate, random)));
    const auto peak = buffer.getMagnitude(0, 0, length);
    if (peak > 0.0f)
        buffer.applyGain(1.0f / peak);
    return buffer;
}
} // namespace factory_samples_cpp

// The TRANSIENT part sounds alone until the first crossfade, so the click rides on the start of
// the body rather than leaving a gap after it.
juce::AudioBuffer<float> make_transient(double rate)
{
    using namespace factory_samples_cpp;
    return render(rate, 0.08, [](double t, juce::Random& random) {
        const double click = std::sin(two_pi * 1800.0 * t) + 0.6 * noise(random);
        return init_body(t) + 0.5 * click * decay(t, 0.004);
    });
}

juce::AudioBuffer<float> make_body(double rate)
{
    return factory_samples_cpp::render(rate, 0.6,
                                       [](double t, juce::Random&) { return factory_samples_cpp::init_body(t); });
}

juce::AudioBuffer<float> make_tail(double rate)
{
    using namespace factory_samples_cpp;
    return render(rate, 1.5, [](double t, juce::Random&) { return init_drop.sine(t) * decay(t, 0.3); });
}

std::vector<FactorySample> factory_samples()
{
    using namespace factory_samples_cpp;
    return {
        // Attacks: short enough to sit in front of any body.
        { "Transient", "Click 1800", 0.05,
          [](double t, juce::Random& random) {
              return (std::sin(two_pi * 1800.0 * t) + 0.6 * noise(random)) * decay(t, 0.004);
          } },
        { "Transient", "Snap Noise", 0.04,
          [](double t, juce::Random& random) { return noise(random) * decay(t, 0.0025); } },
        { "Transient", "Tick 4000", 0.03,
          [](double t, juce::Random&) { return std::sin(two_pi * 4000.0 * t) * decay(t, 0.0015); } },
        { "Transient", "Knock 140", 0.08,
          [](double t, juce::Random&) {
              return PitchDrop { 140.0, 260.0, 0.006 }.sine(t) * decay(t, 0.012);
          } },
        // Bodies: pitch drops of different depth, speed and length.
        { "Body", "Drop 50", 0.6, [](double t, juce::Random&) { return init_body(t); } },
        { "Body", "Drop 45 Long", 1.0,
          [](double t, juce::Random&) {
              return PitchDrop { 45.0, 220.0, 0.04 }.sine(t) * decay(t, 0.6);
          } },
        { "Body", "Drop 55 Short", 0.4,
          [](double t, juce::Random&) {
              return PitchDrop { 55.0, 150.0, 0.02 }.sine(t) * decay(t, 0.18);
          } },
        { "Body", "Drop 48 Driven", 0.6,
          [](double t, juce::Random&) {
              return std::tanh(3.0 * PitchDrop { 48.0, 200.0, 0.03 }.sine(t)) * decay(t, 0.35);
          } },
        // Tails: low sines that carry the kick's end.
        { "Tail", "Sub 50", 1.5, [](double t, juce::Random&) { return init_drop.sine(t) * decay(t, 0.3); } },
        { "Tail", "Sub 43 Long", 2.5,
          [](double t, juce::Random&) {
              return PitchDrop { 43.0, 60.0, 0.05 }.sine(t) * decay(t, 0.7);
          } },
        { "Tail", "Rumble 40", 2.0,
          [](double t, juce::Random&) {
              const PitchDrop rumble { 40.0, 40.0, 0.05 };
              return (std::sin(rumble.phase(t)) + 0.3 * std::sin(2.0 * rumble.phase(t))) * decay(t, 0.5);
          } },
    };
}

juce::AudioBuffer<float> render_sample(const FactorySample& sample, double rate)
{
    auto buffer = factory_samples_cpp::render(rate, sample.seconds, sample.wave);
    const int fade_length =
        juce::jmin(buffer.getNumSamples(), static_cast<int>(rate * factory_samples_cpp::fade_out_seconds));
    buffer.applyGainRamp(0, buffer.getNumSamples() - fade_length, fade_length, 1.0f, 0.0f);
    return buffer;
}

} // namespace vlmr::factory
