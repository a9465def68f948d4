#include "uikit/ImageRescale.h"
#include "uikit/PackedImageResizer.h"

#include <gtest/gtest.h>

#include <vector>

namespace vlmr
{
namespace image_rescale_tests_cpp
{
using Size = juce::Point<int>;

juce::String describe(Size size)
{
    return juce::String(size.x) + " x " + juce::String(size.y);
}

juce::Image filled(juce::Image::PixelFormat format, int width, int height, juce::Colour colour)
{
    juce::Image image(format, width, height, true);
    juce::Graphics(image).fillAll(colour);
    return image;
}

// The bytes of one pixel, as the image stores them.
std::vector<juce::uint8> raw_pixel(const juce::Image& image, int x, int y)
{
    const juce::Image::BitmapData data(image, juce::Image::BitmapData::readOnly);
    const auto* p = data.getPixelPointer(x, y);
    return { p, p + data.pixelStride };
}

// --- rescale_stepwise --------------------------------------------------------------------

struct StepwiseCase
{
    Size from, to;
    std::vector<Size> rescales; // every rescale made, the last one to the asked size
};

TEST(RescaleStepwise, DoublesOrHalvesEachAxisUntilTheNextStepWouldPassTheTarget)
{
    const StepwiseCase cases[] = {
        // the height stops halving at 50 (30 is not below 25), the width stops
        // doubling at 400 (800 is not below 450)
        { { 100, 100 }, { 450, 30 }, { { 200, 50 }, { 400, 50 }, { 450, 30 } } },
        { { 400, 400 }, { 90, 90 }, { { 200, 200 }, { 100, 100 }, { 90, 90 } } },
        { { 10, 10 }, { 19, 21 }, { { 10, 20 }, { 19, 21 } } },
        { { 10, 10 }, { 15, 6 }, { { 15, 6 } } },
        { { 64, 64 }, { 32, 16 }, { { 64, 32 }, { 32, 16 } } }, // 32 is not below 64 / 2
        { { 1, 1 }, { 5, 1 }, { { 2, 1 }, { 4, 1 }, { 5, 1 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(describe(c.from) + " to " + describe(c.to));
        std::vector<Size> made;
        const auto result = rescale_stepwise(filled(juce::Image::ARGB, c.from.x, c.from.y, juce::Colours::teal), c.to.x,
                                             c.to.y, [&made](int w, int h) {
                                                 made.push_back({ w, h });
                                             });
        EXPECT_EQ(made, c.rescales);
        ASSERT_TRUE(result.isValid());
        EXPECT_EQ(result.getWidth(), c.to.x);
        EXPECT_EQ(result.getHeight(), c.to.y);
    }
}

TEST(RescaleStepwise, AnImageOfTheAskedSizeIsReturnedAsItIs)
{
    const auto source = filled(juce::Image::RGB, 30, 20, juce::Colours::orange);
    int rescales = 0;
    const auto result = rescale_stepwise(source, 30, 20, [&rescales](int, int) { ++rescales; });
    EXPECT_EQ(result.getPixelData(), source.getPixelData());
    EXPECT_EQ(rescales, 0);
}

// (The framework's resampling lets transparency bleed in at the border, so only the middle
// keeps the colour exactly.)
TEST(RescaleStepwise, KeepsAFlatColourInTheMiddle)
{
    const auto result = rescale_stepwise(filled(juce::Image::ARGB, 100, 100, juce::Colour(0xff3060c0)), 450, 30);
    EXPECT_EQ(result.getPixelAt(225, 15), juce::Colour(0xff3060c0));
}

// --- rescale_avir --------------------------------------------------------------------------

const juce::Image::PixelFormat supported_formats[] = { juce::Image::ARGB, juce::Image::RGB,
                                                       juce::Image::SingleChannel };

juce::String format_name(juce::Image::PixelFormat format)
{
    return format == juce::Image::ARGB ? "ARGB" : format == juce::Image::RGB ? "RGB" : "single channel";
}

const Size resize_targets[] = { { 37, 23 }, { 100, 61 }, { 9, 5 }, { 12, 80 }, { 1, 1 }, { 300, 2 } };

TEST(RescaleAvir, MakesAnImageOfTheSourceFormatAndExactlyTheAskedSize)
{
    for (const auto format : supported_formats)
        for (const auto& to : resize_targets)
        {
            SCOPED_TRACE(format_name(format) + " to " + describe(to));
            const auto result = rescale_avir(filled(format, 37, 23, juce::Colours::grey), to.x, to.y);
            ASSERT_TRUE(result.isValid());
            EXPECT_EQ(result.getFormat(), format);
            EXPECT_EQ(result.getWidth(), to.x);
            EXPECT_EQ(result.getHeight(), to.y);
        }
}

// The weights of every output pixel sum to 1, so a flat image stays flat to the last bit,
// whichever way it is scaled.
TEST(RescaleAvir, AFlatImageStaysExactlyFlat)
{
    const auto colour = juce::Colour(0xc8963c1e); // translucent, so ARGB stores it premultiplied
    for (const auto format : supported_formats)
    {
        const auto source = filled(format, 37, 23, colour);
        const auto expected = raw_pixel(source, 0, 0);
        for (const auto& to : resize_targets)
        {
            SCOPED_TRACE(format_name(format) + " to " + describe(to));
            const auto result = rescale_avir(source, to.x, to.y);
            for (int y = 0; y < to.y; ++y)
                for (int x = 0; x < to.x; ++x)
                    ASSERT_EQ(raw_pixel(result, x, y), expected) << "at " << x << ", " << y;
        }
    }
}

// A gentle ramp (a quarter of the value range over 24 pixels) upscaled five times: the rows
// rise steadily, and each output pixel is within a step of the ramp's value at its centre.
TEST(RescaleAvir, AnUpscaledRampStaysMonotoneAndClose)
{
    constexpr int source_width = 24, factor = 5;
    const auto ramp = [](double x) { return 100.0 + 64.0 * x / source_width; };
    juce::Image source(juce::Image::SingleChannel, source_width, 3, true);
    {
        juce::Image::BitmapData data(source, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < source_width; ++x)
                *data.getPixelPointer(x, y) = static_cast<juce::uint8>(std::lround(ramp(x)));
    }

    const auto result = rescale_avir(source, source_width * factor, 9);
    ASSERT_TRUE(result.isValid());
    const juce::Image::BitmapData data(result, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < 9; ++y)
    {
        int previous = 0;
        for (int x = 0; x < source_width * factor; ++x)
        {
            const int value = *data.getPixelPointer(x, y);
            EXPECT_GE(value, previous) << "at " << x << ", " << y;
            previous = value;
            // the edges are clamped: the ramp stops at its first and last pixel
            const double at = juce::jlimit(0.0, source_width - 1.0, (x + 0.5) / factor - 0.5);
            EXPECT_NEAR(value, ramp(at), 1.0) << "at " << x << ", " << y;
        }
    }
}

// Downscaling widens the kernel into a low-pass filter: a one-pixel checkerboard, all
// detail above the new Nyquist frequency, becomes an even grey instead of aliasing into
// stripes or blocks.
TEST(RescaleAvir, DownscalingFiltersOutDetailFinerThanTheNewPixels)
{
    juce::Image source(juce::Image::SingleChannel, 128, 96, true);
    {
        juce::Image::BitmapData data(source, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 128; ++x)
                *data.getPixelPointer(x, y) = ((x + y) & 1) != 0 ? 255 : 0;
    }
    for (const auto& to : { Size(32, 24), Size(45, 31), Size(7, 5) })
    {
        SCOPED_TRACE(describe(to));
        const auto result = rescale_avir(source, to.x, to.y);
        const juce::Image::BitmapData data(result, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < to.y; ++y)
            for (int x = 0; x < to.x; ++x)
            {
                // the clamped edge repeats one pixel of the pattern, which tilts the mean a little
                // within a kernel's half-length (about 5 new pixels) of the border
                const bool inner = x >= 5 && y >= 5 && x < to.x - 5 && y < to.y - 5;
                ASSERT_NEAR(*data.getPixelPointer(x, y), 127.5, inner ? 1.0 : 10.0) << "at " << x << ", " << y;
            }
    }
}

TEST(RescaleAvir, KeepsColoursOfAnArgbImageWithinTheirAlpha)
{
    // hard edges between opaque white and transparency make the kernel ring
    juce::Image source(juce::Image::ARGB, 16, 16, true);
    {
        juce::Graphics g(source);
        g.setColour(juce::Colours::white);
        g.fillRect(4, 4, 8, 8);
    }
    for (const auto& to : { Size(80, 80), Size(7, 7), Size(33, 9) })
    {
        SCOPED_TRACE(describe(to));
        const auto result = rescale_avir(source, to.x, to.y);
        const juce::Image::BitmapData data(result, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < to.y; ++y)
            for (int x = 0; x < to.x; ++x)
            {
                const auto* pixel = reinterpret_cast<const juce::PixelARGB*>(data.getPixelPointer(x, y));
                ASSERT_LE(pixel->getRed(), pixel->getAlpha()) << "at " << x << ", " << y;
                ASSERT_LE(pixel->getGreen(), pixel->getAlpha());
                ASSERT_LE(pixel->getBlue(), pixel->getAlpha());
            }
    }
}

TEST(RescaleAvir, AnAxisThatKeepsItsLengthIsCopied)
{
    juce::Image source(juce::Image::RGB, 5, 4, true);
    juce::Random random(7);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            source.setPixelAt(x, y, juce::Colour(static_cast<juce::uint32>(random.nextInt()) | 0xff000000u));

    const auto same = rescale_avir(source, 5, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            ASSERT_EQ(raw_pixel(same, x, y), raw_pixel(source, x, y));
}

TEST(RescaleAvir, AnUnsupportedPixelFormatGivesNone)
{
    const juce::Image unknown(juce::Image::UnknownFormat, 8, 8, true);
    ASSERT_TRUE(unknown.isValid());
    EXPECT_FALSE(rescale_avir(unknown, 16, 16).isValid());
}

// --- both, mend: no images of no size, none from none -----------------------------------

TEST(Rescale, ANullSourceOrASizeBelowOnePixelGivesNone)
{
    const auto source = filled(juce::Image::ARGB, 10, 10, juce::Colours::red);
    for (const auto& to : { Size(0, 0), Size(0, 5), Size(5, 0), Size(-3, 5), Size(5, -3), Size(-1, -1) })
    {
        SCOPED_TRACE(describe(to));
        EXPECT_FALSE(rescale_avir(source, to.x, to.y).isValid());
        int rescales = 0;
        EXPECT_FALSE(rescale_stepwise(source, to.x, to.y, [&rescales](int, int) { ++rescales; }).isValid());
        EXPECT_EQ(rescales, 0);
    }
    EXPECT_FALSE(rescale_avir({}, 10, 10).isValid());
    EXPECT_FALSE(rescale_stepwise({}, 10, 10).isValid());
}

// --- the resizer itself ------------------------------------------------------------------

TEST(PackedImageResizer, WritesNothingForSizesOrChannelCountsBelowOne)
{
    const std::uint8_t source[4] = { 10, 20, 30, 40 };
    std::uint8_t dest[4] = { 1, 2, 3, 4 };
    resize_packed_8bit(source, 2, 2, dest, 0, 2, 1);
    resize_packed_8bit(source, 2, 2, dest, 2, 2, 0);
    resize_packed_8bit(source, 0, 2, dest, 2, 2, 1);
    resize_packed_8bit(nullptr, 2, 2, dest, 2, 2, 1);
    EXPECT_EQ(std::vector<int>(dest, dest + 4), (std::vector<int> { 1, 2, 3, 4 }));
}

TEST(PackedImageResizer, HandlesEveryChannelOnItsOwn)
{
    // two channels, one flat at 200, one flat at 10: neither leaks into the other
    std::vector<std::uint8_t> source;
    for (int i = 0; i < 6 * 4; ++i)
        source.insert(source.end(), { 200, 10 });
    std::vector<std::uint8_t> dest(static_cast<size_t>(13 * 3 * 2));
    resize_packed_8bit(source.data(), 6, 4, dest.data(), 13, 3, 2);
    for (size_t i = 0; i < dest.size(); i += 2)
    {
        ASSERT_EQ(dest[i], 200);
        ASSERT_EQ(dest[i + 1], 10);
    }
}
} // namespace image_rescale_tests_cpp
} // namespace vlmr
