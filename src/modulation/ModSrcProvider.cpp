/*
 * Keeps the modulation sources in a list held by a SharedSlot, and a list is never changed once it
 * is stored. add and remove copy the newest list, change the copy and store that copy instead.
 * Every event broadcast goes through for_each_source, which takes the slot's current list and
 * calls the same method on each source in list order. Each added source gets a pointer to
 * sample_count, which advance_sample_count raises by each sub-block's length.
 */
#include "modulation/ModSrcProvider.h"

#include <algorithm>

namespace vlmr
{

ModSrcProvider::ModSrcProvider()
{
    // Starts from an empty list, so find, remove and the broadcasts have a list to read before any
    // add.
    sources.store_and_adopt(std::make_shared<const SourceList>());
}

ModSrcProvider::~ModSrcProvider()
{
    unlink_all();
}

void ModSrcProvider::add(std::shared_ptr<IModSrc> source)
{
    if (source == nullptr)
        return;
    // The stored list is copied and never edited in place, because the audio thread may be walking
    // it at the same moment.
    auto list = std::make_shared<SourceList>(*sources.get_latest());
    // The counter pointer is handed over before the source is stored, so the audio thread never
    // sees the source without it.
    source->set_sample_counter(&sample_count);
    list->push_back(std::move(source));
    sources.store(std::move(list));
}

void ModSrcProvider::remove(const juce::String& object_id)
{
    const auto latest = sources.get_latest();
    // Only the first match is found. With a source added twice, the later copy stays in the list.
    const auto found = std::find_if(latest->begin(), latest->end(),
                                    [&](const auto& source) { return source->get_object_id() == object_id; });
    // Nothing is stored when no source matches, so no needless copy is made.
    if (found == latest->end())
        return;
    auto list = std::make_shared<SourceList>(*latest);
    // The match's offset in the latest list is the same in its copy, so this erases exactly the
    // found source.
    list->erase(list->begin() + (found - latest->begin()));
    sources.store(std::move(list));
}

std::shared_ptr<IModSrc> ModSrcProvider::find(const juce::String& object_id) const
{
    // Linear scan of the newest list. The first source with a matching object_id wins, and an
    // empty pointer is returned when none matches.
    const auto list = sources.get_latest();
    for (const auto& source : *list)
        if (source->get_object_id() == object_id)
            return source;
    return {};
}

std::shared_ptr<const ModSrcProvider::SourceList> ModSrcProvider::get_sources() const
{
    return sources.get_latest();
}

template <typename Call>
void ModSrcProvider::for_each_source(Call&& call) noexcept
{
    // The pool holds every published list, so dropping this reference never frees here.
    const auto list = sources.get_current();
    for (const auto& source : *list)
        call(*source);
}

void ModSrcProvider::block_start(int n) noexcept
{
    for_each_source([n](IModSrc& source) { source.block_start(n); });
}

void ModSrcProvider::block_end(int n) noexcept
{
    for_each_source([n](IModSrc& source) { source.block_end(n); });
}

void ModSrcProvider::voice_block_start(Voice& voice, int n) noexcept
{
    for_each_source([&voice, n](IModSrc& source) { source.voice_block_start(voice, n); });
}

void ModSrcProvider::voice_block_end(Voice& voice, int n) noexcept
{
    for_each_source([&voice, n](IModSrc& source) { source.voice_block_end(voice, n); });
}

void ModSrcProvider::note_started(Voice& voice) noexcept
{
    for_each_source([&voice](IModSrc& source) { source.note_started(voice); });
}

void ModSrcProvider::note_released(Voice& voice) noexcept
{
    for_each_source([&voice](IModSrc& source) { source.note_released(voice); });
}

void ModSrcProvider::voice_stopped(Voice& voice) noexcept
{
    for_each_source([&voice](IModSrc& source) { source.voice_stopped(voice); });
}

void ModSrcProvider::pressure_changed(Voice& voice) noexcept
{
    for_each_source([&voice](IModSrc& source) { source.pressure_changed(voice); });
}

void ModSrcProvider::pitchbend_changed(Voice& voice) noexcept
{
    for_each_source([&voice](IModSrc& source) { source.pitchbend_changed(voice); });
}

void ModSrcProvider::timbre_changed(Voice& voice) noexcept
{
    for_each_source([&voice](IModSrc& source) { source.timbre_changed(voice); });
}

void ModSrcProvider::key_state_changed(Voice& voice) noexcept
{
    for_each_source([&voice](IModSrc& source) { source.key_state_changed(voice); });
}

void ModSrcProvider::set_sample_rate(double rate) noexcept
{
    for_each_source([rate](IModSrc& source) { source.set_sample_rate(rate); });
}

void ModSrcProvider::handle_controller(int channel, int controller, int value) noexcept
{
    for_each_source([=](IModSrc& source) { source.handle_controller(channel, controller, value); });
}

void ModSrcProvider::master_pitchbend_changed(float value) noexcept
{
    for_each_source([value](IModSrc& source) { source.master_pitchbend_changed(value); });
}

void ModSrcProvider::advance_sample_count(int n) noexcept
{
    // Atomic, because sources read the count through the pointer given to them in add. For
    // example, after sub-blocks of 64 and 32 samples the count has grown by 96.
    sample_count.fetch_add(n);
}

} // namespace vlmr
