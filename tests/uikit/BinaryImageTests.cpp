/*
 * Tests BinaryImage, whose load returns true only when it takes a new image and keeps the previous
 * image and name on any refusal. The tests compare pixel-data pointers to tell a fresh decode from
 * a kept or shared image, and they count error lines through the fixture's log watch.
 */
#include "uikit/BinaryImage.h"

#include "support/LogLines.h"

#include <gtest/gtest.h>

namespace vlmr
{
namespace binary_image_tests_cpp
{
class BinaryImageTest : public testing::Test
{
protected:
    // Gives each test lines_containing, which the tests use to count the error lines their loads
    // write.
    test::LogWatch log;
};

TEST_F(BinaryImageTest, StartsWithNoImageAndNoName)
{
    const BinaryImage image;
    EXPECT_FALSE(image.get_image().isValid());
    EXPECT_TRUE(image.get_name().isEmpty());
}

TEST_F(BinaryImageTest, LoadsANamedImageOnceAndAgainOnlyWhenTheNameChanges)
{
    BinaryImage image;
    ASSERT_TRUE(image.load("Import_png"));
    EXPECT_EQ(image.get_name(), "Import_png");
    ASSERT_TRUE(image.get_image().isValid());
    const auto* first_pixels = image.get_image().getPixelData();

    // Loading the name already held returns false and decodes nothing, so the pixel pointer stays
    // the first one.
    EXPECT_FALSE(image.load("Import_png"));
    EXPECT_EQ(image.get_image().getPixelData(), first_pixels);

    ASSERT_TRUE(image.load("Export_png"));
    EXPECT_EQ(image.get_name(), "Export_png");
    EXPECT_NE(image.get_image().getPixelData(), first_pixels);
}

TEST_F(BinaryImageTest, ImagesOfOneResourceShareTheDecodedPixelsOfTheImageCache)
{
    BinaryImage first, second;
    ASSERT_TRUE(first.load("vlmr_logo_png"));
    ASSERT_TRUE(second.load("vlmr_logo_png"));
    // Equal pixel pointers in two separate objects show that the decoded image comes from a shared
    // cache, not from a copy for each object.
    EXPECT_EQ(first.get_image().getPixelData(), second.get_image().getPixelData());
}

TEST_F(BinaryImageTest, AnUnknownNameKeepsTheImageAndNameAndWritesTheErrorLine)
{
    BinaryImage image;
    ASSERT_TRUE(image.load("kavro_logo_png"));
    const auto* pixels = image.get_image().getPixelData();

    EXPECT_FALSE(image.load("no_such_image"));
    EXPECT_EQ(image.get_name(), "kavro_logo_png");
    EXPECT_EQ(image.get_image().getPixelData(), pixels);
    EXPECT_EQ(log.lines_containing(" [ STATIC ] (-) ERROR: Can't access binary image 'no_such_image' ####"), 1);

    // the failed name is not remembered: asking again tries again
    EXPECT_FALSE(image.load("no_such_image"));
    EXPECT_EQ(log.lines_containing("Can't access binary image 'no_such_image'"), 2);
}

TEST_F(BinaryImageTest, AnUnknownNameFirstLeavesNoImage)
{
    BinaryImage image;
    EXPECT_FALSE(image.load("Import.png"));
    EXPECT_FALSE(image.get_image().isValid());
    EXPECT_TRUE(image.get_name().isEmpty());
    EXPECT_EQ(log.lines_containing("ERROR: Can't access binary image 'Import.png'"), 1);
}

// A resource that is no bitmap (a symbol, a text) is as good as unknown to an image.
TEST_F(BinaryImageTest, AResourceThatIsNoBitmapIsRefusedLikeAnUnknownName)
{
    BinaryImage image;
    ASSERT_TRUE(image.load("Save_As_png"));
    for (const char* name : { "next_svg", "Colours_cpp" })
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(image.load(name));
        EXPECT_EQ(image.get_name(), "Save_As_png");
        // Each name is counted on its own, so the count is one for each name even though the loop
        // writes two error lines in all.
        EXPECT_EQ(log.lines_containing("Can't access binary image '" + juce::String(name) + "'"), 1);
    }
}

TEST_F(BinaryImageTest, TheEmptyNameAtFirstDoesNothing)
{
    BinaryImage image;
    // An empty name with nothing loaded returns false without writing any error line, unlike the
    // unknown names above.
    EXPECT_FALSE(image.load({}));
    EXPECT_EQ(log.lines_containing("Can't access binary image"), 0);
}
} // namespace binary_image_tests_cpp
} // namespace vlmr
