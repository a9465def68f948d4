#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace vlmr
{

class VoskCurve;

// The model's curves by curve parameter id (crv_gain, crv_sat, crv_pitch, crv_cutoff, crv_reso,
// crv_dirt). The curve sanitizers walk it in the framework's hash order (101 slots), and the
// order of the sources and routings they append in a fresh state follows from it:
// crv_sat, crv_reso, crv_gain, crv_pitch, crv_dirt, crv_cutoff.
// Threads: filled once while the model is built, then only read, on the message thread.
using CurveTable = juce::HashMap<juce::String, std::shared_ptr<VoskCurve>>;

} // namespace vlmr
