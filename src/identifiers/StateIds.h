#pragma once

#include <juce_core/juce_core.h>

// The names of every node type and property of the state tree. Texts are
// case-sensitive and are what stored patches and host blobs contain, so they
// must never change. Upper case names node types, lower case names properties
// (except the node type mod_strip). Identifiers are interned by the framework,
// so a copy made from the same text anywhere compares equal to these.
namespace vlmr::StateIds
{
inline const juce::Identifier INVALID { "INVALID" };
inline const juce::Identifier PARTS { "PARTS" };
inline const juce::Identifier DEFAULT_STATE { "DEFAULT_STATE" };
inline const juce::Identifier DYN_PARAM { "DYN_PARAM" };
inline const juce::Identifier PARAM { "PARAM" };
inline const juce::Identifier id { "id" };
inline const juce::Identifier value { "value" };
inline const juce::Identifier object_id { "object_id" };
inline const juce::Identifier dirty { "dirty" };
inline const juce::Identifier PATCH_NAME { "PATCH_NAME" };
inline const juce::Identifier PATCH_FILENAME { "PATCH_FILENAME" };
inline const juce::Identifier type_id { "type_id" };

// Effect types kept for patches written by future versions; nothing reads them yet.
inline const juce::Identifier fx_rack { "fx_rack" };
inline const juce::Identifier CHORUS { "CHORUS" };
inline const juce::Identifier CLOUDS { "CLOUDS" };
inline const juce::Identifier REVERB { "REVERB" };
inline const juce::Identifier PHASER { "PHASER" };
inline const juce::Identifier DELAY { "DELAY" };
inline const juce::Identifier SHIMMER { "SHIMMER" };
inline const juce::Identifier CHANNEL_EQ { "CHANNEL EQ" };

inline const juce::Identifier MOD_SRC_INDEX { "MOD_SRC_INDEX" };
inline const juce::Identifier mod_strip { "mod_strip" };

// Modulation-source types; only MAIN_ADSR and VOSK_CURVE are built, the others
// are reserved names.
inline const juce::Identifier RANDOM { "RANDOM" };
inline const juce::Identifier LFO { "LFO" };
inline const juce::Identifier CFO { "CFO" };
inline const juce::Identifier MSEG { "MSEG" };
inline const juce::Identifier SNAP { "SNAP" };
inline const juce::Identifier STEPS { "STEPS" };
inline const juce::Identifier MAIN_ADSR { "MAIN_ADSR" };
inline const juce::Identifier ADSR { "ADSR" };
inline const juce::Identifier KEYTRACK { "KEYTRACK" };
inline const juce::Identifier PRESSURE { "PRESSURE" };
inline const juce::Identifier SLIDE { "SLIDE" };
inline const juce::Identifier STRIKE { "STRIKE" };
inline const juce::Identifier LIFT { "LIFT" };
inline const juce::Identifier CC { "CC" };
inline const juce::Identifier GLIDE { "GLIDE" };
inline const juce::Identifier PB_WHEEL { "PB WHEEL" };
inline const juce::Identifier EXP { "EXP" };
inline const juce::Identifier MIDI { "MIDI" };
inline const juce::Identifier CC_NUM { "CC_NUM" };
inline const juce::Identifier MIDI_SRC { "MIDI_SRC" };
inline const juce::Identifier MAC { "MAC" };
inline const juce::Identifier MATH { "MATH" };
inline const juce::Identifier VOSK_CURVE { "VOSK_CURVE" };
inline const juce::Identifier CURVE_TARGET { "CURVE_TARGET" };

inline const juce::Identifier MODS { "MODS" };
inline const juce::Identifier MOD { "MOD" };
inline const juce::Identifier mod_src_uuid { "mod_src_uuid" };
inline const juce::Identifier mod_dest_uuid { "mod_dest_uuid" };
} // namespace vlmr::StateIds
