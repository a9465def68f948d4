/*
 * Tests pack creation end to end: a fixture saves three patches from a running instance into a
 * "Kicks" folder, with samples at various rates in some parts, then PackCreator gathers them into
 * a zip in a work folder and PackInstaller unpacks that zip into a packs folder. The tests check
 * the zip's entries, the installed patches and samples against the originals, the progress values,
 * the logging of parts left out, stopping on request, the refusal of unusable folders, and that
 * the chosen folder never changes, even when it lies inside or holds the work folder.
 */
#include "support/FactoryPatchesEnvironment.h"
#include "support/PackTestSupport.h"

#include "content/PackCreator.h"
#include "content/PackInstaller.h"
#include "content/TreeFile.h"
#include "engine/EngineSurface.h"
#include "engine/InstanceRig.h"
#include "engine/WaveState.h"
#include "foundation/ProductInfo.h"
#include "foundation/ValueHelpers.h"
#include "identifiers/StateIds.h"
#include "state/PatchFile.h"
#include "state/TheState.h"
#include "support/LogLines.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace vlmr
{
namespace pack_creator_tests_cpp
{

// Part indexes 0 to 2; the pack names their samples Transient, Body and Tail in that order.
const juce::Identifier part_ids[] { WaveIds::WAVE_1, WaveIds::WAVE_2, WaveIds::WAVE_3 };

// What a job is handed: records the progress and answers the stop request from a count.
struct RecordingProgress
{
    std::vector<float> values;
    int stop_after_questions = -1; // never
    int questions = 0;
    // With stop_after_questions 1 the first question is answered no (0 >= 1 fails) and the second
    // yes (1 >= 1); -1 never stops.
    Progress progress { [this](float value) { values.push_back(value); },
                        [this] { return stop_after_questions >= 0 && questions++ >= stop_after_questions; } };
};

juce::ValueTree load_patch(const juce::File& file)
{
    bool ok = false;
    juce::String error;
    // A failed read shows the error text in the test output but still returns the tree.
    auto tree = load_tree_from_file(file, ProductInfo::PLUGIN_ID, ok, error);
    EXPECT_TRUE(ok) << error;
    return tree;
}

juce::ValueTree source_of(const juce::ValueTree& patch, int part)
{
    // Follows PARTS, the part id and wave_src; a missing child anywhere gives an invalid tree.
    return patch.getChildWithName(StateIds::PARTS).getChildWithName(part_ids[part]).getChildWithName(WaveIds::wave_src);
}

// A WAV file of a decaying sine, as a producer's kick sample would be.
juce::File write_sample(const juce::File& file, double rate, int length, int bits)
{
    juce::AudioBuffer<float> samples(1, length);
    for (int i = 0; i < length; ++i)
        samples.setSample(0, i, static_cast<float>(0.9 * std::exp(-i / (0.01 * rate)) * std::sin(0.02 * i)));
    // FileOutputStream appends to an existing file, so the old sample is deleted first.
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer(
        wav.createWriterFor(new juce::FileOutputStream(file), rate, 1, bits, {}, 0));
    writer->writeFromAudioSampleBuffer(samples, 0, length);
    return file;
}

struct WavContent
{
    double rate = 0.0;
    unsigned int channels = 0, bits = 0;
    bool floating = false;
    juce::Array<float> samples;
};

WavContent read_pack_sample(const juce::File& file)
{
    juce::WavAudioFormat wav;
    // The reader takes the released stream and deletes it; a file that cannot be read gives a
    // default WavContent, rate 0.
    std::unique_ptr<juce::AudioFormatReader> reader(wav.createReaderFor(file.createInputStream().release(), true));
    if (reader == nullptr)
        return {};
    WavContent content {
        reader->sampleRate, reader->numChannels, reader->bitsPerSample, reader->usesFloatingPointData, {}
    };
    // Only the first channel is read, which is all a mono pack sample has.
    juce::AudioBuffer<float> buffer(1, static_cast<int>(reader->lengthInSamples));
    reader->read(&buffer, 0, buffer.getNumSamples(), 0, true, false);
    content.samples.addArray(buffer.getReadPointer(0), buffer.getNumSamples());
    return content;
}

// A folder "Kicks" of patches saved by an instance: samples at several rates in some parts,
// none in others, one patch in a sub-folder, one with its extension in capitals.
class PackRoundTrip : public testing::Test
{
protected:
    PackRoundTrip()
    {
        folder.createDirectory();
        // Each part's sample is 500 + 300 * part long at 16 + 8 * part bits, so Kick A's three
        // parts differ in rate, length and depth.
        save_patch(folder.getChildFile("Kick A.Brimvale"), { 44100.0, 48000.0, 96000.0 });
        // A patch in a sub-folder and one with its extension in capitals.
        save_patch(folder.getChildFile("Deep/Kick B.Brimvale"), { 0.0, 22050.0, 0.0 });
        save_patch(folder.getChildFile("Kick C.BRIMVALE"), { 0.0, 0.0, 192000.0 });
    }
    // root is a temporary name used as a folder, and everything under it goes.
    ~PackRoundTrip() override { root.deleteRecursively(false); }

    // A rate of 0 leaves the part without a sample.
    void save_patch(const juce::File& file, std::array<double, 3> rates)
    {
        for (int part = 0; part < 3; ++part)
        {
            const auto rate = rates[static_cast<size_t>(part)];
            // Every part writes the same sample.wav anew before loading it.
            auto wave = surface.wave_part(part);
            if (rate > 0.0)
                ASSERT_TRUE(
                    wave->load_file(write_sample(root.getChildFile("sample.wav"), rate, 500 + 300 * part, 16 + 8 * part)
                                        .getFullPathName()));
            else
                wave->set_source_outside_history({});
        }
        file.getParentDirectory().createDirectory();
        // Saves the whole instance, so each patch holds all three parts as just loaded.
        ASSERT_TRUE(rig.model().the_state->save_plugin_state_to_file(file));
    }

    // A fresh creator for each use, gathering in work and installing into packs.
    PackCreator creator() const { return PackCreator(work, packs); }

    const juce::File root { juce::File::createTempFile("pack-round-trip") };
    const juce::File folder { root.getChildFile("Kicks") };
    const juce::File work { root.getChildFile("Rendered Kicks") };
    const juce::File packs { root.getChildFile("fresh data/PACKS") };
    test::InstanceRig rig { 0.0 };
    EngineSurface surface { *rig.processor };
};

TEST_F(PackRoundTrip, EveryPatchAndSampleComesBackFromTheInstalledPack)
{
    const auto source_before = test::snapshot(folder);
    RecordingProgress recording;
    // create answers with the zip file and an error text.
    const auto [zip, error] = creator().create(folder, recording.progress);
    ASSERT_EQ(error, "");
    EXPECT_EQ(zip, work.getChildFile("Kicks_BrimvalePack.zip"));
    EXPECT_EQ(test::snapshot(folder), source_before);
    // After success only the zip is left in the work folder.
    EXPECT_EQ(work.findChildFiles(juce::File::findFilesAndDirectories, false, "*").size(), 1)
        << "the gathering folder is gone";
    ASSERT_FALSE(recording.values.empty());
    // Progress starts at 0, never decreases and stays below 1.
    EXPECT_EQ(recording.values.front(), 0.0f);
    EXPECT_TRUE(std::is_sorted(recording.values.begin(), recording.values.end()));
    EXPECT_LT(recording.values.back(), 1.0f);

    juce::ZipFile archive(zip);
    juce::StringArray names;
    for (int i = 0; i < archive.getNumEntries(); ++i)
        names.add(archive.getEntry(i)->filename);
    // Sorted so the check does not depend on entry order: patches lose their sub-folders, and only
    // parts with a sample get a file named after the patch and the part.
    names.sort(false);
    EXPECT_EQ(names,
              juce::StringArray({ "Patches/Kick A.Brimvale", "Patches/Kick B.Brimvale", "Patches/Kick C.BRIMVALE",
                                  "Samples/Body/Kick A - Body.wav", "Samples/Body/Kick B - Body.wav",
                                  "Samples/Tail/Kick A - Tail.wav", "Samples/Tail/Kick C - Tail.wav",
                                  "Samples/Transient/Kick A - Transient.wav" }))
        << names.joinIntoString(", ");

    ASSERT_EQ(PackInstaller(packs).install(zip), "");
    const auto installed = packs.getChildFile("Kicks");
    // Each pair is the path in the source folder and the name in the installed pack.
    for (const auto& [original, copy] :
         { std::pair { "Kick A.Brimvale", "Kick A.Brimvale" }, std::pair { "Deep/Kick B.Brimvale", "Kick B.Brimvale" },
           std::pair { "Kick C.BRIMVALE", "Kick C.BRIMVALE" } })
    {
        SCOPED_TRACE(copy);
        const auto patch = installed.getChildFile("Patches").getChildFile(copy);
        auto expected = load_patch(folder.getChildFile(original));
        const auto unpacked = load_patch(patch);
        for (int part = 0; part < 3; ++part)
        {
            auto source = source_of(expected, part);
            // A part without wave data has no sample in the pack.
            if (var_to_array(source[WaveIds::wave_data]).isEmpty())
                continue;
            // The expected tree takes the installed sample's path, so its XML can be compared with
            // the unpacked patch.
            const auto sample = creator().installed_sample("Kicks", part, patch_name_from_path(copy));
            source.setProperty(WaveIds::file_path, sample.getFullPathName(), nullptr);
            const auto wav = read_pack_sample(sample);
            // Each installed sample keeps the source's rate, is mono 32-bit float whatever the
            // original depth, and holds exactly the stored wave data.
            EXPECT_EQ(wav.rate, static_cast<double>(source[WaveIds::src_sample_rate]));
            EXPECT_EQ(wav.channels, 1u);
            EXPECT_EQ(wav.bits, 32u);
            EXPECT_TRUE(wav.floating);
            EXPECT_EQ(wav.samples, var_to_array(source[WaveIds::wave_data]));
        }
        // As text: the framework's own comparison of two empty sample blocks hands null to memcmp.
        EXPECT_EQ(unpacked.toXmlString(), expected.toXmlString());

        // And it plays there: every part with a sample finds its file.
        ASSERT_TRUE(rig.model().the_state->set_plugin_state_from_file(patch, false, {}));
        for (int part = 0; part < 3; ++part)
        {
            const auto wave = surface.wave_part(part);
            // Loading the installed patch makes each part name its installed file and play the
            // stored length.
            EXPECT_EQ(wave->get_file_path(), source_of(expected, part)[WaveIds::file_path].toString());
            EXPECT_EQ(wave->get_playback()->get_length(),
                      var_to_array(source_of(expected, part)[WaveIds::wave_data]).size());
        }
    }
}

TEST_F(PackRoundTrip, APartWithoutAPlayableRateIsLeftOutAndLogged)
{
    auto patch = load_patch(folder.getChildFile("Kick A.Brimvale"));
    // A rate of 0 and the text "nan" both count as not playable, and part 2 loses its source
    // altogether; none of Kick A's three samples may reach the zip, and the log check names Body
    // as one of them.
    source_of(patch, 0).setProperty(WaveIds::src_sample_rate, 0.0, nullptr);
    // As a hand-edited file would hold it.
    source_of(patch, 1).setProperty(WaveIds::src_sample_rate, "nan", nullptr);
    patch.getChildWithName(StateIds::PARTS).getChildWithName(part_ids[2]).removeAllChildren(nullptr);
    // save_tree_to_file returns an empty text on success.
    ASSERT_EQ(save_tree_to_file(patch, folder.getChildFile("Kick A.Brimvale")), "");

    RecordingProgress recording;
    const auto [zip, error] = creator().create(folder, recording.progress);
    ASSERT_EQ(error, "");
    juce::ZipFile archive(zip);
    for (const auto* part : { "Transient", "Body", "Tail" })
        EXPECT_EQ(archive.getEntry("Samples/" + juce::String(part) + "/Kick A - " + part + ".wav"), nullptr) << part;
    EXPECT_TRUE(test::log_text().contains("Create Pack: Kick A has no playable Body sample"));
}

TEST_F(PackRoundTrip, AStopRequestEndsTheJobWithNothingLeftBehind)
{
    RecordingProgress recording;
    // The second stop question is answered yes: create gives an empty PackResult and the work
    // folder stays empty.
    recording.stop_after_questions = 1;
    EXPECT_EQ(creator().create(folder, recording.progress), PackResult());
    EXPECT_TRUE(work.findChildFiles(juce::File::findFilesAndDirectories, false, "*").isEmpty());
}

TEST_F(PackRoundTrip, RefusesFoldersThatCannotMakeAPackAndLeavesNothingBehind)
{
    const auto empty = root.getChildFile("Empty");
    empty.getChildFile("notes.txt").create();
    const auto twins = root.getChildFile("Twins");
    twins.getChildFile("a/Kick.Brimvale").create();
    twins.getChildFile("b/Kick.Brimvale").create();
    const auto case_twins = root.getChildFile("CaseTwins");
    case_twins.getChildFile("a/Kick.Brimvale").create();
    case_twins.getChildFile("b/KICK.Brimvale").create();
    const auto broken = root.getChildFile("Broken");
    broken.createDirectory();
    broken.getChildFile("Bad.Brimvale").replaceWithText("not a patch");
    // Named like patches among good ones: reading them would wait for ever or without end.
    const auto fifo = root.getChildFile("Fifo");
    // Copies of the good folder, one with a named pipe and one with a link to a device, both named
    // as patches.
    ASSERT_TRUE(folder.copyDirectoryTo(fifo));
    ASSERT_EQ(mkfifo(fifo.getChildFile("Deep/Pipe.Brimvale").getFullPathName().toRawUTF8(), 0600), 0);
    const auto device = root.getChildFile("Device");
    ASSERT_TRUE(folder.copyDirectoryTo(device));
    ASSERT_TRUE(juce::File("/dev/zero").createSymbolicLink(device.getChildFile("Zero.Brimvale"), true));

    struct Case
    {
        juce::File folder;
        juce::String error;
    };
    // A missing folder, a file and "/" are no preset folders; a folder with only text has no
    // preset; the same name in two sub-folders, also in different case, is a duplicate; an
    // unreadable patch names its path.
    const Case cases[] {
        { root.getChildFile("missing"), "This is not a directory of presets." },
        { folder.getChildFile("Kick A.Brimvale"), "This is not a directory of presets." },
        { juce::File("/"), "This is not a directory of presets." },
        { empty, "The directory does not contain any preset." },
        { twins, "There is duplicate presetname: Kick" },
        { case_twins, "There is duplicate presetname: KICK" },
        { broken, "Could not read preset file: " + broken.getChildFile("Bad.Brimvale").getFullPathName() },
        { fifo, "Could not read preset file: " + fifo.getChildFile("Deep/Pipe.Brimvale").getFullPathName() },
        { device, "Could not read preset file: " + device.getChildFile("Zero.Brimvale").getFullPathName() },
    };
    for (const auto& c : cases)
    {
        // Watches only this case's log: exactly one error line for an unreadable file, none for
        // the other refusals.
        const test::LogWatch log;
        RecordingProgress recording;
        EXPECT_EQ(creator().create(c.folder, recording.progress), PackResult({}, c.error))
            << c.folder.getFullPathName();
        // Each refusal leaves the work folder empty.
        EXPECT_TRUE(work.findChildFiles(juce::File::findFilesAndDirectories, false, "*").isEmpty())
            << c.folder.getFullPathName();
        EXPECT_EQ(log.lines_containing("ERROR: Create Pack: "), c.error.startsWith("Could not read") ? 1 : 0)
            << c.folder.getFullPathName();
    }
}

// Gathering where the folder itself or what it holds lies deletes none of it.
TEST_F(PackRoundTrip, TheChosenFolderIsNeverWhereThePackIsGathered)
{
    RecordingProgress recording;
    // The chosen folder lies inside the work folder; creating from it must leave it as it was.
    const auto kicks_in_work = work.getChildFile("Kicks");
    ASSERT_TRUE(folder.copyDirectoryTo(kicks_in_work));
    const auto before = test::snapshot(kicks_in_work);
    EXPECT_EQ(creator().create(kicks_in_work, recording.progress).second, "");
    EXPECT_EQ(test::snapshot(kicks_in_work), before);

    // A folder that holds the work folder, as the home folder does.
    const auto holding = PackCreator(folder.getChildFile("Rendered Kicks"), packs);
    const auto source_before = test::snapshot(folder);
    const auto [zip, error] = holding.create(folder, recording.progress);
    EXPECT_EQ(error, "");
    auto after = test::snapshot(folder);
    // Drops the work folder's own entries; everything else must match the earlier snapshot.
    after.erase(std::remove_if(after.begin(), after.end(),
                               [](const auto& item) { return item.first.startsWith("Rendered Kicks"); }),
                after.end());
    EXPECT_EQ(after, source_before);
    EXPECT_TRUE(zip.existsAsFile());
}

} // namespace pack_creator_tests_cpp
} // namespace vlmr
