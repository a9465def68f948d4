#pragma once

#include <juce_core/juce_core.h>

// The node types and properties of a wave part's subtree. Stored in every patch and host blob,
// so the texts never change.
namespace vlmr::WaveIds
{
inline const juce::Identifier WAVE_1 { "WAVE_1" }; // TRANSIENT
inline const juce::Identifier WAVE_2 { "WAVE_2" }; // BODY
inline const juce::Identifier WAVE_3 { "WAVE_3" }; // TAIL
inline const juce::Identifier wave_src { "wave_src" };
inline const juce::Identifier file_path { "file_path" };
inline const juce::Identifier wave_data { "wave_data" };
inline const juce::Identifier src_sample_rate { "src_sample_rate" };
} // namespace vlmr::WaveIds
