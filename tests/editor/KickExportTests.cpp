#include "editor/KickExport.h"
#include "engine/EngineSurface.h"
#include "engine/InstanceRig.h"
#include "foundation/DataFolders.h"

#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace vlmr
{
namespace kick_export_tests_cpp
{
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();
// A 24-bit signed sample has 2^23 = 8388608 steps per polarity, so a value read back may differ
// from the one written by up to this amount.
constexpr float quantum = 1.0f / 8388608.0f; // one step of a 24-bit sample

RenderedKick make_kick(const std::vector<float>& samples, double rate)
{
    RenderedKick kick;
    // The samples are copied into a shared array; render_id 1 gives the kick an id.
    kick.samples = std::make_shared<juce::Array<float>>(samples.data(), static_cast<int>(samples.size()));
    kick.render_id = 1;
    kick.sample_rate = rate;
    return kick;
}

struct ReadBack
{
    int channels = 0;
    int bits = 0;
    double rate = 0.0;
    std::vector<float> samples;
};

ReadBack read_wav(const juce::File& file)
{
    juce::WavAudioFormat wav;
    // The true flag hands the stream's ownership to the reader; an unreadable file yields a zeroed
    // ReadBack, whose channel count of 0 fails the tests' checks.
    std::unique_ptr<juce::AudioFormatReader> reader(wav.createReaderFor(file.createInputStream().release(), true));
    if (reader == nullptr)
        return {};
    juce::AudioBuffer<float> buffer(static_cast<int>(reader->numChannels), static_cast<int>(reader->lengthInSamples));
    reader->read(&buffer, 0, buffer.getNumSamples(), 0, true, true);
    ReadBack result {
        static_cast<int>(reader->numChannels), static_cast<int>(reader->bitsPerSample), reader->sampleRate, {}
    };
    // Only channel 0 is collected, which is enough because the export is mono.
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        result.samples.push_back(buffer.getSample(0, i));
    return result;
}

struct PrepareCase
{
    const char* name;
    std::vector<float> kick;
    std::vector<float> expected;
};

class PreparedKick : public testing::TestWithParam<PrepareCase>
{};

TEST_P(PreparedKick, IsNormalisedCleanedAndTrimmed)
{
    const auto& c = GetParam();
    // Expected values follow a peak of 1. For example, {0.5, -0.25, 0, 0} is scaled by 2 and its
    // trailing zeros are dropped, giving {1, -0.5}. With {-2, 1, 0} the negative peak sets the
    // scale to 0.5.
    const auto prepared = prepare_kick_for_export(juce::Array<float>(c.kick.data(), static_cast<int>(c.kick.size())));
    ASSERT_EQ(prepared.size(), static_cast<int>(c.expected.size()));
    for (int i = 0; i < prepared.size(); ++i)
        EXPECT_FLOAT_EQ(prepared[i], c.expected[static_cast<size_t>(i)]) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Kicks, PreparedKick,
    testing::Values(PrepareCase { "TrailingZerosGo", { 0.5f, -0.25f, 0.0f, 0.0f }, { 1.0f, -0.5f } },
                    PrepareCase { "TinyTailStays", { 0.5f, 1e-9f }, { 1.0f, 2e-9f } },
                    PrepareCase { "InnerZerosStay", { 0.0f, 0.25f, 0.0f, -0.125f }, { 0.0f, 1.0f, 0.0f, -0.5f } },
                    PrepareCase { "NegativePeakCounts", { -2.0f, 1.0f, 0.0f }, { -1.0f, 0.5f } },
                    PrepareCase { "NanBecomesSilence", { nan, 0.5f, nan, 0.25f, nan }, { 0.0f, 1.0f, 0.0f, 0.5f } },
                    PrepareCase { "InfinityBecomesSilence", { 0.25f, inf, -0.5f, -inf }, { 0.5f, 0.0f, -1.0f } },
                    PrepareCase { "OnlyZerosLeaveNothing", { 0.0f, 0.0f, -0.0f }, {} },
                    PrepareCase { "OnlyNanLeavesNothing", { nan, nan }, {} },
                    PrepareCase { "EmptyStaysEmpty", {}, {} }),
    [](const testing::TestParamInfo<PrepareCase>& case_info) { return std::string(case_info.param.name); });

class KickFolder : public testing::Test
{
protected:
    void TearDown() override { root.deleteRecursively(); }

    // createTempFile only picks an unused name and creates nothing, so root exists only once a
    // test or the writer creates it.
    juce::File root = juce::File::createTempFile("kicks");
    juce::File folder = root.getChildFile("Rendered Kicks");
};

TEST_F(KickFolder, WritesMono24BitAtTheRenderRate)
{
    // The peak 0.5 scales the samples by 2, which gives 1, -0.5 and 0.2; the two trailing zeros
    // are trimmed, leaving 3 samples.
    const auto result = write_rendered_kick(make_kick({ 0.5f, -0.25f, 0.1f, 0.0f, 0.0f }, 48000.0), "INIT", folder);

    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.file, folder.getChildFile("INIT_.wav"));
    const auto wav = read_wav(result.file);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.bits, 24);
    EXPECT_EQ(wav.rate, 48000.0);
    ASSERT_EQ(wav.samples.size(), 3u);
    EXPECT_NEAR(wav.samples.front(), 1.0f, quantum);
    EXPECT_NEAR(wav.samples[1], -0.5f, quantum);
    EXPECT_NEAR(wav.samples.back(), 0.2f, quantum);
}

TEST_F(KickFolder, NamesCountUpAndEveryExportStays)
{
    const auto kick = make_kick({ 0.5f }, 44100.0);
    juce::StringArray names;
    // The same kick is written three times under one name; each write gets a new file, the first
    // "INIT_.wav" and then "_2" and "_3".
    for (int i = 0; i < 3; ++i)
        names.add(write_rendered_kick(kick, "INIT", folder).file.getFileName());
    // A name that ends in a digit keeps its digit apart from the count.
    names.add(write_rendered_kick(kick, "Kick 7", folder).file.getFileName());
    names.add(write_rendered_kick(kick, "Kick 7", folder).file.getFileName());

    EXPECT_EQ(names, juce::StringArray({ "INIT_.wav", "INIT_2.wav", "INIT_3.wav", "Kick 7_.wav", "Kick 7_2.wav" }));
    EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles), 5);
}

TEST_F(KickFolder, APatchNameNeverLeadsOutOfTheFolder)
{
    const auto kick = make_kick({ 0.5f }, 44100.0);
    // Traversal names, an absolute path and an empty name must each produce a file directly inside
    // the folder.
    for (const juce::String name : { "../../escape", "/etc/escape", "..", "" })
    {
        const auto file = write_rendered_kick(kick, name, folder).file;
        EXPECT_EQ(file.getParentDirectory(), folder) << name;
        EXPECT_TRUE(file.existsAsFile()) << name;
    }
    // At the end, root holds nothing but the "Rendered Kicks" folder.
    EXPECT_EQ(root.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
}

TEST_F(KickFolder, ASilentOrRatelessKickWritesNothingAndReportsNothing)
{
    // The cases are a silent kick, an empty kick, a zero rate, a NaN rate and a default
    // RenderedKick; none of them writes a file, reports an error or creates the folder.
    for (const auto& kick : { make_kick({ 0.0f, 0.0f }, 48000.0), make_kick({}, 48000.0), make_kick({ 0.5f }, 0.0),
                              make_kick({ 0.5f }, std::nan("")), RenderedKick {} })
    {
        const auto result = write_rendered_kick(kick, "INIT", folder);
        EXPECT_EQ(result.file, juce::File());
        EXPECT_EQ(result.error, "");
    }
    EXPECT_FALSE(folder.exists());
}

TEST_F(KickFolder, AFailedWriteIsReportedAndLeavesNoFile)
{
    ASSERT_TRUE(root.createDirectory());
    // A plain file where the folder belongs makes the write fail. The error must name the folder,
    // and the plain file must survive.
    ASSERT_TRUE(folder.replaceWithText("a plain file where the folder belongs"));

    const auto result = write_rendered_kick(make_kick({ 0.5f }, 48000.0), "INIT", folder);

    EXPECT_EQ(result.file, juce::File());
    EXPECT_TRUE(result.error.startsWith("Cannot write the rendered kick ")) << result.error;
    EXPECT_TRUE(result.error.contains(folder.getFullPathName())) << result.error;
    EXPECT_TRUE(folder.existsAsFile());
}

// Reads the file back the moment the drag is asked for, which is when the desktop may take it.
class CheckingDrag : public ExternalDrag
{
public:
    // Returning true reports the drag as started; the file is read here because that is the state
    // the desktop would receive.
    bool start_file_drag(const juce::File& file) override
    {
        offered.push_back(file);
        read_at_drag = read_wav(file);
        return true;
    }

    std::vector<juce::File> offered;
    ReadBack read_at_drag;
};

class EngineKickExport : public testing::Test
{
protected:
    test::InstanceRig rig { 44100.0 };
    EngineSurface engine { *rig.processor };
    CheckingDrag drag;
};

// The expected samples come from the same prepare function, applied to the engine's latest kick,
// so only the first and last values need comparing within one quantum.
TEST_F(EngineKickExport, DragsTheFinishedFileOfTheNewestKick)
{
    const auto kick = engine.latest_kick();
    ASSERT_NE(kick, nullptr);
    const auto expected = prepare_kick_for_export(*kick->samples);
    ASSERT_FALSE(expected.isEmpty());

    const auto result = export_rendered_kick(engine, "INIT", drag);

    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.file.getParentDirectory(), rendered_kicks_dir());
    EXPECT_TRUE(result.file.getFileName().startsWith("INIT_"));
    ASSERT_EQ(drag.offered, std::vector<juce::File> { result.file });
    EXPECT_EQ(drag.read_at_drag.rate, 44100.0);
    EXPECT_EQ(drag.read_at_drag.bits, 24);
    ASSERT_EQ(drag.read_at_drag.samples.size(), static_cast<size_t>(expected.size()));
    EXPECT_NEAR(drag.read_at_drag.samples.front(), expected.getFirst(), quantum);
    EXPECT_NEAR(drag.read_at_drag.samples.back(), expected.getLast(), quantum);
    // The file is in the shared rendered-kicks folder, not a fixture temp folder, so the test
    // removes it itself.
    result.file.deleteFile();
}

TEST_F(EngineKickExport, NoDragStartsWhenTheFileCannotBeWritten)
{
    const auto kicks = rendered_kicks_dir();
    ASSERT_TRUE(kicks.deleteRecursively());
    // The real rendered-kicks folder is swapped for a plain file so the write fails; the file is
    // deleted again at the end, and the folder is not recreated.
    ASSERT_TRUE(kicks.replaceWithText("in the way"));

    const auto result = export_rendered_kick(engine, "INIT", drag);

    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_TRUE(drag.offered.empty());
    ASSERT_TRUE(kicks.deleteFile());
}

} // namespace kick_export_tests_cpp
} // namespace vlmr
