#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace vlmr
{

// Reads ".mp3" files through the system's libmpg123 in place of the framework's own MP3
// decoder, which writes out of bounds on malformed joint-stereo frames. Decodes every channel
// to floats at the stream's own rate, with the exact length a full scan finds; any decoder
// error ends the audio there (the rest reads as silence), so a damaged file is either refused
// or read shorter. Reading only. Not shared between threads: each reader belongs to the
// thread that made it.
class Mpg123AudioFormat final : public juce::AudioFormat
{
public:
    Mpg123AudioFormat();

    juce::Array<int> getPossibleSampleRates() override;
    juce::Array<int> getPossibleBitDepths() override;
    bool canDoStereo() override;
    bool canDoMono() override;
    bool isCompressed() override;

    juce::AudioFormatReader* createReaderFor(juce::InputStream* source, bool deleteStreamIfOpeningFails) override;

    // Never writes: returns nullptr.
    juce::AudioFormatWriter* createWriterFor(juce::OutputStream*, double, unsigned int, int,
                                             const juce::StringPairArray&, int) override;
    using juce::AudioFormat::createWriterFor;
};

} // namespace vlmr
