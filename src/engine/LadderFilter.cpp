/*
 * Turns the filter's settings into the coefficients that process_sample reads. Cutoff and
 * resonance become targets of linear smoothers that ramp over smoothing_seconds, while drive sets
 * its scales at once. clear_state ends any ramp and zeroes the stages; reset also sets the output
 * mix.
 */
#include "engine/LadderFilter.h"

#include <cmath>

namespace vlmr
{

namespace ladder_filter_cpp
{
constexpr float drive_exponent = -1.2221125f; // pulls the driven level back to unity
}

LadderFilter::LadderFilter()
{
    // A placeholder rate until the owner sets the real one.
    set_sample_rate(1000.0);
    set_resonance(0.0f);
    set_drive(1.2f);
    reset();
}

void LadderFilter::set_sample_rate(double new_rate)
{
    rate = new_rate;
    cutoff_smoother.reset(rate, smoothing_seconds);
    resonance_smoother.reset(rate, smoothing_seconds);
    coefficient_factor = -6.2831855f / static_cast<float>(rate);
    // Stored Hz times the new factor, so a rate change keeps the cutoff in Hz: at 48000 Hz, 200 Hz
    // gives b = exp(-0.0262) ≈ 0.974.
    cutoff_smoother.setTargetValue(std::exp(coefficient_factor * cutoff_hz));
}

void LadderFilter::set_cutoff(float fc_hz) noexcept
{
    cutoff_hz = fc_hz;
    cutoff_smoother.setTargetValue(std::exp(fc_hz * coefficient_factor));
}

void LadderFilter::set_resonance(float r) noexcept
{
    resonance = r;
    // Maps r = 0 to 0.1 and r = 1 to 1.0, so feedback never falls to zero.
    resonance_smoother.setTargetValue(0.9f * r + 0.1f);
}

void LadderFilter::set_drive(float d) noexcept
{
    // An unchanged drive skips the two pow calls.
    if (d == drive)
        return;
    drive = d;
    input_scale = std::pow(d, ladder_filter_cpp::drive_exponent);
    drive_feedback = 0.04f * d + 0.96f;
    feedback_scale = std::pow(drive_feedback, ladder_filter_cpp::drive_exponent);
}

void LadderFilter::set_cutoff_and_resonance_now(float fc_hz, float r) noexcept
{
    set_cutoff(fc_hz);
    set_resonance(r);
    clear_state();
}

void LadderFilter::clear_state() noexcept
{
    cutoff_smoother.setCurrentAndTargetValue(cutoff_smoother.getTargetValue());
    resonance_smoother.setCurrentAndTargetValue(resonance_smoother.getTargetValue());
    stages.fill(0.0f);
}

void LadderFilter::reset() noexcept
{
    // Only the second pole's output is heard, at a gain of 1.2.
    mix = { 0.0f, 0.0f, 1.0f, 0.0f, 0.0f };
    for (auto& weight : mix)
        weight *= 1.2f;
    compensation = 0.5f;
    clear_state();
}

} // namespace vlmr
