/*
 * Encodes samples as a mono WAV of 32-bit floats in memory with the WAV writer, then writes the
 * bytes through replace_file_safely. A rate outside 1 kHz to 1 MHz, or a failed encode, writes
 * nothing.
 */
#include "content/WavFile.h"

#include "state/PatchFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace vlmr
{

namespace wav_file_cpp
{
constexpr double min_sample_rate_hz = 1000.0;
constexpr double max_sample_rate_hz = 1000000.0;
constexpr int float_bits = 32;

bool encode_wav(const juce::Array<float>& samples, double sample_rate, juce::MemoryBlock& bytes)
{
    auto stream = std::make_unique<juce::MemoryOutputStream>(bytes, false);
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatWriter> writer(
        format.createWriterFor(stream.get(), sample_rate, juce::AudioChannelSet::mono(), float_bits, {}, 0));
    if (writer == nullptr)
        return false;
    // Released only once the writer exists; when creation fails, the unique_ptr still deletes the
    // stream.
    [[maybe_unused]] auto* handed_over = stream.release(); // the writer owns it now
    const float* channels[] = { samples.begin() };
    // With no samples no frames are written, so the file is a header with no data.
    const bool written = samples.isEmpty() || writer->writeFromFloatArrays(channels, 1, samples.size());
    // The header's sizes are filled in when the writer closes.
    writer.reset();
    return written;
}
} // namespace wav_file_cpp

bool is_plausible_sample_rate(double sample_rate)
{
    return std::isfinite(sample_rate) && sample_rate >= wav_file_cpp::min_sample_rate_hz &&
           sample_rate <= wav_file_cpp::max_sample_rate_hz;
}

juce::String write_wav_file(const juce::Array<float>& samples, const juce::File& file, double sample_rate)
{
    juce::MemoryBlock bytes;
    // The rate is checked before encoding, so an implausible rate never reaches the writer.
    if (! is_plausible_sample_rate(sample_rate) || ! wav_file_cpp::encode_wav(samples, sample_rate, bytes) ||
        replace_file_safely(file, bytes).failed())
        return "Can't save " + file.getFullPathName();
    return {};
}

} // namespace vlmr
