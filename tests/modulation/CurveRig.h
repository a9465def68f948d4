#pragma once

#include "ModTestRig.h"
#include "foundation/LockWithCounter.h"
#include "foundation/ReleasePool.h"
#include "modulation/CurveTable.h"
#include "modulation/VoskCurve.h"
#include "state/VlmrUndoManager.h"

#include <memory>
#include <utility>
#include <vector>

namespace vlmr::test
{

// The six curves by their parameter ids, held in the model's table, and a synthesiser at
// 48 kHz for the curve sources to play on.
struct CurveRig
{
    static constexpr double rate = 48000.0;

    CurveRig()
    {
        const std::pair<const char*, juce::Identifier> kinds[] {
            { "crv_gain", CurveIds::Gain_Curve },   { "crv_sat", CurveIds::Sat_Curve },
            { "crv_pitch", CurveIds::Pitch_Curve }, { "crv_cutoff", CurveIds::Cutoff_Curve },
            { "crv_reso", CurveIds::Reso_Curve },   { "crv_dirt", CurveIds::Dirt_Curve },
        };
        for (const auto& [key, type] : kinds)
            curves.set(key, std::make_shared<VoskCurve>(type, juce::String(key), lock, &undo));
        synth.synth.sample_rate = rate;
    }

    VoskCurve& curve(const juce::String& key) { return *curves[key]; }

    void set_points(const juce::String& key, const std::vector<VoskCurve::Point>& points)
    {
        auto& target = curve(key);
        while (target.get_tree().getNumChildren() > 0)
            target.remove_point(0);
        for (const auto& p : points)
            target.add_point(p);
    }

    // Published point arrays live here until the audio side lets go of them.
    ReleasePool::Handle pool;
    VlmrUndoManager undo { 3, 30000, 500 };
    std::shared_ptr<LockWithCounter> lock = std::make_shared<LockWithCounter>();
    CurveTable curves;
    SynthRig synth;
};

} // namespace vlmr::test
