#include "modulation/AnalogADSR.h"

#include <cmath>

namespace vlmr
{

AnalogADSR::AnalogADSR() noexcept
{
    update_stages();
}

void AnalogADSR::note_on() noexcept
{
    output = 0.0;
    state.store(attack);
}

void AnalogADSR::note_off() noexcept
{
    if (state.load() != idle)
        state.store(release);
}

void AnalogADSR::reset() noexcept
{
    state.store(idle);
    output = 0.0;
}

void AnalogADSR::set_params(const Params& new_params) noexcept
{
    params = new_params;
    update_stages();
}

void AnalogADSR::set_sample_rate(double rate) noexcept
{
    sample_rate = rate;
    update_stages();
}

// An analog-style stage: each sample moves the output a fixed fraction of the way towards a
// target that lies `ratio` beyond the stage's goal, so that the goal is reached after the
// stage's time. The overshoot ratio decides how curved the stage is.
AnalogADSR::Stage AnalogADSR::make_stage(double seconds, double ratio, double target) const noexcept
{
    const double samples = seconds * sample_rate;
    if (sample_rate <= 0.0 || samples < 1.0 || ratio <= 0.0)
        return { 0.0, target };
    const double coef = std::exp(-std::log((1.0 + ratio) / ratio) / samples);
    return { coef, target * (1.0 - coef) };
}

void AnalogADSR::update_stages() noexcept
{
    attack_stage = make_stage(params.attack_s, params.ratio_a, 1.0 + params.ratio_a);
    decay_stage = make_stage(params.decay_s, params.ratio_dr, params.sustain - params.ratio_dr);
    release_stage = make_stage(params.release_s, params.ratio_dr, -params.ratio_dr);
}

double AnalogADSR::advance() noexcept
{
    switch (state.load())
    {
        case attack:
            output = attack_stage.base + output * attack_stage.coef;
            if (output >= 1.0)
            {
                output = 1.0;
                state.store(decay);
            }
            break;
        case decay:
            output = decay_stage.base + output * decay_stage.coef;
            if (output <= params.sustain)
            {
                output = params.sustain;
                state.store(sustain);
            }
            break;
        case sustain:
            output = params.sustain;
            break;
        case release:
            output = release_stage.base + output * release_stage.coef;
            if (output <= 0.0)
            {
                output = 0.0;
                state.store(idle);
            }
            break;
        default:
            break;
    }
    return output;
}

} // namespace vlmr
