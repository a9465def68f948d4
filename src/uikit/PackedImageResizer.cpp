#include "uikit/PackedImageResizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace vlmr
{
namespace packed_image_resizer_cpp
{
constexpr double pi = 3.14159265358979323846;

double peaked_cosine(double r, double alpha)
{
    r = std::abs(r);
    if (r >= 1.0)
        return 0.0;
    return std::cos(0.5 * pi * r) * (1.0 - std::pow(r, alpha));
}

// sin(pi x) / (pi x)
double sinc(double x)
{
    if (std::abs(x) < 1.0e-9)
        return 1.0;
    return std::sin(pi * x) / (pi * x);
}

// The taps of one axis: output pixel i reads source pixels first[i] .. first[i] + taps - 1
// (clamped to the image) with weights[i * taps ...].
struct AxisKernel
{
    int taps = 0;
    std::vector<int> first;
    std::vector<float> weights;
};

AxisKernel make_axis_kernel(int source_length, int dest_length)
{
    const double scale = static_cast<double>(dest_length) / source_length;
    const bool upscaling = scale > 1.0;
    // cutoff as a fraction of the source's Nyquist frequency; lengths in source pixels
    const double cutoff = upscaling ? 1.0 : AvirParameters::lp_flt_cutoff_mult * scale;
    const double half_length =
        upscaling ? 0.25 * AvirParameters::int_flt_len : 0.5 * AvirParameters::lp_flt_base_len / cutoff;
    const double alpha = upscaling ? AvirParameters::int_flt_alpha : AvirParameters::lp_flt_alpha;

    AxisKernel kernel;
    kernel.taps = static_cast<int>(std::floor(2.0 * half_length)) + 2;
    kernel.first.resize(static_cast<size_t>(dest_length));
    kernel.weights.assign(static_cast<size_t>(dest_length) * static_cast<size_t>(kernel.taps), 0.0f);

    std::vector<double> raw(static_cast<size_t>(kernel.taps));
    for (int i = 0; i < dest_length; ++i)
    {
        const double centre = (i + 0.5) / scale - 0.5;
        const int first = static_cast<int>(std::ceil(centre - half_length));
        double sum = 0.0;
        for (int t = 0; t < kernel.taps; ++t)
        {
            const double x = first + t - centre;
            raw[static_cast<size_t>(t)] = cutoff * sinc(cutoff * x) * peaked_cosine(x / half_length, alpha);
            sum += raw[static_cast<size_t>(t)];
        }
        kernel.first[static_cast<size_t>(i)] = first;
        auto* weights = &kernel.weights[static_cast<size_t>(i) * static_cast<size_t>(kernel.taps)];
        for (int t = 0; t < kernel.taps; ++t)
            weights[t] = static_cast<float>(raw[static_cast<size_t>(t)] / sum);
    }
    return kernel;
}

std::uint8_t to_byte(float value)
{
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// Resamples `count` lines of `channels` interleaved float values, each `length` pixels long,
// along the line: element (line, pixel, channel) sits at line * line_step + pixel *
// pixel_step + channel. Writes dest_length pixels a line into `out` with the same layout
// rules (out_line_step, out_pixel_step).
void resample_lines(const float* in, int count, int length, std::ptrdiff_t line_step, std::ptrdiff_t pixel_step,
                    float* out, int dest_length, std::ptrdiff_t out_line_step, std::ptrdiff_t out_pixel_step,
                    int channels)
{
    const auto kernel = make_axis_kernel(length, dest_length);
    std::vector<float> acc(static_cast<size_t>(channels));
    for (int line = 0; line < count; ++line)
    {
        const float* source_line = in + line * line_step;
        float* dest_line = out + line * out_line_step;
        for (int i = 0; i < dest_length; ++i)
        {
            std::fill(acc.begin(), acc.end(), 0.0f);
            const int first = kernel.first[static_cast<size_t>(i)];
            const float* weights = &kernel.weights[static_cast<size_t>(i) * static_cast<size_t>(kernel.taps)];
            for (int t = 0; t < kernel.taps; ++t)
            {
                const float* pixel = source_line + std::clamp(first + t, 0, length - 1) * pixel_step;
                for (int c = 0; c < channels; ++c)
                    acc[static_cast<size_t>(c)] += weights[t] * pixel[c];
            }
            for (int c = 0; c < channels; ++c)
                dest_line[i * out_pixel_step + c] = acc[static_cast<size_t>(c)];
        }
    }
}
} // namespace packed_image_resizer_cpp

void resize_packed_8bit(const std::uint8_t* source, int source_width, int source_height, std::uint8_t* dest,
                        int dest_width, int dest_height, int channels)
{
    using namespace packed_image_resizer_cpp;
    if (source == nullptr || dest == nullptr || channels < 1 || source_width < 1 || source_height < 1 ||
        dest_width < 1 || dest_height < 1)
        return;

    const auto pixels = [](int w, int h) { return static_cast<size_t>(w) * static_cast<size_t>(h); };
    const std::ptrdiff_t ch = channels;

    // Single precision throughout: 24 bits of mantissa hold 8-bit pixels and kernel sums
    // with room to spare.
    std::vector<float> current(source, source + pixels(source_width, source_height) * static_cast<size_t>(channels));
    int width = source_width;

    if (dest_width != source_width)
    {
        std::vector<float> next(pixels(dest_width, source_height) * static_cast<size_t>(channels));
        resample_lines(current.data(), source_height, source_width, width * ch, ch, next.data(), dest_width,
                       dest_width * ch, ch, channels);
        current.swap(next);
        width = dest_width;
    }
    if (dest_height != source_height)
    {
        std::vector<float> next(pixels(width, dest_height) * static_cast<size_t>(channels));
        // columns are the lines here: a column starts one pixel along the row, its pixels
        // are one row apart
        resample_lines(current.data(), width, source_height, ch, width * ch, next.data(), dest_height, ch, width * ch,
                       channels);
        current.swap(next);
    }

    for (size_t i = 0; i < current.size(); ++i)
        dest[i] = to_byte(current[i]);
}
} // namespace vlmr
