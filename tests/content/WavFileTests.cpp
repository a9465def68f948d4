/*
 * Checks that write_wav_file writes mono 32-bit float WAVs that read back sample for sample at the
 * given rate, and that writing again replaces the old file instead of appending to it. It also
 * checks that unwritable paths and rates that are zero, negative, NaN, infinite or too large
 * return "Can't save " plus the path and leave the existing file unchanged. Files are read back
 * with the library's WAV reader.
 */
#include "content/WavFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <limits>

namespace vlmr
{
namespace wav_file_tests_cpp
{

class SampleFileFolder : public testing::Test
{
protected:
    void SetUp() override
    {
        root = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getNonexistentChildFile("sample_file", "");
        ASSERT_TRUE(root.createDirectory());
    }

    void TearDown() override { root.deleteRecursively(); }

    // createReaderFor takes ownership of the stream; the pointer is null when the file is not a
    // readable WAV.
    static std::unique_ptr<juce::AudioFormatReader> reader_for(const juce::File& file)
    {
        juce::WavAudioFormat format;
        return std::unique_ptr<juce::AudioFormatReader>(
            format.createReaderFor(file.createInputStream().release(), true));
    }

    juce::File root;
};

TEST_F(SampleFileFolder, WritesMonoFloatsUnchangedAtTheRate)
{
    // Values beyond ±1 and a very small value check that samples are stored unscaled and
    // unclipped.
    const juce::Array<float> samples { 0.25f, -1.5f, 3.0f, 1.0e-30f, -0.0f };
    const auto file = root.getChildFile("Kick - Body.wav");
    ASSERT_EQ(write_wav_file(samples, file, 48000.0), "");

    const auto reader = reader_for(file);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->numChannels, 1u);
    EXPECT_EQ(reader->bitsPerSample, 32u);
    EXPECT_TRUE(reader->usesFloatingPointData);
    EXPECT_EQ(reader->sampleRate, 48000.0);
    ASSERT_EQ(reader->lengthInSamples, samples.size());
    juce::AudioBuffer<float> read(1, samples.size());
    // Reads from start 0 into the left channel only.
    ASSERT_TRUE(reader->read(&read, 0, samples.size(), 0, true, false));
    for (int i = 0; i < samples.size(); ++i)
        EXPECT_EQ(read.getSample(0, i), samples[i]) << i;
}

TEST_F(SampleFileFolder, ReplacesAnOlderFileInsteadOfAppending)
{
    const auto file = root.getChildFile("Kick - Tail.wav");
    ASSERT_EQ(write_wav_file(juce::Array<float>(std::vector<float>(10000, 0.5f).data(), 10000), file, 44100.0), "");
    // Writes an empty array over the 10000-sample file.
    ASSERT_EQ(write_wav_file({}, file, 44100.0), "");

    const auto reader = reader_for(file);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->lengthInSamples, 0);
    const auto fresh = root.getChildFile("fresh.wav");
    ASSERT_EQ(write_wav_file({}, fresh, 44100.0), "");
    juce::MemoryBlock replaced, written_fresh;
    ASSERT_TRUE(file.loadFileAsData(replaced) && fresh.loadFileAsData(written_fresh));
    // Compares with a new empty write, so any old sample data left in the file would show up.
    EXPECT_EQ(replaced, written_fresh) << "a header and nothing else";
}

TEST_F(SampleFileFolder, RefusedWritesReportAndKeepTheOldFile)
{
    const auto plain_file = root.getChildFile("plain");
    ASSERT_TRUE(plain_file.replaceWithText("x"));
    const auto existing = root.getChildFile("Kick - Transient.wav");
    ASSERT_TRUE(existing.replaceWithText("old sample"));
    struct Case
    {
        const char* name;
        juce::File file;
        double rate;
    };
    // The first path cannot be created; the rest are rates that are zero, negative, NaN, infinite
    // or above the WAV header's 32-bit rate field.
    const Case cases[] = {
        { "folder is a plain file", plain_file.getChildFile("x.wav"), 44100.0 },
        { "rate 0", existing, 0.0 },
        { "negative rate", existing, -44100.0 },
        { "NaN rate", existing, std::numeric_limits<double>::quiet_NaN() },
        { "infinite rate", existing, std::numeric_limits<double>::infinity() },
        { "rate beyond a WAV header", existing, 1.0e10 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(write_wav_file({ 0.5f }, c.file, c.rate), "Can't save " + c.file.getFullPathName());
        // Checked after each case, so no refused write may touch the existing file.
        EXPECT_EQ(existing.loadFileAsString(), "old sample");
    }
    // Only "plain" and the existing file remain.
    EXPECT_EQ(root.getNumberOfChildFiles(juce::File::findFilesAndDirectories, "*"), 2);
}

} // namespace wav_file_tests_cpp
} // namespace vlmr
