/*
 * Provides two rescalers. rescale_avir copies the pixels into a tightly packed byte buffer,
 * resizes it with resize_packed_8bit, copies the result back and, for ARGB, clips colour to alpha.
 * rescale_stepwise nears the target by doubling or halving each axis with the framework's rescaled
 * call, reporting each step to an optional observer.
 */
#include "uikit/ImageRescale.h"

#include "uikit/PackedImageResizer.h"

#include <cstring>
#include <vector>

namespace vlmr
{
namespace image_rescale_cpp
{
int channels_of(juce::Image::PixelFormat format)
{
    // The count is the bytes copied per pixel by the packers; 0 marks a format they cannot handle.
    switch (format)
    {
        case juce::Image::ARGB:
            return 4;
        case juce::Image::RGB:
            return 3;
        case juce::Image::SingleChannel:
            return 1;
        case juce::Image::UnknownFormat:
            break;
    }
    return 0;
}

std::vector<std::uint8_t> packed_pixels(const juce::Image& image, int channels)
{
    const int width = image.getWidth(), height = image.getHeight();
    // Sized in size_t, so width * height * channels cannot overflow int; 1000 x 1000 RGB needs 3
    // 000 000 bytes.
    std::vector<std::uint8_t> packed(static_cast<size_t>(width) * static_cast<size_t>(height) *
                                     static_cast<size_t>(channels));
    const juce::Image::BitmapData bitmap(image, juce::Image::BitmapData::readOnly);
    auto* out = packed.data();
    // Pixel by pixel through getPixelPointer, so the bitmap's line and pixel strides drop out and
    // the rows lie back to back.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, out += channels)
            std::memcpy(out, bitmap.getPixelPointer(x, y), static_cast<size_t>(channels));
    return packed;
}

void unpack_pixels(const std::vector<std::uint8_t>& packed, juce::Image& image, int channels)
{
    // Write-only access suffices because the buffer covers and overwrites every pixel.
    juce::Image::BitmapData bitmap(image, juce::Image::BitmapData::writeOnly);
    const auto* in = packed.data();
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x, in += channels)
            std::memcpy(bitmap.getPixelPointer(x, y), in, static_cast<size_t>(channels));
}

// The filter's ringing at sharp edges can lift a colour channel above its alpha; such a
// pixel is no valid premultiplied colour and would blend wrongly, so it is clipped to alpha.
void keep_premultiplied(juce::Image& image)
{
    juce::Image::BitmapData bitmap(image, juce::Image::BitmapData::readWrite);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            auto* pixel = reinterpret_cast<juce::PixelARGB*>(bitmap.getPixelPointer(x, y));
            const auto alpha = pixel->getAlpha();
            // A resized pixel of alpha 100 and red 120 is stored with red 100.
            pixel->setARGB(alpha, std::min(pixel->getRed(), alpha), std::min(pixel->getGreen(), alpha),
                           std::min(pixel->getBlue(), alpha));
        }
}

// The next size of one axis in rescale_stepwise.
int next_step(int current, int target)
{
    // Computed in 64 bits so doubling a huge width cannot overflow; 100 toward 450 gives 200, then
    // 400, and 400 stays since 800 is not below 450.
    if (2 * static_cast<juce::int64>(current) < target)
        return current * 2;
    // Integer halving: 100 toward 30 gives 50, and 50 stays since 30 is not below 25.
    if (target < current / 2)
        return current / 2;
    return current;
}
} // namespace image_rescale_cpp

juce::Image rescale_avir(const juce::Image& source, int width, int height)
{
    using namespace image_rescale_cpp;
    if (! source.isValid() || width < 1 || height < 1)
        return {};
    const int channels = channels_of(source.getFormat());
    if (channels == 0)
        return {};

    // Created cleared, in the source's format, so its channel count matches the packed buffer.
    juce::Image result(source.getFormat(), width, height, true);
    const auto packed_source = packed_pixels(source, channels);
    std::vector<std::uint8_t> packed_result(static_cast<size_t>(width) * static_cast<size_t>(height) *
                                            static_cast<size_t>(channels));
    resize_packed_8bit(packed_source.data(), source.getWidth(), source.getHeight(), packed_result.data(), width, height,
                       channels);
    unpack_pixels(packed_result, result, channels);
    if (source.getFormat() == juce::Image::ARGB)
        keep_premultiplied(result);
    return result;
}

juce::Image rescale_stepwise(const juce::Image& source, int width, int height, const RescaleStepObserver& on_step)
{
    if (! source.isValid() || width < 1 || height < 1)
        return {};
    if (source.getWidth() == width && source.getHeight() == height)
        return source;

    const auto rescale = [&on_step](const juce::Image& image, int w, int h) {
        if (on_step)
            on_step(w, h);
        return image.rescaled(w, h, juce::Graphics::highResamplingQuality);
    };

    auto current = source;
    for (;;)
    {
        const int next_width = image_rescale_cpp::next_step(current.getWidth(), width);
        const int next_height = image_rescale_cpp::next_step(current.getHeight(), height);
        // No step lands exactly on the asked size and an axis already there never moves, so the
        // last rescale below always changes at least one axis.
        if (next_width == current.getWidth() && next_height == current.getHeight())
            break;
        current = rescale(current, next_width, next_height);
    }
    return rescale(current, width, height);
}
} // namespace vlmr
