/*
 * Sums a parameter's modulation into offsets. A computer holds two parallel vectors, sources and
 * depths, and add keeps them the same length. ModValueOffset publishes computers through a
 * SharedSlot. On the audio thread, update_global and update_voice take the current computer and
 * store the sum of depth times source value in atomic floats, which voice_offset and global_offset
 * read.
 */
#include "state/ModValueOffset.h"

#include "state/FloatValue.h"
#include "state/ModValueSource.h"

namespace vlmr
{

void ModValueOffsetComputer::add(std::shared_ptr<ModValueSource> source, std::shared_ptr<FloatValue> depth)
{
    // Dropping both halves together keeps the vectors the same length, which the update loops rely
    // on when they index depths by the sources' size.
    if (source == nullptr || depth == nullptr)
        return;
    sources.push_back(std::move(source));
    depths.push_back(std::move(depth));
}

ModValueOffset::ModValueOffset(int num_voices_)
    : num_voices(juce::jmax(0, num_voices_)),
      voice_offsets(std::make_unique<std::atomic<float>[]>(static_cast<std::size_t>(num_voices)))
{
    for (int i = 0; i < num_voices; ++i)
        voice_offsets[static_cast<std::size_t>(i)].store(0.0f);
    // Starting with an empty computer means the updates always find one to dereference.
    computer.store_and_adopt(std::make_shared<const ModValueOffsetComputer>());
}

void ModValueOffset::set_computer(std::shared_ptr<const ModValueOffsetComputer> new_computer)
{
    if (new_computer == nullptr)
        new_computer = std::make_shared<const ModValueOffsetComputer>();
    computer.store(std::move(new_computer));
}

std::shared_ptr<const ModValueOffsetComputer> ModValueOffset::get_latest_computer() const
{
    return computer.get_latest();
}

bool ModValueOffset::is_modulated() const
{
    return ! computer.get_latest()->empty();
}

void ModValueOffset::update_global() noexcept
{
    const auto routings = computer.get_current();
    const auto& sources = routings->get_sources();
    const auto& depths = routings->get_depths();
    float sum = 0.0f;
    // For example, depths 0.5 and -1 with source values 0.4 and 0.2 sum to 0.2 - 0.2 = 0.
    for (std::size_t i = 0; i < sources.size(); ++i)
        sum += depths[i]->get_value() * sources[i]->get_value();
    global.exchange(sum);
}

void ModValueOffset::update_voice(int index) noexcept
{
    if (index < 0 || index >= num_voices)
        return;
    const auto* routings = computer.get_current_raw();
    const auto& sources = routings->get_sources();
    const auto& depths = routings->get_depths();
    float sum = 0.0f;
    for (std::size_t i = 0; i < sources.size(); ++i)
        sum += depths[i]->get_value() * sources[i]->get_voice_value(index);
    // Only this thread writes the offsets; a plain atomic store is all readers need.
    voice_offsets[static_cast<std::size_t>(index)].store(sum, std::memory_order_relaxed);
}

float ModValueOffset::voice_offset(int index) const noexcept
{
    if (index < 0 || index >= num_voices)
        return 0.0f;
    // An index outside the voice count reads as 0.
    return voice_offsets[static_cast<std::size_t>(index)].load();
}

} // namespace vlmr
