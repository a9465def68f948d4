/*
 * Plays a curve as a modulation value. note_started resets the sample clock and takes an evaluator
 * snapshot; block_start advances the clock by each block and stores the curve's value there; both
 * getters return that single stored value.
 */
#include "modulation/VoskCurveModSrc.h"

#include "identifiers/StateIds.h"
#include "modulation/Synth.h"
#include "modulation/VoskCurve.h"

namespace vlmr
{

namespace vosk_curve_mod_src_cpp
{
std::shared_ptr<VoskCurve> find_curve(const CurveTable* curves, const juce::ValueTree& tree)
{
    // No table, or no CURVE_TARGET property, means no curve.
    if (curves == nullptr || ! tree.hasProperty(StateIds::CURVE_TARGET))
        return {};
    const auto target = tree[StateIds::CURVE_TARGET].toString();
    // Membership is checked first, so a name the table lacks yields null.
    return curves->contains(target) ? (*curves)[target] : nullptr;
}
} // namespace vosk_curve_mod_src_cpp

VoskCurveModSrc::VoskCurveModSrc(const juce::ValueTree& tree, const juce::String& object_id_, Synth& synth_,
                                 const CurveTable* curves)
    : IModSrc(object_id_, synth_),
      curve(vosk_curve_mod_src_cpp::find_curve(curves, tree))
{}

VoskCurveModSrc::~VoskCurveModSrc() = default;

void VoskCurveModSrc::note_started(Voice&)
{
    if (curve == nullptr)
    {
        // Without a curve, the value drops to 0 and the clock is left alone.
        value.exchange(0.0f);
        return;
    }
    time = 0;
    evaluator = curve->make_audio_evaluator(0.0f);
    // The rate is taken at note start, so a later rate change reaches the clock only at the next
    // note.
    sample_rate = synth.sample_rate;
}

void VoskCurveModSrc::block_start(int num_samples)
{
    // Without a rate the clock has no meaning in seconds; the value waits for a note start
    // that brings one.
    if (curve == nullptr || ! evaluator.has_segments() || sample_rate <= 0.0)
        return;
    // The clock moves before evaluating: at 48000 Hz with 512-sample blocks, the first block
    // stores the value at 512 / 48000 ≈ 0.0107 s.
    time += num_samples;
    const double seconds = static_cast<double>(time) / sample_rate;
    value.exchange(evaluator.value_at(static_cast<float>(seconds)));
}

float VoskCurveModSrc::get_voice_value(int)
{
    // The voice index is ignored; all voices share the one value.
    return value.load();
}

float VoskCurveModSrc::get_value()
{
    return value.load();
}

} // namespace vlmr
