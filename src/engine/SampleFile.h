#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

namespace vlmr
{

// Decodes one sample file for a wave part: the first channel, peak-normalised
// to 1. Short-lived, message thread only.
struct SampleFile
{
    // The longest kick lasts 11 s (at most 10 s plus the one second the renderer
    // always adds). Played at the highest static transposition, +24 semitones or
    // four times the speed, it reads 44 s of its source; anything beyond that no
    // kick can reach, so it is not kept. This also bounds what a file header that
    // claims an absurd length can make us allocate.
    static constexpr double max_seconds = 11.0 * 4.0;

    // The samples a source at `rate` may keep (rate assumed plausible).
    static int max_samples_at(double rate) noexcept { return static_cast<int>(max_seconds * rate); }

    explicit SampleFile(const juce::String& path_to_read);

    // Tries the sample formats (WAV, AIFF, FLAC, Ogg Vorbis, MP3) in their registration order; the
    // first that claims the file's extension and makes a reader wins.
    void load();

    juce::String path;
    juce::File file;
    bool loaded = false;
    int length = 0;                  // samples in buffer
    double rate = -1;                // samples per second; -1 until loaded
    juce::AudioBuffer<float> buffer; // one channel of `length` samples
};

// A sample file made ready for a "wave_src" node.
struct LoadedSource
{
    bool loaded = false;
    double rate = 44100.0;
    juce::var data; // "wave_data": raw little-endian floats
};

// The file's first channel, normalised, followed by zeros up to
// max(length + 4, 1000) samples but never past 10 s at the file's rate; an
// unreadable file gives {false, 44100, no bytes}.
LoadedSource load_wave_source(const juce::String& path);

} // namespace vlmr
