/*
 * Pins the identifiers that saved state is keyed by. It checks each constant's text against a
 * literal, that juce::ValueTree node types match case-sensitively, and that identifiers built at
 * run time from equal text equal the shared constants.
 */
#include "identifiers/StateIds.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

namespace vlmr
{
namespace state_ids_tests_cpp
{
// Stored patches and host projects hold these texts; renaming a constant's text
// silently orphans every saved state that uses it.
TEST(StateIds, TextsAreThoseThatStoredStatesUse)
{
    // Pointers to the shared constants, so each row checks the very object other code uses; a new
    // constant needs its own row here.
    const std::pair<const juce::Identifier*, const char*> table[] = {
        { &StateIds::INVALID, "INVALID" },
        { &StateIds::PARTS, "PARTS" },
        { &StateIds::DEFAULT_STATE, "DEFAULT_STATE" },
        { &StateIds::DYN_PARAM, "DYN_PARAM" },
        { &StateIds::PARAM, "PARAM" },
        { &StateIds::id, "id" },
        { &StateIds::value, "value" },
        { &StateIds::object_id, "object_id" },
        { &StateIds::dirty, "dirty" },
        { &StateIds::PATCH_NAME, "PATCH_NAME" },
        { &StateIds::PATCH_FILENAME, "PATCH_FILENAME" },
        { &StateIds::type_id, "type_id" },
        { &StateIds::MOD_SRC_INDEX, "MOD_SRC_INDEX" },
        { &StateIds::mod_strip, "mod_strip" },
        { &StateIds::MAIN_ADSR, "MAIN_ADSR" },
        { &StateIds::VOSK_CURVE, "VOSK_CURVE" },
        { &StateIds::CURVE_TARGET, "CURVE_TARGET" },
        { &StateIds::MODS, "MODS" },
        { &StateIds::MOD, "MOD" },
        { &StateIds::mod_src_uuid, "mod_src_uuid" },
        { &StateIds::mod_dest_uuid, "mod_dest_uuid" },
    };
    for (const auto& [identifier, text] : table)
        EXPECT_EQ(identifier->toString(), juce::String(text));
}

TEST(StateIds, NodeTypesAreCaseSensitive)
{
    // ValueTree type checks compare the text exactly, so a node stored as "parts" is not taken for
    // PARTS.
    const juce::ValueTree lower_case { juce::Identifier("parts") };
    const juce::ValueTree exact { juce::Identifier("PARTS") };

    EXPECT_FALSE(lower_case.hasType(StateIds::PARTS));
    EXPECT_TRUE(exact.hasType(StateIds::PARTS));

    juce::ValueTree parts { StateIds::PARTS };
    parts.appendChild(juce::ValueTree { juce::Identifier("Mods") }, nullptr);
    // getChildWithName returns an invalid tree when no child has exactly that type, so "Mods" does
    // not match MODS.
    EXPECT_FALSE(parts.getChildWithName(StateIds::MODS).isValid());
}

// Copies built at run time stand for the copies that other source files hold.
TEST(StateIds, CopiesMadeElsewhereCompareEqual)
{
    // The two constants whose text holds a space; equality here rests on the text alone, not on
    // referring to the same object.
    EXPECT_EQ(juce::Identifier(juce::String("CHANNEL") + " EQ"), StateIds::CHANNEL_EQ);
    EXPECT_EQ(juce::Identifier(juce::String("PB") + " WHEEL"), StateIds::PB_WHEEL);
    EXPECT_EQ(StateIds::CHANNEL_EQ.toString(), "CHANNEL EQ");
    EXPECT_EQ(StateIds::PB_WHEEL.toString(), "PB WHEEL");

    for (const auto* shared_name : { &StateIds::KEYTRACK, &StateIds::CC_NUM })
    {
        // The round trip through std::string gives a fresh character buffer, so any shared pointer
        // below can only come from interning.
        const juce::Identifier own_copy { shared_name->toString().toStdString().c_str() };
        EXPECT_EQ(own_copy, *shared_name);
        // juce::Identifier keeps its text in a global string pool, so equal texts end up at one
        // pointer, and that pointer is what identifiers compare.
        EXPECT_EQ(own_copy.getCharPointer(), shared_name->getCharPointer()); // one interned text
    }
}
} // namespace state_ids_tests_cpp
} // namespace vlmr
