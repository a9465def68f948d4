/*
 * Tests ScaledImage, which holds a source image and a scaled image. Built from an embedded name,
 * it uses high-quality rescaling; built from a given image, it rescales stepwise. In both cases
 * the scaled image starts as the source's own pixels. set_size makes a scaled image of exactly the
 * requested size and leaves the source untouched. It does nothing when the size is unchanged, and
 * for sizes below one pixel it leaves no valid image. An unknown name logs one error, and the
 * image never scales.
 */
#include "uikit/ScaledImage.h"

#include "support/LogLines.h"

#include <gtest/gtest.h>

namespace vlmr
{
namespace scaled_image_tests_cpp
{
// Makes an image that does not come from the resources, for the stepwise path.
juce::Image filled_image(int width, int height, juce::Colour colour)
{
    juce::Image image(juce::Image::ARGB, width, height, true);
    juce::Graphics(image).fillAll(colour);
    return image;
}

TEST(ScaledImage, FromANameTheSourceIsTheEmbeddedImageAndTheScaledOneIsTheSourceItself)
{
    const ScaledImage image("vosk_logo_png");
    ASSERT_TRUE(image.get_source().isValid());
    EXPECT_TRUE(image.is_high_quality());
    // Equal pixel-data pointers show the scaled image shares the source's pixels: nothing is
    // copied before a resize.
    EXPECT_EQ(image.get_scaled().getPixelData(), image.get_source().getPixelData());
}

TEST(ScaledImage, FromAnImageItRescalesStepwise)
{
    const ScaledImage image(filled_image(10, 10, juce::Colours::gold));
    EXPECT_FALSE(image.is_high_quality());
    EXPECT_EQ(image.get_scaled().getPixelData(), image.get_source().getPixelData());
}

TEST(ScaledImage, SetSizeRescalesToExactlyThatSizeAndLeavesTheSourceAlone)
{
    for (const bool high_quality : { true, false })
    {
        SCOPED_TRACE(high_quality ? "high quality" : "stepwise");
        ScaledImage image =
            high_quality ? ScaledImage("Import_png") : ScaledImage(filled_image(40, 30, juce::Colours::gold));
        const auto source_width = image.get_source().getWidth();
        const auto source_height = image.get_source().getHeight();

        // 57 x 19 ignores the source's aspect ratio, so the check is for the exact size, not a
        // proportional one.
        image.set_size(57, 19);
        ASSERT_TRUE(image.get_scaled().isValid());
        EXPECT_EQ(image.get_scaled().getWidth(), 57);
        EXPECT_EQ(image.get_scaled().getHeight(), 19);
        EXPECT_EQ(image.get_scaled().getFormat(), image.get_source().getFormat());
        EXPECT_EQ(image.get_source().getWidth(), source_width);
        EXPECT_EQ(image.get_source().getHeight(), source_height);

        // Enlarging works too, with different factors for width and height.
        image.set_size(source_width * 2, source_height * 3);
        EXPECT_EQ(image.get_scaled().getWidth(), source_width * 2);
        EXPECT_EQ(image.get_scaled().getHeight(), source_height * 3);
    }
}

TEST(ScaledImage, SetSizeWithTheCurrentSizeDoesNothing)
{
    ScaledImage image("Export_png");
    const auto& source = image.get_source();
    // Asking for the source's own size keeps the shared pixels. Repeating 33 x 21 below keeps the
    // same pixel buffer.
    image.set_size(source.getWidth(), source.getHeight());
    EXPECT_EQ(image.get_scaled().getPixelData(), source.getPixelData());

    image.set_size(33, 21);
    const auto* scaled_pixels = image.get_scaled().getPixelData();
    image.set_size(33, 21);
    EXPECT_EQ(image.get_scaled().getPixelData(), scaled_pixels);
}

TEST(ScaledImage, MadeFromAnUnknownNameItLogsOnceAndNeverScales)
{
    const test::LogWatch log;

    ScaledImage image("no_such_picture_png");
    EXPECT_FALSE(image.get_source().isValid());
    for (const auto& size : { juce::Point<int>(10, 10), { 1, 1 }, { 300, 200 } })
    {
        image.set_size(size.x, size.y);
        EXPECT_FALSE(image.get_scaled().isValid());
    }
    // One error line in all, across construction and the three set_size calls.
    EXPECT_EQ(log.lines_containing("ERROR: Can't access binary image 'no_such_picture_png'"), 1);
}

// Mend: a zero or negative size makes no image of that size (the rescalers return none).
TEST(ScaledImage, ASizeBelowOnePixelLeavesNoScaledImage)
{
    for (const auto& size : { juce::Point<int>(0, 0), { 0, 20 }, { 20, 0 }, { -4, 12 }, { 12, -4 } })
    {
        SCOPED_TRACE(juce::String(size.x) + " x " + juce::String(size.y));
        // Each image is a copy made for this size, so every round starts from a fresh, unscaled
        // image.
        for (auto image : { ScaledImage("Import_png"), ScaledImage(filled_image(8, 8, juce::Colours::red)) })
        {
            image.set_size(size.x, size.y);
            EXPECT_FALSE(image.get_scaled().isValid());
            // A valid size after an invalid one gives a scaled image again.
            image.set_size(5, 6);
            EXPECT_EQ(image.get_scaled().getWidth(), 5);
            EXPECT_EQ(image.get_scaled().getHeight(), 6);
        }
    }
}
} // namespace scaled_image_tests_cpp
} // namespace vlmr
