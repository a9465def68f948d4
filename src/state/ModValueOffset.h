#pragma once

#include "foundation/SharedSlot.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace vlmr
{

class FloatValue;
class ModValueSource;

// The routings into one parameter: position by position a source and the depth it is scaled
// by (a depth's real value, -1..1). Built on the message thread and never changed once
// published, so the audio thread reads it without a lock.
class ModValueOffsetComputer
{
public:
    // A routing without its source or its depth is left out: the audio thread never checks.
    void add(std::shared_ptr<ModValueSource> source, std::shared_ptr<FloatValue> depth);

    std::size_t size() const noexcept { return sources.size(); }
    bool empty() const noexcept { return sources.empty(); }
    const std::vector<std::shared_ptr<ModValueSource>>& get_sources() const noexcept { return sources; }
    const std::vector<std::shared_ptr<FloatValue>>& get_depths() const noexcept { return depths; }

private:
    std::vector<std::shared_ptr<ModValueSource>> sources;
    std::vector<std::shared_ptr<FloatValue>> depths;
};

// The modulation state of one parameter: its routings and the offsets they sum to, one
// global and one per voice, which the parameter adds to its normalised value.
// Threads: set_computer and is_modulated run on the message thread; the updates run on the
// audio thread, adopting the newest computer with a single try; the offsets are atomic floats
// that the audio thread writes and any thread reads.
class ModValueOffset
{
public:
    explicit ModValueOffset(int num_voices);

    // Publishes a new set of routings; the audio thread takes it at its next update.
    void set_computer(std::shared_ptr<const ModValueOffsetComputer> computer);
    std::shared_ptr<const ModValueOffsetComputer> get_latest_computer() const;
    // Whether the newest set holds a routing, adopted or not.
    bool is_modulated() const;

    void update_global() noexcept;
    // A voice whose index lies outside the voice count is ignored.
    void update_voice(int voice_index) noexcept;

    float global_offset() const noexcept { return global.load(); }
    // 0 for a voice whose index lies outside the voice count.
    float voice_offset(int voice_index) const noexcept;
    int get_num_voices() const noexcept { return num_voices; }

private:
    SharedSlot<const ModValueOffsetComputer> computer;
    std::atomic<float> global { 0.0f };
    const int num_voices;
    const std::unique_ptr<std::atomic<float>[]> voice_offsets;

    JUCE_DECLARE_NON_COPYABLE(ModValueOffset)
};

} // namespace vlmr
