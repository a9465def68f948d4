#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vlmr
{
// A source image and a copy of it at the size last asked for; it rescales only
// when the asked size changes, so repeated paints at one size cost nothing. Both images are
// the framework's shared images and may be none. Message thread only.
class ScaledImage
{
public:
    // The source is the named embedded image (BinaryImage::load, which logs an unknown name;
    // the source is then none and nothing ever scales); rescaled with rescale_avir.
    explicit ScaledImage(const juce::String& resource_name);
    // The source is an image made by code; rescaled with rescale_stepwise.
    explicit ScaledImage(juce::Image source_image);

    // Brings the scaled image to width x height: nothing without a source or when it already
    // has that size. A size below 1 x 1 leaves no scaled image (the rescalers return none).
    void set_size(int width, int height);

    const juce::Image& get_source() const noexcept { return source; }
    // The source itself until the first set_size to another size.
    const juce::Image& get_scaled() const noexcept { return scaled; }
    bool is_high_quality() const noexcept { return high_quality; }

private:
    juce::Image source;
    juce::Image scaled;
    bool high_quality;
};
} // namespace vlmr
