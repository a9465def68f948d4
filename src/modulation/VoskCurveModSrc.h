#pragma once

#include "modulation/CurveEvaluator.h"
#include "modulation/CurveTable.h"
#include "modulation/IModSrc.h"

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace vlmr
{

class VoskCurve;

// A source that plays one of the kick's point curves over the time since the latest note
// start, of any voice; every voice sees the same value. A note start takes a fresh snapshot of
// the curve, so curve edits reach the source at the next note.
// Threads: built on the message thread; note_started and block_start run on the audio thread
// (the snapshot adopts the newest points with a single try and frees nothing) and own the
// evaluator and the clock; `value` is an atomic float written there and readable anywhere.
class VoskCurveModSrc : public IModSrc
{
public:
    static constexpr const char* default_target = "crv_gain";

    // The curve is the table's entry under the tree's CURVE_TARGET; none when the property is
    // missing, names no curve or no table is given.
    VoskCurveModSrc(const juce::ValueTree& tree, const juce::String& object_id, Synth& synth, const CurveTable* curves);
    ~VoskCurveModSrc() override;

    void note_started(Voice& voice) override;
    void block_start(int num_samples) override;

    float get_voice_value(int voice_index) override;
    float get_value() override;
    bool is_bipolar() const override { return false; }

    bool has_curve() const noexcept { return curve != nullptr; }
    // Samples since the latest note start; 64 bits, so the clock runs for ages without
    // wrapping however long the host keeps playing.
    std::int64_t get_time() const noexcept { return time; }

private:
    const std::shared_ptr<VoskCurve> curve;
    CurveEvaluator evaluator;
    std::int64_t time = 0;
    double sample_rate = -1.0;
    std::atomic<float> value { 0.0f };

    JUCE_DECLARE_NON_COPYABLE(VoskCurveModSrc)
};

} // namespace vlmr
