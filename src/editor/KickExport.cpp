/*
 * Turns the engine's newest rendered kick into a WAV file and starts a drag of it.
 * prepare_kick_for_export clears out non-finite samples, normalises the peak to 1 and trims
 * trailing zeros. write_rendered_kick checks the kick, makes the folder, picks a free name, then
 * writes with write_wav and checks the result with reads_back_whole, deleting the file if either
 * fails. export_rendered_kick runs this on the engine's newest kick and starts the drag only when
 * a file came back.
 */
#include "editor/KickExport.h"

#include "foundation/DataFolders.h"
#include "foundation/FileNames.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <memory>

namespace vlmr
{

namespace kick_export_cpp
{
constexpr int bits_per_sample = 24;
constexpr int write_buffer_bytes = 16384;
// With 24-bit mono data, the file must hold at least these bytes plus 3 per sample.
constexpr int wav_header_bytes = 44; // RIFF, fmt and data chunk headers at the least
// TheState's name for a patch that has none.
const juce::String unnamed_patch { "PRESET" };

juce::String cannot_write(const juce::File& target)
{
    return "Cannot write the rendered kick " + target.getFullPathName();
}

bool write_wav(const juce::File& file, const juce::Array<float>& samples, double rate)
{
    auto stream = std::make_unique<juce::FileOutputStream>(file, write_buffer_bytes);
    if (! stream->openedOk())
        return false;
    juce::WavAudioFormat wav;
    // When this fails the stream is still owned here and is closed on return.
    std::unique_ptr<juce::AudioFormatWriter> writer(wav.createWriterFor(stream.get(), rate, 1, bits_per_sample, {}, 0));
    if (writer == nullptr)
        return false;
    // The writer now owns the stream, so releasing it only after success means it is freed exactly
    // once on either path.
    [[maybe_unused]] auto* handed_over = stream.release(); // the writer owns it now
    const float* channels[] = { samples.getRawDataPointer() };
    // The writer's destructor then completes the header and closes the file.
    return writer->writeFromFloatArrays(channels, 1, samples.size());
}

// The header is completed only when the file closes and a full disk shows only then: the
// file counts as written once it reads back whole.
bool reads_back_whole(const juce::File& file, int num_samples, double rate)
{
    auto stream = file.createInputStream();
    if (stream == nullptr)
        return false;
    juce::WavAudioFormat wav;
    // The reader takes the stream and deletes it even when it cannot read a WAV from it.
    const std::unique_ptr<juce::AudioFormatReader> reader(wav.createReaderFor(stream.release(), true));
    // Example: 1000 samples at 24 bits need at least 44 + 3000 = 3044 bytes; a rate read back off
    // by less than 1 Hz still counts as the same.
    return reader != nullptr && reader->numChannels == 1 && reader->bitsPerSample == bits_per_sample &&
           reader->lengthInSamples == num_samples && std::abs(reader->sampleRate - rate) < 1.0 &&
           file.getSize() >= wav_header_bytes + static_cast<juce::int64>(num_samples) * (bits_per_sample / 8);
}
} // namespace kick_export_cpp

juce::Array<float> prepare_kick_for_export(const juce::Array<float>& kick)
{
    juce::Array<float> samples(kick);
    float peak = 0.0f;
    for (auto& sample : samples)
    {
        // Non-finite samples are zeroed before the peak is measured, so one NaN cannot make the
        // gain NaN.
        if (! std::isfinite(sample))
            sample = 0.0f;
        peak = juce::jmax(peak, std::abs(sample));
    }
    // Silence keeps a peak of 0 and is not scaled, so there is no division by zero.
    if (peak > 0.0f)
    {
        const float gain = 1.0f / peak;
        for (auto& sample : samples)
            sample *= gain;
    }
    // Trimming comes after scaling; example: 0.5, -0.25, NaN, 0 becomes 1, -0.5, 0, 0 and then 1,
    // -0.5.
    int length = samples.size();
    while (length > 0 && samples.getUnchecked(length - 1) == 0.0f)
        --length;
    samples.removeRange(length, samples.size() - length);
    return samples;
}

juce::File next_rendered_kick_file(const juce::File& folder, const juce::String& patch_name)
{
    return folder.getNonexistentChildFile(
        remove_illegal_filename_chars(patch_name, kick_export_cpp::unnamed_patch) + "_", ".wav", false);
}

KickExportResult write_rendered_kick(const RenderedKick& kick, const juce::String& patch_name, const juce::File& folder)
{
    using namespace kick_export_cpp;
    // A rate that is NaN fails the test "> 0", and infinity fails the finite test.
    if (kick.samples == nullptr || ! (kick.sample_rate > 0.0) || ! std::isfinite(kick.sample_rate))
        return {};
    const auto samples = prepare_kick_for_export(*kick.samples);
    // An all-zero kick returns a result with an empty file and an empty error, so the user gets no
    // message.
    if (samples.isEmpty())
        return {};

    if (! folder.isDirectory() && ! folder.createDirectory())
        return { {}, cannot_write(folder) };
    const auto file = next_rendered_kick_file(folder, patch_name);
    if (! write_wav(file, samples, kick.sample_rate) || ! reads_back_whole(file, samples.size(), kick.sample_rate))
    {
        // The file is deleted also when it was written but read back short, so no partial file
        // stays behind.
        file.deleteFile();
        return { {}, cannot_write(file) };
    }
    return { file, {} };
}

KickExportResult export_rendered_kick(const EngineSurface& engine, const juce::String& patch_name, ExternalDrag& drag)
{
    const auto kick = engine.latest_kick();
    if (kick == nullptr)
        return {};
    auto result = write_rendered_kick(*kick, patch_name, rendered_kicks_dir());
    // The drag's own outcome is ignored; the written file is returned either way.
    if (result.file != juce::File())
        drag.start_file_drag(result.file);
    return result;
}

} // namespace vlmr
