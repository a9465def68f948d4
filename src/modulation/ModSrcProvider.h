#pragma once

#include "foundation/Receiver.h"
#include "foundation/ReleasePool.h"
#include "foundation/SharedSlot.h"
#include "modulation/IModSrc.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace vlmr
{

class Voice;

// The live list of modulation sources and the broadcaster of the synthesiser's events to them.
// Threads: add, remove and find run on the message thread and publish copy-on-write lists
// through `sources`; every broadcast runs on the audio thread, adopts the newest list with a
// single try and never waits or frees. `sample_count` is advanced atomically by the audio
// thread and read by the sources.
class ModSrcProvider : public Receiver
{
public:
    using SourceList = std::vector<std::shared_ptr<IModSrc>>;

    ModSrcProvider();
    ~ModSrcProvider() override;

    // Appends the source (twice if added twice); an empty pointer is ignored.
    void add(std::shared_ptr<IModSrc> source);
    // Drops the first source with this object_id; nothing is published when none has it.
    void remove(const juce::String& object_id);
    std::shared_ptr<IModSrc> find(const juce::String& object_id) const;
    // The newest published list.
    std::shared_ptr<const SourceList> get_sources() const;

    void block_start(int num_samples) noexcept;
    void block_end(int num_samples) noexcept;
    void voice_block_start(Voice& voice, int num_samples) noexcept;
    void voice_block_end(Voice& voice, int num_samples) noexcept;
    void note_started(Voice& voice) noexcept;
    void note_released(Voice& voice) noexcept;
    void voice_stopped(Voice& voice) noexcept;
    void pressure_changed(Voice& voice) noexcept;
    void pitchbend_changed(Voice& voice) noexcept;
    void timbre_changed(Voice& voice) noexcept;
    void key_state_changed(Voice& voice) noexcept;
    void set_sample_rate(double rate) noexcept;
    void handle_controller(int midi_channel, int controller_number, int value) noexcept;
    void master_pitchbend_changed(float value) noexcept;

    // The synthesiser calls this after block_end with the sub-block's length.
    void advance_sample_count(int num_samples) noexcept;
    std::int64_t get_sample_count() const noexcept { return sample_count.load(); }

private:
    template <typename Call>
    void for_each_source(Call&& call) noexcept;

    // Held so that retired lists always have a pool to die in, whoever else holds one.
    ReleasePool::Handle release_pool;
    SharedSlot<const SourceList> sources;
    std::atomic<std::int64_t> sample_count { 0 };

    JUCE_DECLARE_NON_COPYABLE(ModSrcProvider)
};

} // namespace vlmr
