#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace vlmr
{
// Two rescalers. Both return a new image, never change the source, and return none (an
// invalid image) for a null source or for a size below 1 x 1. Any thread.

// The high-quality rescaler: a new image of the source's pixel format at width x height,
// resampled by our windowed-sinc resizer with AVIR's parameter set (PackedImageResizer.h;
// the name stays from the AVIR library it replaces). ARGB (4 channels), RGB (3) and
// single-channel (1) images only; any other format yields none. ARGB pixels are
// premultiplied, so the result keeps every colour channel at or below its alpha.
juce::Image rescale_avir(const juce::Image& source, int width, int height);

// Reports each rescale that rescale_stepwise makes, by the size it makes.
using RescaleStepObserver = std::function<void(int width, int height)>;

// The framework's resampling in steps: the width doubles while twice it is still below the
// asked width and halves while the asked width is below half of it (the height likewise, both
// at once), each step a rescale with the framework's high resampling quality, then a last
// rescale to exactly width x height. An image that already has the asked size is returned as
// it is. 100 x 100 to 450 x 30 goes through 200 x 50 and 400 x 50.
juce::Image rescale_stepwise(const juce::Image& source, int width, int height, const RescaleStepObserver& on_step = {});
} // namespace vlmr
