#include "engine/PitchEstimator.h"

#include "identifiers/NoteNames.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vlmr
{

namespace pitch_estimator_cpp
{
constexpr double trigger_threshold = 0.001;
constexpr double min_valid_hz = 20.0;
constexpr double max_valid_hz = 5000.0;
constexpr double max_note = 128.0;

struct HalfPeriod
{
    double seconds;
    double weight; // the peak envelope when the crossing was seen
};

// Drops the stray crossings that onsets and decays leave at both ends of the list.
void trim_outliers(std::vector<HalfPeriod>& pairs)
{
    auto drop_first = [&pairs] {
        if (! pairs.empty())
            pairs.erase(pairs.begin());
    };
    auto drop_last = [&pairs] {
        if (! pairs.empty())
            pairs.pop_back();
    };
    drop_first();
    drop_first();
    drop_last();
    if (pairs.size() > 3)
    {
        drop_last();
        drop_first();
    }
    if (pairs.size() > 5)
    {
        const auto k = static_cast<std::ptrdiff_t>(pairs.size() / 10);
        pairs.erase(pairs.end() - k, pairs.end());
        pairs.erase(pairs.begin(), pairs.begin() + k);
    }
}
} // namespace pitch_estimator_cpp

PitchEstimate estimate_pitch(const juce::Array<float>& samples, double rate, double start_seconds,
                             double length_seconds)
{
    using namespace pitch_estimator_cpp;
    PitchEstimate result;
    if (! (rate > 0.0) || ! std::isfinite(rate))
        return result;

    // The envelope falls by 1e-13 over about a tenth of a second.
    const auto decay = static_cast<float>(std::exp(std::log(1e-13) / (1 + static_cast<int>(rate / 10))));
    const double end_seconds = start_seconds + length_seconds;

    std::vector<HalfPeriod> pairs;
    double h = trigger_threshold;
    double last_trigger = 0.0;
    float env = 0.0f;
    for (int i = 0; i < samples.size(); ++i)
    {
        const float x = samples.getUnchecked(i);
        env = std::max(std::abs(x), env * decay);
        const bool triggers = pairs.empty() ? (x > h || x < -h) : ((x > h && h > 0.0) || (x < h && h < 0.0));
        if (! triggers)
            continue;
        const double t = i / rate;
        const double d = t - last_trigger;
        if (d > 0.0 && start_seconds < t && t <= end_seconds)
        {
            pairs.push_back({ d, env });
            const double sign = x > 0.0f ? 1.0 : (x < 0.0f ? -1.0 : 0.0);
            h = std::abs(h) * -sign; // the next crossing must pass the threshold on the other side
        }
        last_trigger = t;
    }

    // Stable, so pairs of equal length keep their order and the trimming below
    // drops the same ones on every platform.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const HalfPeriod& a, const HalfPeriod& b) { return a.seconds < b.seconds; });
    trim_outliers(pairs);

    double weights = 0.0;
    double weighted_periods = 0.0;
    for (const auto& p : pairs)
    {
        weights += p.weight;
        weighted_periods += p.seconds * p.weight;
    }
    if (pairs.empty() || ! (weights > 0.0))
        return result;

    const double hz = 0.5 / (weighted_periods / weights);
    if (hz > min_valid_hz && hz < max_valid_hz)
    {
        result.hz = hz;
        result.note = std::min(12.0 * std::log2(hz / result.reference_hz) + 69.0, max_note);
        result.valid = true;
    }
    return result;
}

juce::String PitchEstimate::note_name() const
{
    if (! valid)
        return "?";
    // A note below C-1 counts down from B, never before the table.
    const auto step = static_cast<int>(std::lround(note) % 12);
    return NoteNames[(step + 12) % 12];
}

juce::String PitchEstimate::hz_text() const
{
    if (! valid)
        return "???";
    return juce::String(static_cast<int>(hz));
}

} // namespace vlmr
