#pragma once

#include <atomic>

namespace vlmr
{

// Follows the output's peak level for the editor's level display.
// Threads: process() runs on the audio thread and is the only writer of `level`
// and `clipped` (atomics); the editor reads them and range_db from its timer.
// The other fields are written by the constructor and set_sample_rate only.
class PeakMeter
{
public:
    explicit PeakMeter(float speed_0_to_1);

    void set_sample_rate(double rate);
    void process(const float* samples, int n) noexcept;

    // Position of the level on the display scale, -range_db (0) to +12 dB (1).
    float get_level01() const noexcept;
    float zero_db_position() const noexcept;

    std::atomic<float> level { 0.0f };
    std::atomic<bool> clipped { false };
    const float range_db = 60.0f; // displayed range below 0 dB

private:
    float decay = 0.0f;
    float speed = 0.0f;
    int hold_countdown = -1;
    int hold_samples = 0;
    double sample_rate = 44100.0;

    int hold_samples_for(double rate) const noexcept;
};

} // namespace vlmr
