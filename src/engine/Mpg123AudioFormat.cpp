#include "engine/Mpg123AudioFormat.h"

#include <mpg123.h>

#include <cstdio>
#include <limits>
#include <memory>

namespace vlmr
{

namespace mpg123_audio_format_cpp
{
const char* const format_name = "MP3 file";

// Older libmpg123 versions need this before the first handle; newer ones ignore it. A
// function-local static runs it once per process, whichever thread gets here first.
bool library_ready()
{
    static const bool ready = mpg123_init() == MPG123_OK;
    return ready;
}

struct HandleDeleter
{
    void operator()(mpg123_handle* handle) const noexcept
    {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};
using HandlePtr = std::unique_ptr<mpg123_handle, HandleDeleter>;

// libmpg123's I/O callbacks on the reader's juce::InputStream, with POSIX read/lseek meaning.
mpg123_ssize_t read_stream(void* source, void* buffer, size_t bytes)
{
    const auto wanted = static_cast<int>(juce::jmin(bytes, static_cast<size_t>(std::numeric_limits<int>::max())));
    return juce::jmax(0, static_cast<juce::InputStream*>(source)->read(buffer, wanted));
}

off_t seek_stream(void* source, off_t offset, int whence)
{
    auto* stream = static_cast<juce::InputStream*>(source);
    juce::int64 base = 0;
    if (whence == SEEK_CUR)
        base = stream->getPosition();
    else if (whence == SEEK_END)
        base = stream->getTotalLength();
    else if (whence != SEEK_SET)
        return -1;
    // A length field in a damaged file can ask for any offset: an overflow here would be
    // undefined behaviour, not merely a failed seek.
    if (base < 0 || offset > std::numeric_limits<off_t>::max() - base || base + offset < 0)
        return -1;
    if (! stream->setPosition(base + offset))
        return -1;
    return static_cast<off_t>(stream->getPosition());
}

class Mpg123Reader final : public juce::AudioFormatReader
{
public:
    explicit Mpg123Reader(juce::InputStream* source) : juce::AudioFormatReader(source, format_name) {}

    // Opens the stream, fixes the output format to the first frame's and scans it whole for
    // its length. False when no audio can come out of it.
    bool open()
    {
        int error = MPG123_OK;
        handle.reset(mpg123_new(nullptr, &error));
        auto* mh = handle.get();
        if (mh == nullptr || ! configure(mh) || mpg123_open_handle(mh, input) != MPG123_OK)
            return false;

        long rate = 0;
        int channels = 0;
        int encoding = 0;
        if (mpg123_getformat(mh, &rate, &channels, &encoding) != MPG123_OK || encoding != MPG123_ENC_FLOAT_32 ||
            channels < 1 || channels > 2)
            return false;
        // Pinned, so later frames can only match it or end the stream.
        if (mpg123_format_none(mh) != MPG123_OK ||
            mpg123_format(mh, rate, channels, MPG123_ENC_FLOAT_32) != MPG123_OK || mpg123_scan(mh) != MPG123_OK)
            return false;
        const auto length = mpg123_length(mh);
        if (length <= 0)
            return false;

        sampleRate = static_cast<double>(rate);
        numChannels = static_cast<unsigned int>(channels);
        lengthInSamples = static_cast<juce::int64>(length);
        bitsPerSample = 32;
        usesFloatingPointData = true;
        decoded.allocate(static_cast<size_t>(decoded_capacity_frames) * static_cast<size_t>(channels), true);
        return true;
    }

    bool readSamples(int* const* dest_channels, int num_dest_channels, int start_offset_in_dest,
                     juce::int64 start_sample_in_file, int num_samples) override
    {
        clearSamplesBeyondAvailableLength(dest_channels, num_dest_channels, start_offset_in_dest, start_sample_in_file,
                                          num_samples, lengthInSamples);
        if (num_samples <= 0)
            return true;
        if (start_sample_in_file != next_sample)
            seek_to(start_sample_in_file);

        while (num_samples > 0)
        {
            if (unread_frames() == 0 && ! decode_more())
            {
                clear(dest_channels, num_dest_channels, start_offset_in_dest, num_samples);
                break;
            }
            const int count = juce::jmin(num_samples, unread_frames());
            copy_out(dest_channels, num_dest_channels, start_offset_in_dest, count);
            start_offset_in_dest += count;
            num_samples -= count;
        }
        return true;
    }

private:
    // 4096 frames are about a tenth of a second at 44.1 kHz: few decoder calls, a small buffer.
    static constexpr int decoded_capacity_frames = 4096;
    // A read that yields nothing but a repeated format notice is retried this often; past
    // that the stream is taken as ended rather than spun on.
    static constexpr int max_empty_reads = 4;

    static bool configure(mpg123_handle* mh)
    {
        // Quiet: a damaged file must not print from inside a host. No Frankenstein streams:
        // the format cannot change mid-file, and decoding stops where the Info frame says.
        // ID3v2 tags are skipped unparsed, as nothing here reads them.
        const long flags = MPG123_QUIET | MPG123_NO_FRANKENSTEIN | MPG123_SKIP_ID3V2;
        if (mpg123_param(mh, MPG123_ADD_FLAGS, flags, 0.0) != MPG123_OK || mpg123_format_none(mh) != MPG123_OK ||
            mpg123_replace_reader_handle(mh, read_stream, seek_stream, nullptr) != MPG123_OK)
            return false;
        const long* rates = nullptr;
        size_t num_rates = 0;
        mpg123_rates(&rates, &num_rates);
        for (size_t i = 0; i < num_rates; ++i)
            if (mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32) != MPG123_OK)
                return false;
        return true;
    }

    int unread_frames() const noexcept { return decoded_frames - decoded_read; }

    void seek_to(juce::int64 sample)
    {
        decoded_frames = decoded_read = 0;
        const auto reached = mpg123_seek(handle.get(), static_cast<off_t>(sample), SEEK_SET);
        finished = reached != static_cast<off_t>(sample);
        next_sample = sample;
    }

    // Refills `decoded`; false once the stream has ended or failed.
    bool decode_more()
    {
        decoded_frames = decoded_read = 0;
        for (int attempt = 0; attempt < max_empty_reads && ! finished; ++attempt)
        {
            size_t bytes = 0;
            const int result =
                mpg123_read(handle.get(), decoded.get(),
                            static_cast<size_t>(decoded_capacity_frames) * numChannels * sizeof(float), &bytes);
            decoded_frames = static_cast<int>(bytes / (numChannels * sizeof(float)));
            finished = ! (result == MPG123_OK || (result == MPG123_NEW_FORMAT && format_unchanged()));
            if (decoded_frames > 0)
                return true;
        }
        finished = true;
        return false;
    }

    bool format_unchanged()
    {
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        return mpg123_getformat(handle.get(), &rate, &channels, &encoding) == MPG123_OK &&
               static_cast<double>(rate) == sampleRate && channels == static_cast<int>(numChannels) &&
               encoding == MPG123_ENC_FLOAT_32;
    }

    void copy_out(int* const* dest_channels, int num_dest_channels, int start_offset, int count) noexcept
    {
        const auto stride = static_cast<int>(numChannels);
        for (int ch = 0; ch < num_dest_channels; ++ch)
        {
            if (dest_channels[ch] == nullptr)
                continue;
            auto* out = reinterpret_cast<float*>(dest_channels[ch]) + start_offset;
            const float* in = decoded.get() + static_cast<std::ptrdiff_t>(decoded_read) * stride + ch;
            for (int i = 0; i < count; ++i)
                out[i] = in[static_cast<std::ptrdiff_t>(i) * stride];
        }
        decoded_read += count;
        next_sample += count;
    }

    static void clear(int* const* dest_channels, int num_dest_channels, int start_offset, int count) noexcept
    {
        for (int ch = 0; ch < num_dest_channels; ++ch)
            if (dest_channels[ch] != nullptr)
                juce::FloatVectorOperations::clear(reinterpret_cast<float*>(dest_channels[ch]) + start_offset, count);
    }

    HandlePtr handle;
    juce::HeapBlock<float> decoded; // interleaved frames from the last decoder call
    int decoded_frames = 0;
    int decoded_read = 0;        // frames of `decoded` already handed out
    juce::int64 next_sample = 0; // the file position of the first unread frame
    bool finished = false;
};
} // namespace mpg123_audio_format_cpp

Mpg123AudioFormat::Mpg123AudioFormat() : juce::AudioFormat(mpg123_audio_format_cpp::format_name, ".mp3") {}

juce::Array<int> Mpg123AudioFormat::getPossibleSampleRates()
{
    const long* rates = nullptr;
    size_t num_rates = 0;
    mpg123_rates(&rates, &num_rates);
    juce::Array<int> result;
    for (size_t i = 0; i < num_rates; ++i)
        result.add(static_cast<int>(rates[i]));
    return result;
}

juce::Array<int> Mpg123AudioFormat::getPossibleBitDepths()
{
    return {};
}

bool Mpg123AudioFormat::canDoStereo()
{
    return true;
}

bool Mpg123AudioFormat::canDoMono()
{
    return true;
}

bool Mpg123AudioFormat::isCompressed()
{
    return true;
}

juce::AudioFormatReader* Mpg123AudioFormat::createReaderFor(juce::InputStream* source, bool deleteStreamIfOpeningFails)
{
    if (source == nullptr)
        return nullptr;
    auto reader = std::make_unique<mpg123_audio_format_cpp::Mpg123Reader>(source);
    if (mpg123_audio_format_cpp::library_ready() && reader->open())
        return reader.release();
    // The reader owns the stream from its construction; a caller that keeps it on failure
    // must get it back undeleted.
    if (! deleteStreamIfOpeningFails)
        reader->input = nullptr;
    return nullptr;
}

juce::AudioFormatWriter* Mpg123AudioFormat::createWriterFor(juce::OutputStream*, double, unsigned int, int,
                                                            const juce::StringPairArray&, int)
{
    return nullptr;
}

} // namespace vlmr
