// Writes the fuzz targets' seed corpora with the project's own code, so that no binary seed
// needs to live in the repository: saved states and patches, sample files in each format
// written by the framework's writers (the MP3, which it cannot write, is the wave tests' own),
// a few edit programs for the tree target, and packs of the seed patches.
// Usage: brimvale_fuzz_seeds <folder>; makes <folder>/<target>/ for each target.

#include "FuzzEnvironment.h"
#include "FuzzStateRig.h"
#include "SampleFormats.h"
#include "engine/SineMp3.h"
#include "foundation/XmlPrescan.h"
#include "identifiers/StateIds.h"
#include "support/HostileInputs.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace vlmr::fuzz
{
namespace seed_writer_cpp
{

void write_seed(const juce::File& folder, const juce::String& name, const void* data, size_t size)
{
    if (! folder.createDirectory() || ! folder.getChildFile(name).replaceWithData(data, size))
    {
        std::fprintf(stderr, "cannot write the seed %s\n", folder.getChildFile(name).getFullPathName().toRawUTF8());
        std::exit(1);
    }
}

void write_seed(const juce::File& folder, const juce::String& name, const juce::MemoryBlock& bytes)
{
    write_seed(folder, name, bytes.getData(), bytes.getSize());
}

// A short decaying sine, like the start of a kick.
juce::AudioBuffer<float> kick_samples(int channels, int length, double rate)
{
    juce::AudioBuffer<float> buffer(channels, length);
    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < length; ++i)
            buffer.setSample(channel, i,
                             static_cast<float>(0.8 * std::exp(-i / (0.02 * rate)) *
                                                std::sin(2.0 * juce::MathConstants<double>::pi * 60.0 * i / rate)));
    return buffer;
}

juce::MemoryBlock encode(juce::AudioFormat& format, int channels, int bits, double rate, int length, int quality = 0)
{
    juce::MemoryBlock bytes;
    {
        auto* stream = new juce::MemoryOutputStream(bytes, false);
        std::unique_ptr<juce::AudioFormatWriter> writer(
            format.createWriterFor(stream, rate, static_cast<unsigned>(channels), bits, {}, quality));
        if (writer == nullptr)
        {
            delete stream;
            std::fprintf(stderr, "cannot write a %s seed\n", format.getFormatName().toRawUTF8());
            std::exit(1);
        }
        const auto samples = kick_samples(channels, length, rate);
        writer->writeFromAudioSampleBuffer(samples, 0, length);
    }
    return bytes;
}

void write_sample_seed(const juce::File& folder, const juce::String& name, int format_index, const void* data,
                       size_t size)
{
    juce::MemoryBlock seed;
    const auto selector = static_cast<std::uint8_t>(format_index);
    seed.append(&selector, 1);
    seed.append(data, size);
    write_seed(folder, name + extension_for_selector(selector), seed);
}

void write_sample_seeds(const juce::File& folder)
{
    juce::WavAudioFormat wav;
    juce::AiffAudioFormat aiff;
    juce::FlacAudioFormat flac;
    juce::OggVorbisAudioFormat ogg;
    const struct
    {
        const char* name;
        juce::AudioFormat& format;
        int format_index, channels, bits;
        double rate;
    } files[] {
        { "wav16", wav, 0, 1, 16, 44100.0 },          { "wav24-stereo", wav, 0, 2, 24, 48000.0 },
        { "wav-float", wav, 0, 1, 32, 96000.0 },      { "aiff16", aiff, 1, 1, 16, 44100.0 },
        { "aiff24-stereo", aiff, 1, 2, 24, 48000.0 }, { "flac16", flac, 2, 1, 16, 44100.0 },
        { "flac24-stereo", flac, 2, 2, 24, 48000.0 }, { "ogg", ogg, 3, 1, 16, 44100.0 },
    };
    for (const auto& file : files)
    {
        const auto bytes = encode(file.format, file.channels, file.bits, file.rate, 600);
        write_sample_seed(folder, file.name, file.format_index, bytes.getData(), bytes.getSize());
    }
    write_sample_seed(folder, "sine", 4, test::sine_mp3, sizeof(test::sine_mp3));
}

// The fresh state, and one with every part holding something: a named patch with curve
// points, a sample in a wave part, an envelope source in the strip and moved parameters.
void write_state_seeds(const juce::File& blob_folder, const juce::File& patch_folder)
{
    FuzzStateRig rig;
    auto& state = rig.get_state();
    const auto save_patch = [&](const juce::String& name) {
        const auto patch = scratch_file(name + ".vlmr");
        state.save_plugin_state_to_file(patch);
        juce::MemoryBlock bytes;
        patch.loadFileAsData(bytes);
        write_seed(patch_folder, name, bytes);
    };
    write_seed(blob_folder, "fresh", rig.save());
    save_patch("fresh");

    state.set_patch_name("Seed Kick", true);
    rig.get_curve("crv_gain").add_point(VoskCurve::make_point(0.0f, 1.0f));
    rig.get_curve("crv_gain").add_point(VoskCurve::make_point(0.3f, 0.0f));
    rig.get_curve("crv_pitch").add_point(VoskCurve::make_point(0.05f, -0.5f));
    const auto sample_file = scratch_file("seed.wav");
    juce::WavAudioFormat wav;
    const auto wav_bytes = encode(wav, 1, 16, 44100.0, 300);
    sample_file.replaceWithData(wav_bytes.getData(), wav_bytes.getSize());
    rig.get_wave(0).load_file(sample_file.getFullPathName());
    rig.get_strip().get_tree().appendChild(rig.get_source_registry().make_default_tree("MAIN_ADSR"), nullptr);
    state.set_host_param_value("crv_gain", 0.7f);
    state.set_host_param_value("fade_1_length", 0.01f);
    settle_after_input();
    write_seed(blob_folder, "edited", rig.save());

    save_patch("edited");
}

// Inputs the default size cap kept the fuzzer from ever making: nesting around the reader's
// depth limit and far past it (a few tens of thousands of levels overflowed the old parser's
// stack), and a patch name of a mebibyte (the old name cleaning took seconds on it), as blobs
// and as patch files.
void write_hostile_state_seeds(const juce::File& blob_folder, const juce::File& patch_folder)
{
    const std::pair<const char*, juce::String> texts[] {
        { "deep-at-limit", test::deeply_nested_state(max_xml_depth - 2) },
        { "deep-past-limit", test::deeply_nested_state(max_xml_depth - 1) },
        { "deep-30000", test::deeply_nested_state(30000) },
        { "long-name", test::state_with_long_name(1 << 20) },
    };
    for (const auto& [name, text] : texts)
    {
        const auto blob = test::blob_of(text);
        write_seed(blob_folder, name, blob);
        write_seed(patch_folder, name, blob);
    }
}

// A few fixed edit programs of different lengths; the fuzzer tries the empty one, the
// unchanged valid state, by itself.
void write_tree_seeds(const juce::File& folder)
{
    juce::Random random(20240611);
    for (int length : { 8, 32, 128, 512 })
    {
        juce::MemoryBlock program(static_cast<size_t>(length));
        random.fillBitsRandomly(program.getData(), program.getSize());
        write_seed(folder, "program-" + juce::String(length), program);
    }
}

// Packs as they come: one laid out as the product makes them, one from Windows with '\' in its
// names, one from macOS with folder entries and resource forks.
void write_pack_seeds(const juce::File& folder, const juce::File& patch_folder)
{
    juce::MemoryBlock patch;
    patch_folder.getChildFile("edited").loadFileAsData(patch);
    juce::WavAudioFormat wav;
    const auto sample = encode(wav, 1, 32, 48000.0, 400);
    const auto zip = [](const std::vector<std::pair<juce::String, const juce::MemoryBlock*>>& entries) {
        juce::ZipFile::Builder builder;
        for (const auto& [name, bytes] : entries)
            builder.addEntry(new juce::MemoryInputStream(*bytes, false), name.endsWithChar('/') ? 0 : 7, name,
                             juce::Time(2024, 5, 11, 12, 0));
        juce::MemoryBlock archive;
        juce::MemoryOutputStream out(archive, false);
        builder.writeToStream(out, nullptr);
        out.flush();
        return archive;
    };
    const juce::MemoryBlock nothing;
    write_seed(folder, "made",
               zip({ { "Patches/Seed Kick.Brimvale", &patch }, { "Samples/Body/Seed Kick - Body.wav", &sample } }));
    write_seed(folder, "windows",
               zip({ { "Patches\\Seed Kick.Brimvale", &patch }, { "Samples\\Tail\\Seed Kick - Tail.wav", &sample } }));
    write_seed(folder, "macos",
               zip({ { "Patches/", &nothing },
                     { "Patches/Seed Kick.Brimvale", &patch },
                     { "__MACOSX/Patches/._Seed Kick.Brimvale", &nothing } }));
}

} // namespace seed_writer_cpp
} // namespace vlmr::fuzz

int main(int argc, char** argv)
{
    using namespace vlmr::fuzz::seed_writer_cpp;
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    vlmr::fuzz::start_environment();
    const juce::File root(juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]));
    write_state_seeds(root.getChildFile("state_blob"), root.getChildFile("patch_file"));
    write_sample_seeds(root.getChildFile("sample_file"));
    write_hostile_state_seeds(root.getChildFile("state_blob"), root.getChildFile("patch_file"));
    write_tree_seeds(root.getChildFile("state_tree"));
    write_pack_seeds(root.getChildFile("pack_install"), root.getChildFile("patch_file"));
    juce::shutdownJuce_GUI();
    return 0;
}
