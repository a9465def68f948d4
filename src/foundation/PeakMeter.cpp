/*
 * Tracks a peak envelope that jumps to any louder sample and decays per sample otherwise, flags
 * clipping for a hold time, and maps the level onto a -60 to +12 dB display scale.
 */
#include "foundation/PeakMeter.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace vlmr
{

namespace peak_meter_cpp
{
constexpr float silence_floor = 0.001f; // below it the decaying level drops to 0
constexpr float display_headroom_db = 12.0f;
constexpr float full_scale_sine_offset_db = 3.0103f; // peak reads as the RMS of a full-scale sine
} // namespace peak_meter_cpp

PeakMeter::PeakMeter(float speed_0_to_1) : speed(speed_0_to_1)
{
    // Speed 0 gives decay 0.99992 and speed 1 gives 0.992; speed 2 picks a faster decay of 0.9 and
    // counts as speed 1 for the hold time.
    decay = static_cast<float>((1.0 - speed) * 0.99992 + speed * 0.992);
    if (speed_0_to_1 == 2.0f)
    {
        speed = 1.0f;
        decay = 0.9f;
    }
    hold_samples = hold_samples_for(sample_rate);
}

int PeakMeter::hold_samples_for(double rate) const noexcept
{
    // Speed 0 holds 0.5 s and speed 1 holds 0.1 s, which is 4410 samples at 44100 Hz.
    const float hold_seconds = (1.0f - speed) * 0.4f + 0.1f;
    return static_cast<int>(hold_seconds * rate);
}

void PeakMeter::set_sample_rate(double rate)
{
    sample_rate = rate;
    hold_samples = hold_samples_for(rate);
}

void PeakMeter::process(const float* samples, int n) noexcept
{
    float e = level.load();
    for (int i = 0; i < n; ++i)
    {
        const float a = std::abs(samples[i]);
        if (e < a)
            e = a;
        else if (e > peak_meter_cpp::silence_floor)
            e *= decay;
        else
            e = 0.0f;
        if (a > 1.0f)
        {
            clipped.exchange(true);
            hold_countdown = hold_samples;
        }
    }
    if (clipped.load())
    {
        // Counted per block, so the flag clears in the first block that drives the countdown below
        // zero.
        hold_countdown -= n;
        if (hold_countdown < 0)
            clipped.exchange(false);
    }
    level.exchange(e);
}

float PeakMeter::get_level01() const noexcept
{
    const float a = level.load();
    const float db = a <= 1e-6f ? -range_db : 20.0f * std::log10(a) + peak_meter_cpp::full_scale_sine_offset_db;
    // A level of 1.0 reads 3.01 dB and maps to (60 + 3.01) / 72 ≈ 0.875.
    return juce::jlimit(0.0f, 1.0f, (range_db + db) / (range_db + peak_meter_cpp::display_headroom_db));
}

float PeakMeter::zero_db_position() const noexcept
{
    return range_db / (range_db + peak_meter_cpp::display_headroom_db);
}

} // namespace vlmr
