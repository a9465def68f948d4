/*
 * Tests WaveState, which keeps one wave part's source as a single wave_src child holding
 * file_path, wave_data and src_sample_rate, and publishes a playback built from it. Loading a file
 * keeps its first channel, scales it by its own peak, and pads or caps its length. A load that
 * succeeds also records an undo step and emits _on_source_changed. A failed load changes nothing.
 * Stored data arriving through a tree swap is checked, and a bad sample becomes the empty sample
 * with one error line. The fixture writes real audio files and hand-made WAV headers into a
 * scratch folder in the home directory.
 */
#include "engine/WaveState.h"
#include "support/LogLines.h"

#include "SineMp3.h"
#include "engine/SampleFile.h"
#include "foundation/LogFile.h"
#include "foundation/PlatformFolders.h"
#include "foundation/ValueHelpers.h"
#include "state/VlmrUndoManager.h"
#include "support/HostileInputs.h"
#include "support/TestSignals.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace vlmr
{
namespace wave_state_tests_cpp
{
using test::count_in_log;

using test::sine;
using test::sine_mp3;

using Channels = std::vector<std::vector<float>>;

// Returns the largest absolute sample, or 0 for an empty array.
float peak_of(const juce::Array<float>& samples)
{
    float peak = 0.0f;
    for (float x : samples)
        peak = juce::jmax(peak, std::abs(x));
    return peak;
}

class WaveStateTest : public testing::Test
{
protected:
    // Scratch folder, wiped before and after each test.
    juce::File folder = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("wave samples");
    VlmrUndoManager undo { 2, 30000, 500 };
    std::shared_ptr<LockWithCounter> lock = std::make_shared<LockWithCounter>();
    // The WAVE_1 part under test, sharing the lock and recording its changes into undo.
    WaveState part { WaveIds::WAVE_1, lock, &undo };
    Receiver receiver;
    // Counts _on_source_changed emissions, so each test can check one signal per real change.
    int source_changes = 0;

    void SetUp() override
    {
        // Deleting first clears leftovers from an earlier run that stopped before its TearDown.
        folder.deleteRecursively();
        ASSERT_TRUE(folder.createDirectory());
        part._on_source_changed.connect(receiver, [this] { ++source_changes; });
    }
    void TearDown() override { folder.deleteRecursively(); }

    juce::File write(const juce::String& name, juce::AudioFormat&& format, const Channels& channels, double rate,
                     int bits = 16)
    {
        const auto file = folder.getChildFile(name);
        std::unique_ptr<juce::AudioFormatWriter> writer(format.createWriterFor(
            new juce::FileOutputStream(file), rate, static_cast<unsigned int>(channels.size()), bits, {}, 0));
        EXPECT_NE(writer, nullptr) << name;
        // Returns the file even when no writer could be made, so the failure is reported here and
        // the caller's load fails on its own.
        if (writer == nullptr)
            return file;
        std::vector<const float*> pointers;
        for (const auto& channel : channels)
            pointers.push_back(channel.data());
        EXPECT_TRUE(writer->writeFromFloatArrays(pointers.data(), static_cast<int>(pointers.size()),
                                                 static_cast<int>(channels[0].size())));
        return file;
    }

    juce::File write_wav(const juce::String& name, const Channels& channels, double rate, int bits = 16)
    {
        return write(name, juce::WavAudioFormat(), channels, rate, bits);
    }

    // A mono 16-bit WAV whose header says what the test wants, true or not.
    juce::File write_raw_wav(const juce::String& name, juce::uint32 rate, juce::uint32 declared_data_bytes,
                             int actual_frames)
    {
        juce::MemoryOutputStream out;
        out.write("RIFF", 4);
        out.writeInt(static_cast<int>(36 + declared_data_bytes));
        out.write("WAVEfmt ", 8);
        out.writeInt(16);
        out.writeShort(1); // PCM
        out.writeShort(1); // channels
        out.writeInt(static_cast<int>(rate));
        out.writeInt(static_cast<int>(rate * 2));
        out.writeShort(2);
        out.writeShort(16);
        out.write("data", 4);
        out.writeInt(static_cast<int>(declared_data_bytes));
        for (int i = 0; i < actual_frames; ++i)
            out.writeShort(static_cast<short>(i % 2 == 0 ? 8000 : -8000));
        const auto file = folder.getChildFile(name);
        file.replaceWithData(out.getData(), out.getDataSize());
        return file;
    }

    // The part's single child, the wave_src tree holding the source.
    juce::ValueTree source() { return part.get_tree().getChild(0); }
    // Decodes the stored wave_data back into floats.
    juce::Array<float> stored() { return var_to_array(source()[WaveIds::wave_data]); }
    double stored_rate() { return source()[WaveIds::src_sample_rate]; }

    // What a state load does: the received "wave_src" replaces the part's child.
    void attach(const juce::ValueTree& received)
    {
        // Both calls pass nullptr, so the swap stays out of the undo history, as a state load
        // does.
        part.get_tree().removeAllChildren(nullptr);
        part.get_tree().appendChild(received, nullptr);
    }
};

TEST_F(WaveStateTest, StartsWithTheEmptySourcePublishedAtOnce)
{
    const auto tree = part.get_tree();
    EXPECT_TRUE(tree.hasType(WaveIds::WAVE_1));
    ASSERT_EQ(tree.getNumChildren(), 1);
    EXPECT_TRUE(source().hasType(WaveIds::wave_src));
    // The initial source has no path, a present but empty data block and a rate of 44100.
    EXPECT_EQ(source()[WaveIds::file_path].toString(), "");
    ASSERT_NE(source()[WaveIds::wave_data].getBinaryData(), nullptr);
    EXPECT_EQ(source()[WaveIds::wave_data].getBinaryData()->getSize(), 0u);
    EXPECT_EQ(stored_rate(), 44100.0);
    EXPECT_TRUE(part.check_tree(tree));

    const auto playback = part.get_playback();
    ASSERT_NE(playback, nullptr);
    EXPECT_EQ(playback->get_length(), 0);
    EXPECT_EQ(playback->get_rate(), 44100.0);
    // Publishing the empty source is not an undo step.
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(WaveStateTest, LoadsEveryBasicFormatAsItsNormalisedFirstChannel)
{
    // 200 samples of a 0.5-amplitude sine at 48 kHz, so normalising must double them.
    const auto samples = sine(480.0, 48000.0, 0.5f, 200);
    struct Case
    {
        const char* name;
        std::function<juce::File()> make;
        // Lossless formats are compared sample by sample; the lossy one only by length and peak.
        bool lossless;
    };
    const Case cases[] = {
        { "wav 16", [&] { return write_wav("a.wav", { samples }, 48000.0); }, true },
        { "wav float", [&] { return write_wav("b.wav", { samples }, 48000.0, 32); }, true },
        { "aiff", [&] { return write("c.aiff", juce::AiffAudioFormat(), { samples }, 48000.0, 24); }, true },
        { "flac", [&] { return write("d.flac", juce::FlacAudioFormat(), { samples }, 48000.0, 24); }, true },
        { "ogg",
          [&] { return write("e.ogg", juce::OggVorbisAudioFormat(), { sine(480.0, 48000.0, 0.5f, 2000) }, 48000.0); },
          false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto file = c.make();
        const int changes_before = source_changes;
        ASSERT_TRUE(part.load_file(file.getFullPathName()));
        EXPECT_EQ(part.get_file_path(), file.getFullPathName());
        EXPECT_EQ(stored_rate(), 48000.0);
        // Each load emits exactly one source-change signal.
        EXPECT_EQ(source_changes, changes_before + 1);
        const auto data = stored();
        EXPECT_NEAR(peak_of(data), 1.0f, 1e-6f);
        const auto playback = part.get_playback();
        EXPECT_EQ(playback->get_length(), data.size());
        EXPECT_EQ(playback->get_rate(), 48000.0);
        if (c.lossless)
        {
            // 200 samples and zeros up to 1000.
            ASSERT_EQ(data.size(), 1000);
            for (int i = 0; i < 200; ++i)
                EXPECT_NEAR(data[i], 2.0f * samples[static_cast<size_t>(i)], 2e-4f) << i;
            for (int i = 200; i < 1000; ++i)
                EXPECT_EQ(data[i], 0.0f);
        }
        else
        {
            // At least the 2000 encoded samples plus the 4 of padding seen in the lossless cases.
            EXPECT_GE(data.size(), 2004);
        }
    }
}

TEST_F(WaveStateTest, LoadsMp3)
{
    const auto file = folder.getChildFile("sine.mp3");
    // Writes the embedded MP3 bytes to disk, so the load goes through the file path like any
    // other.
    ASSERT_TRUE(file.replaceWithData(sine_mp3, sizeof(sine_mp3)));
    ASSERT_TRUE(part.load_file(file.getFullPathName()));
    EXPECT_EQ(stored_rate(), 44100.0);
    const auto data = stored();
    // The decoder adds the encoder's delay and padding around the 4410 samples.
    EXPECT_GE(data.size(), 4410);
    // The upper bound keeps the decoder's padding within reason.
    EXPECT_LT(data.size(), 8000);
    EXPECT_NEAR(peak_of(data), 1.0f, 1e-6f);
}

TEST_F(WaveStateTest, PadsShortSamplesButNeverPastTenSecondsAndCapsWhatNoKickCanReach)
{
    struct Case
    {
        int frames;
        double rate;
        int expected;
    };
    // In these cases the length is the frame count plus 4, raised to at least 1000, and not padded
    // past 10 seconds. For example, 200 frames become 1000 and 1000 frames become 1004.
    const Case cases[] = {
        { 200, 48000.0, 1000 },
        { 1000, 44100.0, 1004 },
        { 441000, 44100.0, 441000 }, // exactly 10 s: the padding stops there
        { 529200, 44100.0, 529200 }, // 12 s: kept whole
        { 50000, 1000.0, static_cast<int>(SampleFile::max_seconds * 1000.0) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.frames);
        // The sine is generated at 48 kHz but written at c.rate; only the frame count and the
        // file's rate matter here.
        const auto file = write_wav("len.wav", { sine(480.0, 48000.0, 0.5f, c.frames) }, c.rate);
        ASSERT_TRUE(part.load_file(file.getFullPathName()));
        EXPECT_EQ(stored().size(), c.expected);
        EXPECT_EQ(part.get_playback()->get_length(), c.expected);
        // Removed so the next case writes a fresh file under the same name.
        file.deleteFile();
    }
}

TEST_F(WaveStateTest, KeepsTheLeftChannelAndScalesByItsOwnPeak)
{
    std::vector<float> left { 0.1f, -0.5f, 0.25f };
    std::vector<float> right { 0.9f, 0.9f, 0.9f };
    ASSERT_TRUE(part.load_file(write_wav("stereo.wav", { left, right }, 44100.0).getFullPathName()));
    const auto data = stored();
    // The left peak is 0.5, so each left sample doubles: 0.1 to 0.2, -0.5 to -1, 0.25 to 0.5; the
    // right channel's 0.9 plays no part.
    EXPECT_NEAR(data[0], 0.2f, 1e-4f);
    EXPECT_EQ(data[1], -1.0f);
    EXPECT_NEAR(data[2], 0.5f, 1e-4f);

    // An all-zero file has a peak of 0 and must stay all zeros.
    ASSERT_TRUE(part.load_file(write_wav("silent.wav", { std::vector<float>(300, 0.0f) }, 44100.0).getFullPathName()));
    for (float x : stored())
        EXPECT_EQ(x, 0.0f);
}

TEST_F(WaveStateTest, NonFiniteSamplesInAFloatFileBecomeSilence)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // NaN and -inf become 0 and take no part in the peak, so the remaining peak of 0.5 scales 0.25
    // to 0.5 and -0.5 to -1.
    ASSERT_TRUE(part.load_file(write_wav("nan.wav", { { 0.25f, nan, -inf, -0.5f } }, 44100.0, 32).getFullPathName()));
    const auto data = stored();
    EXPECT_EQ(data[0], 0.5f);
    EXPECT_EQ(data[1], 0.0f);
    EXPECT_EQ(data[2], 0.0f);
    EXPECT_EQ(data[3], -1.0f);
    EXPECT_EQ(part.get_playback()->get_length(), data.size());
}

TEST_F(WaveStateTest, UnreadableFilesLeaveThePartAsItWas)
{
    ASSERT_TRUE(part.load_file(write_wav("good.wav", { sine(480.0, 48000.0, 0.5f, 500) }, 44100.0).getFullPathName()));
    // Clearing the history after the good load means any step a failed load added would show in
    // canUndo().
    undo.clearUndoHistory();
    const auto child = source();
    const auto playback = part.get_playback();
    const int changes = source_changes;

    const auto text = folder.getChildFile("text.wav");
    text.replaceWithText("this is no audio file, whatever its name says");
    // A FIFO blocked the loader for ever; a link to a device read until memory ran out.
    const auto fifo = folder.getChildFile("fifo.wav");
    ASSERT_TRUE(test::make_fifo(fifo));
    const auto device = folder.getChildFile("zero.wav");
    ASSERT_TRUE(test::make_device_link(device));
    const auto folder_named_like_a_sample = folder.getChildFile("folder.wav");
    ASSERT_TRUE(folder_named_like_a_sample.createDirectory());
    // Each path must fail: a FIFO, a device link, folders, an empty path, a missing file, text, a
    // relative name, and WAV headers with rates of 0 and 500.
    const juce::String paths[] = {
        fifo.getFullPathName(),
        device.getFullPathName(),
        folder_named_like_a_sample.getFullPathName(),
        "",
        folder.getChildFile("missing.wav").getFullPathName(),
        folder.getFullPathName(),
        text.getFullPathName(),
        "good.wav", // relative: no file to look for
        write_raw_wav("rate0.wav", 0, 200, 100).getFullPathName(),
        write_raw_wav("rate500.wav", 500, 200, 100).getFullPathName(),
    };
    for (const auto& path : paths)
    {
        SCOPED_TRACE(path);
        EXPECT_FALSE(part.load_file(path));
        // The same child tree, the same playback object, no new signal and no undo step after each
        // failure.
        EXPECT_EQ(source(), child);
        EXPECT_EQ(part.get_playback(), playback);
        EXPECT_EQ(source_changes, changes);
        EXPECT_FALSE(undo.canUndo());
    }
}

TEST_F(WaveStateTest, AHeaderClaimingAHugeLengthAllocatesNoMoreThanTheCap)
{
    // The header claims about 2 GB of data while only 400 frames follow at 8000 Hz.
    const auto file = write_raw_wav("liar.wav", 8000, 0x7ffffff0u, 400);
    ASSERT_TRUE(part.load_file(file.getFullPathName()));
    EXPECT_LE(stored().size(), SampleFile::max_samples_at(8000.0));
    // The ±8000 samples still normalise to a peak of 1.
    EXPECT_NEAR(peak_of(stored()), 1.0f, 1e-6f);
}

TEST_F(WaveStateTest, AnUncompressedFileReadsNoMoreFramesThanItsBytesHold)
{
    // 8000 frames of 16-bit mono behind a header that claims far more.
    const auto file = write_raw_wav("short_liar.wav", 8000, 0x7ffffff0u, 8000);
    // Uses SampleFile directly to see the frame count before any padding.
    SampleFile sample(file.getFullPathName());
    sample.load();
    ASSERT_TRUE(sample.loaded);
    // 16-bit mono takes two bytes per frame, so half the file size, header included, bounds what
    // can honestly be read.
    EXPECT_LE(sample.length, static_cast<int>(file.getSize() / 2));
    EXPECT_GE(sample.length, 8000);
}

TEST_F(WaveStateTest, SourceChangesUndoAndRedoWithTheirPlayback)
{
    // a is 1200 frames at 44.1 kHz and b is 3000 frames at 48 kHz, giving playbacks of 1204 and
    // 3004 samples.
    const auto a = write_wav("a.wav", { sine(480.0, 48000.0, 0.5f, 1200) }, 44100.0);
    const auto b = write_wav("b.wav", { sine(480.0, 48000.0, 0.5f, 3000) }, 48000.0);
    ASSERT_TRUE(part.load_file(a.getFullPathName()));
    ASSERT_TRUE(part.load_file(b.getFullPathName()));
    EXPECT_EQ(undo.getUndoDescription(), "change wave source");
    EXPECT_EQ(source_changes, 2);

    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(part.get_file_path(), a.getFullPathName());
    EXPECT_EQ(part.get_playback()->get_length(), 1204);
    EXPECT_EQ(part.get_playback()->get_rate(), 44100.0);
    // The undo restores a's length and rate and emits a third signal.
    EXPECT_EQ(source_changes, 3);

    ASSERT_TRUE(undo.undo());
    // The second undo returns to the initial empty source.
    EXPECT_EQ(part.get_file_path(), "");
    EXPECT_EQ(part.get_playback()->get_length(), 0);

    ASSERT_TRUE(undo.redo());
    ASSERT_TRUE(undo.redo());
    EXPECT_EQ(part.get_file_path(), b.getFullPathName());
    EXPECT_EQ(part.get_playback()->get_length(), 3004);
    // After the redos the part still holds exactly one source child.
    EXPECT_EQ(part.get_tree().getNumChildren(), 1);
}

// A patch or host blob can hold anything: a bad sample must neither crash nor
// reach the renderer, only silence the part and leave an error line.
TEST_F(WaveStateTest, InvalidStoredSamplesBecomeTheEmptySampleWithAnErrorLine)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const juce::var good = array_to_var({ 0.5f, -1.0f, 0.25f });
    struct Case
    {
        const char* what;
        juce::var data;
        juce::var rate;
    };
    // Bad data, a bad rate, or bad samples (NaN, infinity, 1e30), each in a tree that otherwise
    // has the right form.
    const Case cases[] = {
        { "text data", "abc", 44100.0 },
        { "no data", juce::var(), 44100.0 },
        { "seven bytes", juce::var(juce::MemoryBlock(7)), 44100.0 },
        { "NaN rate", good, nan },
        { "zero rate", good, 0.0 },
        { "negative rate", good, -44100.0 },
        { "absurd rate", good, 1e12 },
        { "text rate", good, "fast" },
        { "missing rate", good, juce::var() },
        { "NaN sample", array_to_var({ 0.5f, std::numeric_limits<float>::quiet_NaN() }), 44100.0 },
        { "infinite sample", array_to_var({ std::numeric_limits<float>::infinity() }), 44100.0 },
        { "absurd sample", array_to_var({ 1e30f }), 44100.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const int errors_before = count_in_log("ERROR - WaveState WAVE_1: ");
        juce::ValueTree received(WaveIds::wave_src);
        received.setProperty(WaveIds::file_path, "x.wav", nullptr);
        received.setProperty(WaveIds::wave_data, c.data, nullptr);
        received.setProperty(WaveIds::src_sample_rate, c.rate, nullptr);
        // Swapped in with no undo manager, the way a state load delivers it.
        attach(received);

        const auto playback = part.get_playback();
        EXPECT_EQ(playback->get_length(), 0);
        EXPECT_EQ(playback->get_rate(), 44100.0);
        // Reading the empty playback at position 0 yields silence rather than touching bad data.
        EXPECT_EQ(interpolate_cubic(playback->get_samples(), 0.0, playback->get_length()), 0.0f);
        // Exactly one error line per rejected tree.
        EXPECT_EQ(count_in_log("ERROR - WaveState WAVE_1: "), errors_before + 1);
    }

    juce::ValueTree valid(WaveIds::wave_src);
    valid.setProperty(WaveIds::file_path, "x.wav", nullptr);
    valid.setProperty(WaveIds::wave_data, good, nullptr);
    // A rate given as text is read as a number.
    valid.setProperty(WaveIds::src_sample_rate, "48000", nullptr); // as the XML form reads it back
    const int errors_before = count_in_log("ERROR - WaveState WAVE_1: ");
    attach(valid);
    EXPECT_EQ(part.get_playback()->get_length(), 3);
    EXPECT_EQ(part.get_playback()->get_rate(), 48000.0);
    // A valid tree logs no error.
    EXPECT_EQ(count_in_log("ERROR - WaveState WAVE_1: "), errors_before);
}

TEST_F(WaveStateTest, StoredSamplesBeyondWhatAKickCanReachAreNotRead)
{
    juce::ValueTree received(WaveIds::wave_src);
    received.setProperty(WaveIds::file_path, "", nullptr);
    // 60000 samples at 1000 Hz is 60 seconds; only max_samples_at(1000.0) of them become the
    // playback.
    received.setProperty(WaveIds::wave_data,
                         array_to_var(juce::Array<float>(std::vector<float>(60000, 0.5f).data(), 60000)), nullptr);
    received.setProperty(WaveIds::src_sample_rate, 1000.0, nullptr);
    attach(received);
    EXPECT_EQ(part.get_playback()->get_length(), SampleFile::max_samples_at(1000.0));
}

TEST_F(WaveStateTest, ChecksTheFormOfAReceivedTree)
{
    // Gives each named property the value 0, since only the presence of the property is checked.
    const auto source_with = [](std::initializer_list<const juce::Identifier*> properties) {
        juce::ValueTree src(WaveIds::wave_src);
        for (const auto* property : properties)
            src.setProperty(*property, 0, nullptr);
        return src;
    };
    const auto part_with = [](const juce::Identifier& type, std::initializer_list<juce::ValueTree> children) {
        juce::ValueTree tree(type);
        for (const auto& child : children)
            tree.appendChild(child.createCopy(), nullptr);
        return tree;
    };
    const auto full = source_with({ &WaveIds::wave_data, &WaveIds::file_path, &WaveIds::src_sample_rate });

    // Only a WAVE_1 tree with exactly one wave_src child holding all three properties is accepted.
    EXPECT_TRUE(part.accept_tree(part_with(WaveIds::WAVE_1, { full })));
    EXPECT_FALSE(part.accept_tree(part_with(WaveIds::WAVE_2, { full })));
    EXPECT_FALSE(part.accept_tree(part_with(WaveIds::WAVE_1, {})));
    EXPECT_FALSE(part.accept_tree(part_with(WaveIds::WAVE_1, { full, full })));
    EXPECT_FALSE(part.accept_tree(part_with(WaveIds::WAVE_1, { juce::ValueTree("other") })));
    EXPECT_FALSE(part.accept_tree(
        part_with(WaveIds::WAVE_1, { source_with({ &WaveIds::file_path, &WaveIds::src_sample_rate }) })));
    EXPECT_FALSE(part.accept_tree(
        part_with(WaveIds::WAVE_1, { source_with({ &WaveIds::wave_data, &WaveIds::src_sample_rate }) })));
    EXPECT_FALSE(
        part.accept_tree(part_with(WaveIds::WAVE_1, { source_with({ &WaveIds::wave_data, &WaveIds::file_path }) })));

    // A refused tree leaves the part without a child; the last playback stays.
    const auto playback = part.get_playback();
    part.get_tree().removeAllChildren(nullptr);
    EXPECT_EQ(part.get_file_path(), "");
    EXPECT_EQ(part.get_playback(), playback);
}

TEST_F(WaveStateTest, ShowsStoredPathsThroughThePathTranslation)
{
    // A pack sample under the common app data folder, created so the stored paths below have a
    // real file to resolve to.
    const auto maker = platform::common_app_data_folder().getChildFile("Velmora");
    const auto pack_sample = maker.getChildFile("Packs/kick.wav");
    ASSERT_TRUE(pack_sample.create());

    const auto set_path = [this](const juce::String& path) { source().setProperty(WaveIds::file_path, path, nullptr); };

    set_path("/Library/Application Support/Velmora/Packs/kick.wav");
    // get_file_path returns the stored string as it is, while the source file, path and name go
    // through the translation.
    EXPECT_EQ(part.get_file_path(), "/Library/Application Support/Velmora/Packs/kick.wav");
    EXPECT_TRUE(part.source_file_exists());
    EXPECT_EQ(part.get_source_file(), pack_sample);
    EXPECT_EQ(part.get_source_path(), pack_sample.getFullPathName());
    EXPECT_EQ(part.get_source_name(), "kick");

    // A Windows form of the same pack path resolves to the same local file.
    set_path("C:\\ProgramData\\Velmora\\Packs\\kick.wav");
    EXPECT_TRUE(part.source_file_exists());

    set_path("D:\\Samples\\Deep Kick.wav");
    EXPECT_FALSE(part.source_file_exists());
    EXPECT_EQ(part.get_source_file(), juce::File());
    // An unresolved path of this form shows only the file name without its extension, both as path
    // and as name.
    EXPECT_EQ(part.get_source_path(), "Deep Kick");
    EXPECT_EQ(part.get_source_name(), "Deep Kick");

    set_path("/Users/me/kick.wav");
    EXPECT_FALSE(part.source_file_exists());
    // This unresolved path is shown in full, while its name drops the folder and the extension.
    EXPECT_EQ(part.get_source_path(), "/Users/me/kick.wav");
    EXPECT_EQ(part.get_source_name(), "kick");

    set_path(maker.getFullPathName()); // a folder is no source file
    EXPECT_FALSE(part.source_file_exists());
    // Removes only the Packs folder that the test created.
    pack_sample.getParentDirectory().deleteRecursively();
}

} // namespace wave_state_tests_cpp
} // namespace vlmr
