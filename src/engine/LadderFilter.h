#pragma once

#include "engine/FastTanh.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace vlmr
{

// Four-stage ladder low-pass with input drive and resonance feedback from the
// fourth stage. Message thread only: the kick renderer owns one per render.
class LadderFilter
{
public:
    LadderFilter();

    void set_sample_rate(double new_rate);
    void set_cutoff(float fc_hz) noexcept;
    void set_resonance(float r) noexcept;
    void set_drive(float d) noexcept;
    void set_cutoff_and_resonance_now(float fc_hz, float r) noexcept;
    void clear_state() noexcept;
    void reset() noexcept;

    double get_sample_rate() const noexcept { return rate; }

    float process_sample(float x) noexcept
    {
        const float b = cutoff_smoother.getNextValue();
        const float k = resonance_smoother.getNextValue();
        if (drive != 1.0f)
            x = fast_tanh(drive * x);
        float fb = stages[4];
        if (drive != 1.0f)
            fb = fast_tanh(fb * drive_feedback);

        const float xi = x * input_scale;
        const float u = xi - 4.0f * k * (fb * feedback_scale - xi * compensation);

        // Each one-pole stage mixes its input's old and new value (3/13 and
        // 10/13), which keeps the ladder's phase response closer to analogue.
        const float a = (1.0f - b) * 0.23076923f;
        const float c = (1.0f - b) * 0.7692308f;
        const float s1 = b * stages[1] + a * stages[0] + c * u;
        const float s2 = b * stages[2] + a * stages[1] + c * s1;
        const float s3 = b * stages[3] + a * stages[2] + c * s2;
        const float s4 = b * stages[4] + a * stages[3] + c * s3;
        stages = { u, s1, s2, s3, s4 };

        return mix[0] * u + mix[1] * s1 + mix[2] * s2 + mix[3] * s3 + mix[4] * s4;
    }

private:
    using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    float drive = -666.0f; // no real drive equals it, so the first set_drive always applies
    float drive_feedback = 0.0f;
    float input_scale = 0.0f;
    float feedback_scale = 0.0f;
    float compensation = 0.5f;
    std::array<float, 5> stages {};
    std::array<float, 5> mix {};
    Smoother cutoff_smoother;    // pole coefficient b = exp(-2 pi fc / rate)
    Smoother resonance_smoother; // 0.9 r + 0.1
    float cutoff_hz = 200.0f;
    float coefficient_factor = 0.0f;
    float resonance = 0.0f;
    float smoothing_seconds = 0.002f;
    double rate = -1.0;
};

} // namespace vlmr
