/*
 * Builds the factory content by running the plug-in's own model: it renders the factory samples to
 * WAV files, then makes each patch on a fresh VoskProcessor, loads its three wave parts, sets
 * parameters and saves the patch through the_state. Each wave part plays a real file but its
 * stored file_path is rewritten afterwards, either to a fixed macOS path under the company and
 * product folder or to a bare file name, so a saved patch names no folder from the machine that
 * made it. Samples are written before the patches that load them. Every step returns false on
 * failure and the callers stop at the first false.
 */
#include "FactoryPatches.h"

#include "FactorySamples.h"

#include "engine/VoskModel.h"
#include "engine/VoskProcessor.h"
#include "engine/WaveState.h"
#include "foundation/DataFolders.h"
#include "foundation/ProductInfo.h"
#include "identifiers/StateIds.h"
#include "modulation/ModSrcRegistry.h"
#include "modulation/ModStripState.h"
#include "state/ParamRegistry.h"
#include "state/PluginParam.h"
#include "state/TheState.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <array>
#include <utility>
#include <vector>

namespace vlmr::factory
{

namespace factory_patches_cpp
{
// The one rate used both to render every sample and to write its WAV header.
constexpr double sample_rate = 48000.0;

// A factory patch: its sub-folder of "Factory Patches", its name, the factory sample of each
// wave part ("<folder>/<name>" under "Samples") and the parameters it sets, in their real units.
struct PatchRecipe
{
    const char* folder;
    const char* name;
    std::array<const char*, 3> layers;
    std::vector<std::pair<const char*, float>> settings;
};

// Each layer string must match a factory sample's folder and name, because write_recipe loads
// "<layer>.wav" under the samples root. Settings are in real parameter units; an empty list keeps
// the defaults.
std::vector<PatchRecipe> factory_patch_recipes()
{
    return {
        { "Clean", "Round 50", { "Transient/Click 1800", "Body/Drop 50", "Tail/Sub 50" }, {} },
        { "Clean",
          "Tight 55",
          { "Transient/Tick 4000", "Body/Drop 55 Short", "Tail/Sub 50" },
          { { "wave_1_gain", -6.0f }, { "wave_3_gain", -18.0f }, { "wave_3_pitch", 1.0f } } },
        { "Clean",
          "Deep 45",
          { "Transient/Knock 140", "Body/Drop 45 Long", "Tail/Sub 43 Long" },
          { { "wave_1_gain", -14.0f }, { "wave_3_gain", -10.0f } } },
        { "Heavy",
          "Driven 48",
          { "Transient/Snap Noise", "Body/Drop 48 Driven", "Tail/Sub 50" },
          { { "crv_sat", 0.45f }, { "crv_dirt", 0.2f } } },
        { "Heavy",
          "Rumble 40",
          { "Transient/Click 1800", "Body/Drop 45 Long", "Tail/Rumble 40" },
          { { "crv_sat", 0.3f }, { "wave_3_gain", -8.0f }, { "wave_2_pitch", -2.0f } } },
        { "Heavy",
          "Dirty Knock",
          { "Transient/Knock 140", "Body/Drop 48 Driven", "Tail/Rumble 40" },
          { { "crv_dirt", 0.5f }, { "crv_cutoff", 0.7f }, { "crv_reso", 0.3f } } },
    };
}

bool write_wav(const juce::AudioBuffer<float>& samples, double rate, const juce::File& file)
{
    // JUCE's FileOutputStream appends to an existing file, so the old file is deleted first to
    // start the WAV from empty.
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream>(file);
    if (! stream->openedOk())
        return false;
    juce::WavAudioFormat wav;
    // Mono, 32 bits per sample; the buffers rendered here have one channel.
    std::unique_ptr<juce::AudioFormatWriter> writer(wav.createWriterFor(stream.get(), rate, 1, 32, {}, 0));
    if (writer == nullptr)
        return false;
    // Ownership passes only after the writer is created; if creation fails, stream still deletes
    // it on return.
    stream.release(); // the writer owns it now
    return writer->writeFromAudioSampleBuffer(samples, 0, samples.getNumSamples());
}

// The all-users data folder lies elsewhere on every machine, so a factory patch names its
// samples inside the maker's macOS folder, which loading maps onto this machine's all-users
// folder (translate_mac_path). Browsing from a factory sample thus works wherever it is installed.
juce::String portable_sample_path(const juce::String& layer)
{
    // For the layer "Body/Drop 50" this gives "/Library/Application
    // Support/<company>/<product>/Samples/Body/Drop 50.wav".
    return "/Library/Application Support/" + ProductInfo::COMPANY_FOLDER + "/" + ProductInfo::PRODUCT_NAME +
           "/Samples/" + layer + ".wav";
}

bool load_layer(WaveState& part, const juce::File& file, const juce::String& stored_path)
{
    // The part loads the real file first; only on success is the stored path overwritten.
    if (! part.set_source_outside_history(file.getFullPathName()))
        return false;
    part.get_tree().getChild(0).setProperty(WaveIds::file_path, stored_path, nullptr);
    return true;
}

// The part plays the samples of the file but names only the layer, so that no patch points at a
// folder that existed while it was made.
bool load_init_layer(WaveState& part, const juce::AudioBuffer<float>& samples, const juce::File& work_folder,
                     const juce::String& name)
{
    // For "INIT Body" the file is "INIT Body.wav" in the work folder, while the part stores just
    // "INIT Body.wav".
    const auto file = work_folder.getChildFile(name + ".wav");
    return write_wav(samples, sample_rate, file) && load_layer(part, file, name + ".wav");
}

void add_main_envelope(VoskModel& model)
{
    // The mod strip tree is changed only while the model's state lock is held.
    const LockWithCounter::ScopedLock guard(*model.state_lock);
    auto source = model.mod_src_registry->make_default_tree(StateIds::MAIN_ADSR.toString());
    // Index 0 makes the main envelope the strip's first source.
    model.mod_strip_state->get_tree().addChild(source, 0, nullptr);
}

bool apply_settings(VoskModel& model, const PatchRecipe& recipe)
{
    for (const auto& [id, real_value] : recipe.settings)
    {
        const auto param = model.param_registry->get_param(id);
        // An unknown id stops the recipe; settings applied before it stay set, but write_recipe
        // then saves nothing.
        if (param == nullptr)
            return false;
        param->value->set_value01(param->value->get_range().convertTo0to1(real_value));
    }
    return true;
}

bool write_recipe(const PatchRecipe& recipe, const juce::File& patches_root, const juce::File& samples_root)
{
    // A new processor for every recipe, so no setting or layer carries over from the previous
    // patch.
    VoskProcessor processor;
    auto& model = processor.get_vosk_model();
    add_main_envelope(model);
    for (int part = 0; part < 3; ++part)
    {
        const juce::String layer(recipe.layers[static_cast<size_t>(part)]);
        if (! load_layer(*model.get_wave_part(part), samples_root.getChildFile(layer + ".wav"),
                         portable_sample_path(layer)))
            return false;
    }
    if (! apply_settings(model, recipe))
        return false;
    const auto folder = patches_root.getChildFile(recipe.folder);
    // createDirectory also succeeds when the folder already exists, so recipes that share a folder
    // can each write into it.
    return folder.createDirectory() && model.the_state->save_plugin_state_to_file(folder.getChildFile(
                                           juce::String(recipe.name) + ProductInfo::PATCH_EXTENSION));
}

bool write_factory_samples(const juce::File& samples_root)
{
    for (const auto& sample : factory_samples())
    {
        const auto folder = samples_root.getChildFile(sample.folder);
        // The WAV is written into the sample's sub-folder, after the 5 ms fade-out that
        // render_sample applies.
        if (! folder.createDirectory() || ! write_wav(render_sample(sample, sample_rate), sample_rate,
                                                      folder.getChildFile(juce::String(sample.name) + ".wav")))
            return false;
    }
    return true;
}
} // namespace factory_patches_cpp

bool write_init_patch(const juce::File& patch_folder, const juce::File& work_folder)
{
    using namespace factory_patches_cpp;
    // Both folders are made before any layer is written or the patch is saved.
    if (! work_folder.createDirectory() || ! patch_folder.createDirectory())
        return false;

    VoskProcessor processor;
    auto& model = processor.get_vosk_model();
    add_main_envelope(model);
    // The && chain stops at the first layer that fails, leaving later parts unloaded.
    const bool layers_loaded =
        load_init_layer(*model.get_wave_part(0), make_transient(sample_rate), work_folder, "INIT Transient") &&
        load_init_layer(*model.get_wave_part(1), make_body(sample_rate), work_folder, "INIT Body") &&
        load_init_layer(*model.get_wave_part(2), make_tail(sample_rate), work_folder, "INIT Tail");
    if (! layers_loaded)
        return false;
    return model.the_state->save_plugin_state_to_file(
        patch_folder.getChildFile(init_patch_name() + ProductInfo::PATCH_EXTENSION));
}

bool write_factory_content(const juce::File& root, const juce::File& work_folder)
{
    using namespace factory_patches_cpp;
    const auto patches_root = root.getChildFile("Factory Patches");
    const auto samples_root = root.getChildFile("Samples");
    // Both trees are emptied so files left by an earlier run do not remain; the work folder is
    // left as it is.
    patches_root.deleteRecursively();
    samples_root.deleteRecursively();

    // Samples come first because the recipes load their layers from samples_root; INIT is written
    // next into the patches root itself.
    if (! write_factory_samples(samples_root) || ! write_init_patch(patches_root, work_folder))
        return false;
    for (const auto& recipe : factory_patch_recipes())
        if (! write_recipe(recipe, patches_root, samples_root))
            return false;
    return true;
}

} // namespace vlmr::factory
