/*
 * Checks fixed constants and tables. It covers the defaults that settings keys read as when
 * absent, case-insensitive key lookup, the names built from the product name, the marker for an
 * invalid parameter id, and MIDI note names by pitch class.
 */
#include "foundation/ProductInfo.h"
#include "identifiers/InvalidParamId.h"
#include "identifiers/NoteNames.h"
#include "identifiers/SettingsKeys.h"

#include <gtest/gtest.h>

namespace vlmr
{
namespace static_tables_tests_cpp
{
TEST(SettingsKeys, AbsentKeysReadAsTheirDefaults)
{
    // The true argument makes the set ignore the case of key names; the lower-case lookup in the
    // next test depends on it.
    const juce::PropertySet empty_settings { true };

    EXPECT_TRUE(empty_settings.getBoolValue(SettingsKeys::SHOW_TOOLTIPS, SettingsKeys::SHOW_TOOLTIPS_DEFAULT));
    EXPECT_TRUE(empty_settings.getBoolValue(SettingsKeys::DISABLE_OPEN_GL, SettingsKeys::DISABLE_OPEN_GL_DEFAULT));
    EXPECT_FALSE(
        empty_settings.getBoolValue(SettingsKeys::IGNORE_STORED_UI_SIZE, SettingsKeys::IGNORE_STORED_UI_SIZE_DEFAULT));
    EXPECT_FALSE(empty_settings.getBoolValue(SettingsKeys::REMEMBER_UI_DIMENSIONS,
                                             SettingsKeys::REMEMBER_UI_DIMENSIONS_DEFAULT));
    EXPECT_DOUBLE_EQ(
        empty_settings.getDoubleValue(SettingsKeys::DEFAULT_UI_SCALE, SettingsKeys::DEFAULT_UI_SCALE_DEFAULT), 1.0);
    // getValue without a default gives an empty string for an absent key, so no recent folder is
    // listed.
    EXPECT_TRUE(empty_settings.getValue(SettingsKeys::RECENTLY_USED_WAV_DIRS).isEmpty());
}

TEST(SettingsKeys, AKeyWrittenInAnotherCaseIsStillFound)
{
    juce::PropertySet settings { true };
    // The stored false wins over the true default only if the lookup finds this lower-case
    // spelling.
    settings.setValue("show_tooltips", false);

    EXPECT_FALSE(settings.getBoolValue(SettingsKeys::SHOW_TOOLTIPS, SettingsKeys::SHOW_TOOLTIPS_DEFAULT));
}

// File names, folders and the state blob's root tag all follow from the product name.
TEST(ProductInfo, NamesDerivedFromTheProductNameAgree)
{
    EXPECT_EQ(ProductInfo::PRODUCT_NAME, "Brimvale");
    EXPECT_EQ(ProductInfo::PATCH_EXTENSION, "." + ProductInfo::PRODUCT_NAME);
    EXPECT_EQ(ProductInfo::PLUGIN_ID, ProductInfo::PRODUCT_NAME + "_Plugin");
    EXPECT_EQ(ProductInfo::LOG_FILE_NAME, ProductInfo::PRODUCT_NAME + "_logfile.txt");
    EXPECT_EQ(ProductInfo::PACK_SUFFIX, "_" + ProductInfo::PRODUCT_NAME + "Pack");
    EXPECT_EQ(ProductInfo::COMPANY_PRODUCT_ID, ProductInfo::COMPANY_NAME + "_" + ProductInfo::PRODUCT_NAME);
    EXPECT_EQ(ProductInfo::COMPANY_FOLDER, ProductInfo::COMPANY_NAME);
    // The id must also be text that juce::Identifier accepts as valid, not just non-empty.
    EXPECT_TRUE(ProductInfo::PLUGIN_ID.isNotEmpty() && juce::Identifier::isValidIdentifier(ProductInfo::PLUGIN_ID));
}

TEST(InvalidParamId, CannotBeARealParameterId)
{
    EXPECT_EQ(INVALID_PARAM_ID, "*** INVALID ***");
    // Spaces and asterisks fail isValidIdentifier, so no id that passes that check can equal the
    // marker.
    EXPECT_FALSE(juce::Identifier::isValidIdentifier(INVALID_PARAM_ID));
}

TEST(NoteNames, MidiNotesNameTheirPitchClass)
{
    // The name comes from the note's pitch class, wrapped into 0..11 even for negative notes: 70 %
    // 12 = 10 gives "Bb", 127 gives 7 ("G"), -1 wraps to 11 ("B") and -12 to 0 ("C").
    const std::pair<int, const char*> table[] = {
        { 60, "C" }, { 61, "C#" }, { 70, "Bb" }, { 71, "B" }, { 0, "C" }, { 127, "G" }, { -1, "B" }, { -12, "C" },
    };
    for (const auto& [note, name] : table)
        EXPECT_EQ(note_name(note), juce::String(name)) << "note " << note;

    // One name for each of the twelve pitch classes.
    EXPECT_EQ(NoteNames.size(), 12);
}
} // namespace static_tables_tests_cpp
} // namespace vlmr
