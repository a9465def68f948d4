/*
 * Keeps a source image and a rescaled copy, with the rescaler chosen by the constructor:
 * rescale_avir for embedded resources and rescale_stepwise for images made by code.
 */
#include "uikit/ScaledImage.h"

#include "uikit/BinaryImage.h"
#include "uikit/ImageRescale.h"

namespace vlmr
{
namespace scaled_image_cpp
{
juce::Image load_resource_image(const juce::String& name)
{
    BinaryImage image;
    image.load(name);
    return image.get_image();
}
} // namespace scaled_image_cpp

ScaledImage::ScaledImage(const juce::String& resource_name)
    : source(scaled_image_cpp::load_resource_image(resource_name)),
      scaled(source),
      high_quality(true)
{}

ScaledImage::ScaledImage(juce::Image source_image)
    : source(std::move(source_image)),
      scaled(source),
      high_quality(false)
{}

void ScaledImage::set_size(int width, int height)
{
    if (! source.isValid())
        return;
    // A scale that gave no image leaves scaled invalid, so the same size is tried again on each
    // call.
    if (scaled.isValid() && scaled.getWidth() == width && scaled.getHeight() == height)
        return;
    scaled = high_quality ? rescale_avir(source, width, height) : rescale_stepwise(source, width, height);
}
} // namespace vlmr
