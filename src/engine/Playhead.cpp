/*
 * Reads the host's play head once per block into a record built on default_info(), so fields the
 * host leaves unset keep those defaults. When following the host's tempo, update() also publishes
 * tempo, play state and positions to the atomics. It always derives the one-block transport-start
 * edge from the host's play flag. With no play head or no position, it only clears `valid`.
 */
#include "engine/Playhead.h"

namespace vlmr
{

Playhead::Playhead(juce::AudioProcessor& owner_) : owner(owner_) {}

juce::AudioPlayHead::CurrentPositionInfo Playhead::default_info() noexcept
{
    juce::AudioPlayHead::CurrentPositionInfo defaults;
    defaults.resetToDefault();
    defaults.bpm = 120.0;
    defaults.timeSigNumerator = 4;
    defaults.timeSigDenominator = 4;
    defaults.frameRate = juce::AudioPlayHead::FrameRate().withBaseRate(24).withPullDown();
    return defaults;
}

void Playhead::update() noexcept
{
    auto* host = owner.getPlayHead();
    const auto position = host != nullptr ? host->getPosition() : juce::Optional<juce::AudioPlayHead::PositionInfo>();
    if (! position.hasValue())
    {
        // Leaves `info` and every published atomic as the last block with a position set them.
        valid.store(false);
        return;
    }

    info = to_position_info(*position);
    valid.store(true);
    // When this is off, the value the editor set through set_bpm stays in `bpm`, and the published
    // position fields freeze.
    if (follow_host_tempo.load())
    {
        bpm.store(info.bpm);
        is_playing.store(info.isPlaying);
        ppq_position.store(info.ppqPosition);
        time_in_samples.store(static_cast<double>(info.timeInSamples));
        ppq_last_bar_start.store(info.ppqPositionOfLastBarStart);
    }
    // Runs whether or not the tempo is followed.
    update_transport_edge(position->getIsPlaying());
}

// Fields the host leaves unset keep their defaults.
juce::AudioPlayHead::CurrentPositionInfo
Playhead::to_position_info(const juce::AudioPlayHead::PositionInfo& position) noexcept
{
    auto result = default_info();
    if (const auto signature = position.getTimeSignature())
    {
        result.timeSigNumerator = signature->numerator;
        result.timeSigDenominator = signature->denominator;
    }
    if (const auto loop = position.getLoopPoints())
    {
        result.ppqLoopStart = loop->ppqStart;
        result.ppqLoopEnd = loop->ppqEnd;
    }
    if (const auto frame_rate = position.getFrameRate())
        result.frameRate = *frame_rate;
    result.timeInSeconds = position.getTimeInSeconds().orFallback(result.timeInSeconds);
    result.ppqPositionOfLastBarStart =
        position.getPpqPositionOfLastBarStart().orFallback(result.ppqPositionOfLastBarStart);
    result.ppqPosition = position.getPpqPosition().orFallback(result.ppqPosition);
    result.editOriginTime = position.getEditOriginTime().orFallback(result.editOriginTime);
    result.bpm = position.getBpm().orFallback(result.bpm);
    result.timeInSamples = position.getTimeInSamples().orFallback(result.timeInSamples);
    result.isPlaying = position.getIsPlaying();
    result.isRecording = position.getIsRecording();
    result.isLooping = position.getIsLooping();
    return result;
}

// The edge lasts exactly one block: the block after it only clears the flag.
void Playhead::update_transport_edge(bool playing) noexcept
{
    if (transport_started.load())
    {
        transport_started.store(false);
        return;
    }
    // Example: going from stopped to playing sets the flag in that block and sets was_playing to
    // true. The next block only clears the flag. The block after that computes false, since
    // was_playing is already true.
    transport_started.store(! was_playing.load() && playing);
    was_playing.store(playing);
}

} // namespace vlmr
