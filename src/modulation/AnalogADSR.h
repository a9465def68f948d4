#pragma once

#include <atomic>

namespace vlmr
{

// The envelope every voice carries. The main ADSR source moves its state at note start, note
// release and voice stop; the voice reads the state after each block and ends itself once the
// envelope is idle. Nothing in the product steps the envelope through time, so its output stays
// 0; advance is the stepping that a caller would run per sample.
// Threads: every operation runs on the audio thread, except that the synthesiser writes
// the sample rate and the voice writes `voice_index` on the message thread while no block runs;
// `state` is an atomic int so that other threads may read it.
class AnalogADSR
{
public:
    enum State
    {
        idle = 0,
        attack = 1,
        decay = 2,
        sustain = 3,
        release = 4
    };

    // Times in seconds, sustain level and amount in 0..1; the ratios shape the curves (small:
    // nearly exponential, large: nearly linear).
    struct Params
    {
        double attack_s = 0.0;
        double decay_s = 0.0;
        double sustain = 0.0;
        double release_s = 0.0;
        double ratio_a = 0.3;
        double ratio_dr = 0.0001;
        double amount = 1.0;
    };

    AnalogADSR() noexcept;

    void note_on() noexcept;
    // A release of an idle envelope leaves it idle.
    void note_off() noexcept;
    void reset() noexcept;

    // Takes a block's settings; they shape the following advances.
    void set_params(const Params& new_params) noexcept;
    const Params& get_params() const noexcept { return params; }
    void set_sample_rate(double rate) noexcept;
    double get_sample_rate() const noexcept { return sample_rate; }

    // One sample of the envelope; returns the new output.
    double advance() noexcept;

    int get_state() const noexcept { return state.load(); }
    double get_output() const noexcept { return output; }

    std::atomic<int> state { idle };
    double output = 0.0;
    int voice_index = -1;

private:
    struct Stage
    {
        double coef = 0.0;
        double base = 0.0;
    };

    Stage make_stage(double seconds, double ratio, double target) const noexcept;
    void update_stages() noexcept;

    Params params;
    // -1 until the synthesiser knows its rate; without a rate every stage is instant.
    double sample_rate = -1.0;
    Stage attack_stage, decay_stage, release_stage;
};

} // namespace vlmr
