#pragma once

#include "engine/KickRenderer.h"

namespace vlmr
{

// The kick's signal chain written out sample by sample, step for step as the
// renderer is defined, with nothing cached or skipped. It is the yardstick for
// the fast render (tests and benchmarks compare the two); the product never calls it.
juce::Array<float> render_kick_reference(const RenderInputs& validated, double rate);

} // namespace vlmr
