/*
 * Tests EmbeddedResources::get_named and the content of the resources the editor uses. It checks
 * that look-up needs the exact table name, rejecting null, empty, hash-sharing, case-changed and
 * suffix-changed names, and that each name has bytes of its own. It then checks that the resources
 * can be used: the colour text, the UI font, each SVG (parsed, drawn and recoloured), each PNG
 * (decoded and inspected) and the AIFF noise burst. Three name arrays drive the loops, and text_of
 * turns a resource's bytes into text.
 */
#include "uikit/Resources.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace vlmr
{
namespace resources_tests_cpp
{
// Every resource the editor finds by name, but for "Layout_cpp" (the layout text comes with the
// editor's layout definition).
const char* const table_names[] = {
    "Colours_cpp",     "barlowreg_ttf", "vlmr_logo_png", "kavro_logo_png", "vosk_logo_svg", "next_svg",  "back_svg",
    "burger_menu_svg", "kavro_svg",     "vosk_logo_png", "vosk_text_png",  "plus_svg",      "power_svg", "reverb_svg",
    "leaves_svg",      "Import_png",    "Export_png",    "Save_As_png",    "wn_short_aif",
};

// The SVG subset of table_names, used by the parse test and the pure-white test.
const char* const svg_names[] = {
    "vosk_logo_svg", "next_svg",  "back_svg",   "burger_menu_svg", "kavro_svg",
    "plus_svg",      "power_svg", "reverb_svg", "leaves_svg",
};

// The PNG subset of table_names, used by the decode test.
const char* const png_names[] = {
    "vlmr_logo_png", "kavro_logo_png", "vosk_logo_png", "vosk_text_png", "Import_png", "Export_png", "Save_As_png",
};

// The length is read from size, so the bytes need no terminating zero.
juce::String text_of(const EmbeddedResource& resource)
{
    return juce::String::fromUTF8(resource.data, resource.size);
}

TEST(EmbeddedResources, NullEmptyAndUnknownNamesFindNothing)
{
    // The null pointer is cast so that the initializer list deduces const char*.
    // "named_colours.txt" is a file-style name that is not a table key.
    for (const char* name : { static_cast<const char*>(nullptr), "", "no_such_resource", "named_colours.txt" })
    {
        const auto resource = EmbeddedResources::get_named(name);
        EXPECT_EQ(resource.data, nullptr);
        EXPECT_EQ(resource.size, 0);
    }
}

// "DP" hashes like "Co" (31 * 'D' + 'P' == 31 * 'C' + 'o'), so this name shares
// the hash of "Colours_cpp" without being it.
TEST(EmbeddedResources, ANameThatOnlySharesAHashFindsNothing)
{
    // Asserted first, so the impostor check below cannot pass just because nothing is found at
    // all.
    ASSERT_NE(EmbeddedResources::get_named("Colours_cpp").data, nullptr);

    const auto impostor = EmbeddedResources::get_named("DPlours_cpp");
    EXPECT_EQ(impostor.data, nullptr);
    EXPECT_EQ(impostor.size, 0);
}

TEST(EmbeddedResources, EveryNameOfTheTableFindsItsOwnBytes)
{
    // Keeps data pointers: insert reports false when a later name returns bytes already seen.
    std::set<const char*> seen;
    for (const char* name : table_names)
    {
        SCOPED_TRACE(name);
        const auto resource = EmbeddedResources::get_named(name);
        ASSERT_NE(resource.data, nullptr);
        EXPECT_GT(resource.size, 0);
        EXPECT_TRUE(seen.insert(resource.data).second) << "shares its bytes with another name";
    }
}

TEST(EmbeddedResources, NamesDifferingOnlyInCaseOrExtensionFindNothing)
{
    // Each name differs from a table name only in case, suffix or separator: "import_png" against
    // "Import_png", "wn_short_aiff" against "wn_short_aif", "next.svg" against "next_svg".
    for (const char* name : { "import_png", "save_as_png", "Next_svg", "vosk_logo", "wn_short_aiff", "next.svg" })
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(EmbeddedResources::get_named(name).data, nullptr);
    }
}

TEST(EmbeddedResources, NamedColoursTextIsEmbeddedAsColoursCpp)
{
    const auto text = EmbeddedResources::get_named("Colours_cpp");
    ASSERT_NE(text.data, nullptr);
    // The resource named like a C++ file holds the plain colour text, recognised by its first
    // line.
    EXPECT_TRUE(text_of(text).startsWith("# named colours"));
}

TEST(EmbeddedResources, UiFontIsAUsableTrueTypeFont)
{
    const auto font = EmbeddedResources::get_named("barlowreg_ttf");
    ASSERT_NE(font.data, nullptr);
    // The size is checked first, so that comparing the four header bytes stays inside the
    // resource.
    ASSERT_GT(font.size, 4);
    const unsigned char sfnt_version[] = { 0x00, 0x01, 0x00, 0x00 };
    EXPECT_EQ(std::memcmp(font.data, sfnt_version, sizeof(sfnt_version)), 0);

    // The typeface is built from the embedded bytes; its family name and a non-zero text width
    // show that the glyphs can be used.
    const auto typeface = juce::Typeface::createSystemTypefaceFor(font.data, static_cast<size_t>(font.size));
    ASSERT_NE(typeface, nullptr);
    EXPECT_EQ(typeface->getName(), "Barlow");
    EXPECT_GT(juce::Font(typeface).getStringWidthFloat("Brimvale"), 0.0f);
}

TEST(EmbeddedResources, EverySvgParsesAsADrawableWithSomethingToDraw)
{
    for (const char* name : svg_names)
    {
        SCOPED_TRACE(name);
        // The bytes are parsed as XML text and the root tag is checked before a drawable is built.
        // Empty bounds would mean that nothing gets drawn.
        const auto xml = juce::parseXML(text_of(EmbeddedResources::get_named(name)));
        ASSERT_NE(xml, nullptr);
        EXPECT_TRUE(xml->hasTagName("svg"));
        const auto drawable = juce::Drawable::createFromSVG(*xml);
        ASSERT_NE(drawable, nullptr);
        EXPECT_FALSE(drawable->getDrawableBounds().isEmpty());
    }
}

// SvgActionButton recolours a symbol by replacing opaque white, so every mark
// must be pure white: drawn on transparency, each touched pixel is premultiplied white
// (red = green = blue = alpha), and replacing white leaves no white behind.
TEST(EmbeddedResources, EverySvgIsDrawnInPureWhiteOnly)
{
    // At 96 pixels, more than 96 * 96 / 50 = 184 pixels must be fully opaque.
    constexpr int size = 96;
    const auto render = [](juce::Drawable& drawable) {
        // The true argument clears the image to transparent, so only the drawable's marks carry
        // alpha.
        juce::Image image(juce::Image::ARGB, size, size, true);
        juce::Graphics g(image);
        drawable.drawWithin(g, { 0.0f, 0.0f, static_cast<float>(size), static_cast<float>(size) },
                            juce::RectanglePlacement::centred, 1.0f);
        return image;
    };

    for (const char* name : svg_names)
    {
        SCOPED_TRACE(name);
        const auto svg = EmbeddedResources::get_named(name);
        const auto drawable = juce::Drawable::createFromImageData(svg.data, static_cast<size_t>(svg.size));
        ASSERT_NE(drawable, nullptr);

        const auto image = render(*drawable);
        int opaque = 0, off_white = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                const auto pixel = image.getPixelAt(x, y);
                // Only fully transparent pixels are skipped, so the anti-aliased edges must read
                // back as white too.
                if (pixel.getAlpha() == 0)
                    continue;
                if (pixel.getAlpha() == 255)
                    ++opaque;
                if (pixel.getRed() != 255 || pixel.getGreen() != 255 || pixel.getBlue() != 255)
                    ++off_white;
            }
        EXPECT_GT(opaque, size * size / 50) << "too little is drawn";
        EXPECT_EQ(off_white, 0);

        // The first call finds white to replace; the second finds none left.
        EXPECT_TRUE(drawable->replaceColour(juce::Colours::white, juce::Colours::red));
        EXPECT_FALSE(drawable->replaceColour(juce::Colours::white, juce::Colours::red));
        const auto recoloured = render(*drawable);
        // Red has a green of 0, so any pixel with green above 0 still holds some of the old white.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                ASSERT_EQ(recoloured.getPixelAt(x, y).getGreen(), 0) << "white left at " << x << ", " << y;
    }
}

// The bitmaps sit on the dark editor: transparent corners, light marks.
TEST(EmbeddedResources, EveryPngDecodesToAnImageWithATransparentBackground)
{
    for (const char* name : png_names)
    {
        SCOPED_TRACE(name);
        const auto resource = EmbeddedResources::get_named(name);
        // More than 8 bytes are required before the leading signature bytes are compared and the
        // image is decoded.
        ASSERT_GT(resource.size, 8);
        EXPECT_EQ(std::memcmp(resource.data, "\x89PNG", 4), 0);

        const auto image = juce::ImageFileFormat::loadFrom(resource.data, static_cast<size_t>(resource.size));
        ASSERT_TRUE(image.isValid());
        EXPECT_TRUE(image.hasAlphaChannel());
        EXPECT_GE(image.getWidth(), 32);
        EXPECT_GE(image.getHeight(), 32);
        // All four corners must be fully transparent, so the image sits on the editor's own
        // background.
        const int right = image.getWidth() - 1, bottom = image.getHeight() - 1;
        for (const auto& corner : { juce::Point<int>(0, 0), { right, 0 }, { 0, bottom }, { right, bottom } })
            EXPECT_EQ(image.getPixelAt(corner.x, corner.y).getAlpha(), 0);

        // Only fully opaque pixels count, so faint anti-aliased edges cannot supply the required
        // brightness.
        float brightest = 0.0f;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt(x, y).getAlpha() == 255)
                    brightest = std::max(brightest, image.getPixelAt(x, y).getBrightness());
        EXPECT_GT(brightest, 0.8f) << "no light mark to see on a dark editor";
    }
}

TEST(EmbeddedResources, ShortNoiseSampleIsAMonoAiffThatJucesReaderReads)
{
    const auto sample = EmbeddedResources::get_named("wn_short_aif");
    ASSERT_GT(sample.size, 12);
    // "FORM" opens the container, and "AIFF" follows at byte 8, after the 4-byte size.
    EXPECT_EQ(std::memcmp(sample.data, "FORM", 4), 0);
    EXPECT_EQ(std::memcmp(sample.data + 8, "AIFF", 4), 0);

    juce::AiffAudioFormat format;
    // The stream reads the resource in place without copying (false), and the reader takes
    // ownership of the stream (true).
    std::unique_ptr<juce::AudioFormatReader> reader(format.createReaderFor(
        new juce::MemoryInputStream(sample.data, static_cast<size_t>(sample.size), false), true));
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->numChannels, 1u);
    EXPECT_EQ(reader->sampleRate, 44100.0);
    EXPECT_EQ(reader->bitsPerSample, 16u);
    // At 44100 Hz, 4410 samples is 0.1 s, and the upper bound of 88200 is 2 s.
    ASSERT_GT(reader->lengthInSamples, 4410);      // at least 0.1 s
    EXPECT_LT(reader->lengthInSamples, 44100 * 2); // and short

    const auto length = static_cast<int>(reader->lengthInSamples);
    juce::AudioBuffer<float> samples(1, length);
    ASSERT_TRUE(reader->read(&samples, 0, length, 0, true, false));
    const auto peak = samples.getMagnitude(0, 0, length);
    EXPECT_GT(peak, 0.1f);
    EXPECT_LT(peak, 1.0f);
    // a burst: loud at its start, silent at its end
    EXPECT_GT(samples.getRMSLevel(0, 0, length / 10),
              10.0f * samples.getRMSLevel(0, length - length / 10, length / 10));
    // The sample ends on an exact zero.
    EXPECT_EQ(samples.getSample(0, length - 1), 0.0f);
}
} // namespace resources_tests_cpp
} // namespace vlmr
