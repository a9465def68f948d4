#pragma once

#include <cstdint>

namespace vlmr
{
// The resizer behind rescale_avir (ImageRescale.h). The editor's images were tuned with AVIR,
// an outside image-resizing library, and its parameter set; that library is not used here. This
// is our own resizer of images held as packed 8-bit channels (rows without padding, `channels`
// bytes a pixel, every channel filtered on its own): a separable windowed-sinc filter that
// resamples each axis with a sinc kernel under AVIR's Peaked Cosine window,
//     w(r) = cos(pi / 2 * r) * (1 - |r| ^ alpha)  for |r| < 1, else 0,
// r being a tap's distance from the output pixel's centre over the kernel's half-length.
// Pixel centres map as (i + 0.5) * source / dest - 0.5; taps beyond the image repeat its edge
// pixel; each output pixel's weights are normalised to sum 1, so flat areas stay exactly flat;
// results are rounded and clamped to 0..255. An axis whose length does not change is copied.
//
// AVIR's parameter set, each under its AVIR name in snake case (lp_flt_alpha is LPFltAlpha):
struct AvirParameters
{
    // Upscaling an axis: the kernel interpolates at the source's Nyquist frequency under a
    // window of the interpolation filter's alpha, and is as long as the interpolation filter:
    // AVIR counts int_flt_len taps at its doubled rate, which span int_flt_len / 2 source
    // pixels.
    static constexpr double int_flt_alpha = 2.27825;
    static constexpr double int_flt_len = 18.0;
    // Downscaling an axis, the anti-aliasing low-pass: cutoff = lp_flt_cutoff_mult * scale
    // of the source's Nyquist frequency, so the kernel widens as the image shrinks; length
    // lp_flt_base_len / cutoff source pixels (AVIR's base length, adjusted by the cutoff);
    // window alpha lp_flt_alpha.
    static constexpr double lp_flt_alpha = 3.40127;
    static constexpr double lp_flt_base_len = 7.78;
    static constexpr double lp_flt_cutoff_mult = 0.78797;

    // Kept for the record, with no counterpart here. int_flt_cutoff is the cutoff of AVIR's
    // fractional-delay filters at its doubled rate; this kernel is evaluated exactly at every
    // position, at the source's own rate. The correction filter (corr_flt_*) undoes the
    // pass-band loss of AVIR's 2x stage and of its interpolation between fractional filters,
    // neither of which happens here. The half-band filters (hb_flt_*) make AVIR's 2x
    // decimation steps for large reductions; this kernel widens in one step instead.
    static constexpr double int_flt_cutoff = 0.75493;
    static constexpr double corr_flt_alpha = 1.0;
    static constexpr double corr_flt_len = 6.3077;
    static constexpr double hb_flt_alpha = 1.75395;
    static constexpr double hb_flt_cutoff = 0.40356;
    static constexpr double hb_flt_len = 22.0;
};

// Resizes `source` (source_width x source_height pixels of `channels` bytes) into `dest`
// (dest_width x dest_height pixels, same channels), which must not overlap it. Does nothing
// unless every size and the channel count are at least 1. Any thread; allocates.
void resize_packed_8bit(const std::uint8_t* source, int source_width, int source_height, std::uint8_t* dest,
                        int dest_width, int dest_height, int channels);
} // namespace vlmr
