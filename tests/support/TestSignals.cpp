/*
 * Builds test sounds in memory and writes them as mono 16-bit WAV files at 48 kHz. The short sine
 * and the noise files both go through write_mono_wav, which reports a writer it could not make as
 * a test failure but still returns the file.
 */
#include "support/TestSignals.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace vlmr::test
{

std::vector<float> sine(double hz, double rate, float peak, int count)
{
    std::vector<float> samples(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        samples[static_cast<size_t>(i)] =
            peak * static_cast<float>(std::sin(2.0 * juce::MathConstants<double>::pi * hz * i / rate));
    return samples;
}

juce::File write_mono_wav(const juce::File& file, const juce::AudioBuffer<float>& samples)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    std::unique_ptr<juce::AudioFormatWriter> writer(
        juce::WavAudioFormat().createWriterFor(file.createOutputStream().release(), 48000.0, 1, 16, {}, 0));
    EXPECT_NE(writer, nullptr) << file.getFullPathName();
    // On failure the test is marked failed but carries on, and the file is returned all the same.
    if (writer != nullptr)
        writer->writeFromAudioSampleBuffer(samples, 0, samples.getNumSamples());
    return file;
}

juce::File write_short_sine_wav(const juce::File& file)
{
    juce::AudioBuffer<float> samples(1, 4800);
    for (int i = 0; i < samples.getNumSamples(); ++i)
        samples.setSample(0, i, std::sin(0.05f * static_cast<float>(i)));
    return write_mono_wav(file, samples);
}

juce::File write_noise_wav(const juce::File& file)
{
    juce::AudioBuffer<float> noise(1, 4800);
    // The fixed seed of 7 gives the same noise on every run, and times 2 minus 1 maps nextFloat's
    // 0 to 1 onto -1 to 1.
    juce::Random random(7);
    for (int i = 0; i < noise.getNumSamples(); ++i)
        noise.setSample(0, i, random.nextFloat() * 2.0f - 1.0f);
    return write_mono_wav(file, noise);
}

} // namespace vlmr::test
