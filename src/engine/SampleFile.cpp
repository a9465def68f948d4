#include "engine/SampleFile.h"

#include "engine/Mpg123AudioFormat.h"
#include "engine/SamplePlayback.h"
#include "foundation/FileChecks.h"
#include "foundation/ValueHelpers.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <limits>
#include <memory>

namespace vlmr
{

namespace sample_file_cpp
{
constexpr int min_stored_samples = 1000;
constexpr double max_padded_seconds = 10.0;

juce::File file_of(const juce::String& path)
{
    return juce::File::isAbsolutePath(path) ? juce::File(path) : juce::File();
}

// The framework's basic formats in their order, but with MP3 read through libmpg123: the
// framework's own MP3 decoder is not compiled in, as damaged files make it write out of bounds.
void register_sample_formats(juce::AudioFormatManager& formats)
{
    formats.registerFormat(new juce::WavAudioFormat(), true);
    formats.registerFormat(new juce::AiffAudioFormat(), false);
    formats.registerFormat(new juce::FlacAudioFormat(), false);
    formats.registerFormat(new juce::OggVorbisAudioFormat(), false);
    formats.registerFormat(new Mpg123AudioFormat(), false);
}

std::unique_ptr<juce::AudioFormatReader> open_reader(const juce::File& file)
{
    juce::AudioFormatManager formats;
    register_sample_formats(formats);
    for (int i = 0; i < formats.getNumKnownFormats(); ++i)
    {
        auto* format = formats.getKnownFormat(i);
        if (! format->canHandleFile(file))
            continue;
        auto stream = std::make_unique<juce::FileInputStream>(file);
        if (! stream->openedOk())
            continue;
        // The reader takes the stream, and deletes it when it cannot read it.
        if (auto* reader = format->createReaderFor(stream.release(), true))
            return std::unique_ptr<juce::AudioFormatReader>(reader);
    }
    return {};
}

// An uncompressed file cannot hold more frames than its bytes allow; a damaged header that
// claims more would otherwise make a tiny file allocate the longest sample (hundreds of MB).
juce::int64 frames_the_file_can_hold(const juce::AudioFormatReader& reader, const juce::File& file)
{
    const bool uncompressed = reader.getFormatName() == "WAV file" || reader.getFormatName() == "AIFF file";
    const auto bytes_per_frame =
        static_cast<juce::int64>(reader.numChannels) * juce::jmax(1u, reader.bitsPerSample / 8);
    if (! uncompressed || bytes_per_frame <= 0)
        return std::numeric_limits<juce::int64>::max();
    return file.getSize() / bytes_per_frame;
}

// A float file may hold NaN or infinities, which would poison the peak and
// every kick rendered from the sample: they become silence.
void replace_non_finite(float* samples, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        if (! std::isfinite(samples[i]))
            samples[i] = 0.0f;
}

void normalise(float* samples, int count) noexcept
{
    float peak = 0.0f;
    for (int i = 0; i < count; ++i)
        peak = juce::jmax(peak, std::abs(samples[i]));
    if (peak > 0.0f)
        juce::FloatVectorOperations::multiply(samples, 1.0f / peak, count);
}
} // namespace sample_file_cpp

SampleFile::SampleFile(const juce::String& path_to_read)
    : path(path_to_read),
      file(sample_file_cpp::file_of(path_to_read))
{}

void SampleFile::load()
{
    using namespace sample_file_cpp;
    // Regular files only: a FIFO would block the message thread for ever, and a link to a device
    // such as /dev/zero would read until memory runs out.
    if (path.isEmpty() || ! is_regular_file(file))
        return;
    const auto reader = open_reader(file);
    // A header with an impossible rate or no channels is as unreadable as no header.
    if (reader == nullptr || reader->numChannels < 1 ||
        ! (reader->sampleRate >= SamplePlayback::min_rate && reader->sampleRate <= SamplePlayback::max_rate))
        return;

    loaded = true;
    rate = reader->sampleRate;
    const auto claimed = juce::jmin(reader->lengthInSamples, frames_the_file_can_hold(*reader, file));
    length = static_cast<int>(juce::jlimit<juce::int64>(0, max_samples_at(rate), claimed));
    buffer.setSize(1, length);
    buffer.clear();
    if (length == 0)
        return;
    float* const first_channel[] = { buffer.getWritePointer(0) };
    reader->read(first_channel, 1, 0, length);
    replace_non_finite(first_channel[0], length);
    normalise(first_channel[0], length);
}

LoadedSource load_wave_source(const juce::String& path)
{
    SampleFile sample(path);
    sample.load();
    if (! sample.loaded)
        return { false, SamplePlayback::empty_rate, array_to_var({}) };

    const int target =
        juce::jmin(juce::jmax(sample.length + SamplePlayback::guard_zeros, sample_file_cpp::min_stored_samples),
                   static_cast<int>(sample.rate * sample_file_cpp::max_padded_seconds));
    juce::Array<float> stored(sample.buffer.getReadPointer(0), sample.length);
    if (stored.size() < target)
        stored.insertMultiple(-1, 0.0f, target - stored.size());
    return { true, sample.rate, array_to_var(stored) };
}

} // namespace vlmr
