/*
 * Tests the factory samples and patches as installed for all users. The fixture points
 * XDG_DATA_HOME at a temporary root and copies the generated factory folder into the common data
 * folder under it, then removes the root afterwards. One test reads every sample of each part's
 * folder and checks its format and levels. The other loads every factory patch into one rig and
 * checks its sources, then waits for a fresh render and checks the kick is audible.
 */
#include "engine/InstanceRig.h"
#include "engine/VoskSynth.h"
#include "engine/WaveState.h"
#include "foundation/DataFolders.h"
#include "foundation/ScopedEnvironment.h"
#include "state/TheState.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <memory>

namespace vlmr
{
namespace factory_content_tests_cpp
{

// A fresh all-users data folder holding what this build's generator made, as the set-up
// script installs it. It lies elsewhere than where the generator ran, as on a user's machine.
class InstalledFactoryContent : public testing::Test
{
protected:
    void SetUp() override
    {
        // The variable is set before copying so common_data_dir resolves under the temporary root,
        // which TearDown then removes.
        environment.set("XDG_DATA_HOME", root.getFullPathName().toStdString());
        ASSERT_TRUE(juce::File(BRIMVALE_FACTORY_DIR).copyDirectoryTo(common_data_dir()));
    }
    void TearDown() override { root.deleteRecursively(); }

    // Searches one level only and sorts, so files are visited in a stable order.
    static juce::Array<juce::File> children(const juce::File& folder, int type, const juce::String& pattern)
    {
        auto found = folder.findChildFiles(type, false, pattern);
        found.sort();
        return found;
    }

    juce::File root = juce::File::createTempFile("factory");
    test::ScopedEnvironment environment;
};

TEST_F(InstalledFactoryContent, EverySampleFolderOffersAFewCleanSamples)
{
    const auto samples = common_data_dir().getChildFile("Samples");
    juce::WavAudioFormat wav;
    for (const auto* part : { "Transient", "Body", "Tail" })
    {
        const auto files = children(samples.getChildFile(part), juce::File::findFiles, "*.wav");
        EXPECT_GE(files.size(), 3) << part;
        for (const auto& file : files)
        {
            SCOPED_TRACE(file.getFullPathName().toStdString());
            const std::unique_ptr<juce::AudioFormatReader> reader(
                wav.createReaderFor(file.createInputStream().release(), true));
            ASSERT_NE(reader, nullptr);
            EXPECT_EQ(reader->numChannels, 1u);
            juce::AudioBuffer<float> buffer(1, static_cast<int>(reader->lengthInSamples));
            ASSERT_GT(buffer.getNumSamples(), 0);
            reader->read(&buffer, 0, buffer.getNumSamples(), 0, true, false);
            const auto* data = buffer.getReadPointer(0);
            EXPECT_TRUE(std::all_of(data, data + buffer.getNumSamples(), [](float x) { return std::isfinite(x); }));
            // Peak normalised to 1 within 1e-3.
            EXPECT_NEAR(buffer.getMagnitude(0, 0, buffer.getNumSamples()), 1.0f, 1e-3f);
            // Faded out: a sample cut short must not end in a click.
            EXPECT_LT(std::abs(data[buffer.getNumSamples() - 1]), 1e-3f);
        }
    }
}

TEST_F(InstalledFactoryContent, EveryFactoryPatchLoadsPlaysAndFindsItsInstalledSamples)
{
    const auto folders = children(factory_patches_dir(), juce::File::findDirectories, "*");
    EXPECT_GE(folders.size(), 2);
    test::InstanceRig rig;
    auto& model = rig.model();
    for (const auto& folder : folders)
    {
        const auto patches = children(folder, juce::File::findFiles, "*.Brimvale");
        EXPECT_GE(patches.size(), 2) << folder.getFullPathName();
        for (const auto& patch : patches)
        {
            SCOPED_TRACE(patch.getFullPathName().toStdString());
            const int render_before = model.get_synth()->get_render_id();
            // Each part's source must exist under the installed Samples folder, not where the
            // generator ran.
            ASSERT_TRUE(model.the_state->set_plugin_state_from_file(patch, true, {}));
            EXPECT_EQ(model.the_state->get_patch_name(), patch.getFileNameWithoutExtension());
            for (int part = 0; part < 3; ++part)
            {
                const auto source = model.get_wave_part(part)->get_source_file();
                EXPECT_TRUE(source.existsAsFile()) << source.getFullPathName();
                EXPECT_TRUE(source.isAChildOf(common_data_dir().getChildFile("Samples")));
            }
            // Waits until a new kick is published and no change is pending, so the kick checked
            // below belongs to this patch.
            ASSERT_TRUE(test::pump_until([&] {
                return model.get_synth()->get_render_id() != render_before && ! model.get_synth()->is_kick_dirty();
            }));
            const auto kick = model.get_synth()->get_latest_kick();
            ASSERT_NE(kick, nullptr);
            const auto loudest = std::max_element(kick->samples->begin(), kick->samples->end(),
                                                  [](float a, float b) { return std::abs(a) < std::abs(b); });
            ASSERT_NE(loudest, kick->samples->end());
            // A loudest sample above 0.01 shows the patch actually makes sound.
            EXPECT_GT(std::abs(*loudest), 0.01f);
        }
    }
}

} // namespace factory_content_tests_cpp
} // namespace vlmr
