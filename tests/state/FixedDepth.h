/*
 * Test doubles for modulation sums. FixedDepth is a FloatValue that holds a routing depth in -1..1
 * and maps it linearly to 0..1. FakeValueSource is a ModValueSource whose global and per-voice
 * values a test writes through atomics, and whose counters record how often each was read.
 */
#pragma once

#include "state/FloatValue.h"
#include "state/ModValueSource.h"

#include <array>
#include <atomic>

namespace vlmr::test
{

// A fixed routing depth (its real value), for sums that need no tree.
class FixedDepth : public FloatValue
{
public:
    explicit FixedDepth(float depth_) : depth(depth_) {}

    // Maps -1..1 onto 0..1, so a depth of 0.5 gives (0.5 + 1) / 2 = 0.75; set_value01 is the
    // inverse, so 0.25 gives -0.5.
    float get_value01() const override { return (depth + 1.0f) / 2.0f; }
    float get_value() const override { return depth; }
    float get_default_value01() const override { return 0.5f; }
    void set_value01(float x) override { depth = x * 2.0f - 1.0f; }
    void begin_gesture() override {}
    void end_gesture() override {}
    void set_value01_undoable(float x) override { set_value01(x); }
    const juce::NormalisableRange<float>& get_range() const override { return range; }

private:
    float depth;
    juce::NormalisableRange<float> range { -1.0f, 1.0f };
};

// A modulation source with settable values that counts its reads.
class FakeValueSource : public ModValueSource
{
public:
    static constexpr int num_voices = 15;

    float get_value() override
    {
        ++value_reads;
        return value.load();
    }

    float get_voice_value(int voice_index) override
    {
        ++voice_value_reads;
        // voice_index is used directly as an array index, so callers keep it within 0..num_voices
        // - 1.
        return voice_values[static_cast<size_t>(voice_index)].load();
    }

    std::atomic<float> value { 0.0f };
    std::array<std::atomic<float>, num_voices> voice_values {};
    std::atomic<int> value_reads { 0 }, voice_value_reads { 0 };
};

} // namespace vlmr::test
