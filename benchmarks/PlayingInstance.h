#pragma once

#include "engine/VoskModel.h"
#include "engine/VoskProcessor.h"
#include "engine/VoskSynth.h"
#include "state/TheState.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>
#include <memory>

namespace vlmr::bench
{

constexpr double rate = 48000.0;
constexpr int block = 256;

// The instance keeps its log and settings in a temporary folder, not in the user's home.
inline void use_private_folders()
{
    static const auto folder = juce::File::createTempFile("brimvale-bench");
    folder.createDirectory();
    setenv("XDG_CONFIG_HOME", folder.getChildFile("config").getFullPathName().toRawUTF8(), 1);
    setenv("XDG_DATA_HOME", folder.getChildFile("data").getFullPathName().toRawUTF8(), 1);
}

// An instance playing the build's INIT patch at 48 kHz, its first kick rendered.
inline std::unique_ptr<VoskProcessor> make_playing_instance()
{
    use_private_folders();
    auto processor = std::make_unique<VoskProcessor>();
    auto& model = processor->get_vosk_model();
    model.the_state->set_plugin_state_from_file(juce::File(BRIMVALE_FACTORY_PATCHES_DIR).getChildFile("INIT.Brimvale"),
                                                true, {});
    processor->setRateAndBufferSizeDetails(rate, block);
    processor->prepareToPlay(rate, block);
    while (model.get_synth()->is_kick_dirty())
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    return processor;
}

} // namespace vlmr::bench
