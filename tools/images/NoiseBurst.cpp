/*
 * Makes the short noise sample and writes it as an AIFF file at the rate and bit depth in the
 * header. The noise comes from a fixed seed, so every run yields the same samples.
 */
#include "NoiseBurst.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace vlmr::images
{
namespace noise_burst_cpp
{
constexpr double length_s = 0.35;
constexpr double rise_s = 0.0015;
constexpr double decay_time_constant_s = 0.08;
constexpr double final_fade_s = 0.005;
constexpr float peak_gain = 0.7f;
constexpr juce::int64 noise_seed = 0x5eedb1a5e;
} // namespace noise_burst_cpp

juce::AudioBuffer<float> make_noise_burst()
{
    using namespace noise_burst_cpp;
    // 0.35 × 44100 gives 15435 samples. The fade is lround(220.5) = 221 samples, so it starts at
    // 15214.
    const auto length = static_cast<int>(std::lround(length_s * noise_burst_rate_hz));
    const auto fade_start = length - static_cast<int>(std::lround(final_fade_s * noise_burst_rate_hz));
    juce::AudioBuffer<float> samples(1, length);
    juce::Random noise(noise_seed);
    auto* out = samples.getWritePointer(0);
    for (int i = 0; i < length; ++i)
    {
        const double t = i / noise_burst_rate_hz;
        // The rise is linear over about 66 samples, then the level decays with a 80 ms time
        // constant.
        double envelope = std::min(1.0, t / rise_s) * std::exp(-t / decay_time_constant_s);
        if (i >= fade_start)
            envelope *= static_cast<double>(length - 1 - i) / (length - 1 - fade_start);
        // nextFloat is in [0, 1), so the noise is mapped to [-1, 1).
        out[i] = peak_gain * static_cast<float>(envelope) * (noise.nextFloat() * 2.0f - 1.0f);
    }
    return samples;
}

bool write_aiff(const juce::File& file, const juce::AudioBuffer<float>& samples)
{
    // The old file is deleted first because a JUCE FileOutputStream writes on after an existing
    // file's end.
    if (! file.deleteFile())
        return false;
    auto stream = std::make_unique<juce::FileOutputStream>(file);
    if (! stream->openedOk())
        return false;

    juce::AiffAudioFormat format;
    std::unique_ptr<juce::AudioFormatWriter> writer(
        format.createWriterFor(stream.get(), noise_burst_rate_hz, 1, noise_burst_bits, {}, 0));
    if (writer == nullptr)
        return false;
    // The stream is released only once the writer exists. If the writer fails, the unique_ptr
    // still owns the stream and frees it.
    stream.release(); // the writer owns the stream from here on
    const bool written = writer->writeFromAudioSampleBuffer(samples, 0, samples.getNumSamples());
    writer.reset(); // completes the header with the final sizes and closes the file
    return written && file.getSize() > 0;
}
} // namespace vlmr::images
