#pragma once

#include <juce_core/juce_core.h>

namespace vlmr
{

// The wave display's ruler for a visible span: one tick per step, the step the largest of
// 1, 2, 5, 10 ... 1000 ms that fits eleven times into the span, so a span shows about ten ticks.
// Only the first and the tenth tick carry a label. Plain values; any thread.
struct TimeRuler
{
    explicit TimeRuler(float span_seconds);

    // Tick i (1-based) lies at i x step.
    float tick_seconds(int i) const noexcept { return static_cast<float>(i) * static_cast<float>(step_ms) / 1000.0f; }
    // Empty for a tick without a label.
    juce::String label(int i) const;

    int step_ms = 1;
    int num_ticks = 0;
    juce::String first_label;
    juce::String tenth_label;
};

} // namespace vlmr
