#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace vlmr
{

// The host's transport and tempo as seen at the start of the last block.
// Threads: update() runs on the audio thread, which alone touches `info`; every other field is
// a separate atomic written by update() and by the editor (bpm, follow_host_tempo) and read by
// auto-play on the audio thread and by the editor. Readers may see fields of two blocks.
class Playhead
{
public:
    explicit Playhead(juce::AudioProcessor& owner);

    // Copies the host's position into the record; keeps the last published values when the
    // host offers no play head or no position.
    void update() noexcept;

    void set_bpm(double value) noexcept { bpm.store(value); }
    void set_follow_host_tempo(bool follow) noexcept { follow_host_tempo.store(follow); }

    // The defaults the host's answer is read into: 120 bpm, 4/4, 24 fps with pull-down.
    static juce::AudioPlayHead::CurrentPositionInfo default_info() noexcept;

    juce::AudioProcessor& owner;
    juce::AudioPlayHead::CurrentPositionInfo info = default_info();

    std::atomic<bool> valid { false };
    std::atomic<bool> follow_host_tempo { true };
    std::atomic<bool> is_playing { false };
    std::atomic<double> bpm { 120.0 };
    std::atomic<double> ppq_position { 0.0 };
    std::atomic<double> time_in_samples { 0.0 };
    std::atomic<double> ppq_last_bar_start { 0.0 };
    // True for the one block in which the host's transport started.
    std::atomic<bool> transport_started { false };
    std::atomic<bool> was_playing { false };

private:
    static juce::AudioPlayHead::CurrentPositionInfo
    to_position_info(const juce::AudioPlayHead::PositionInfo& position) noexcept;
    void update_transport_edge(bool playing) noexcept;

    JUCE_DECLARE_NON_COPYABLE(Playhead)
};

} // namespace vlmr
