/*
 * Supplies an empty default for each modulation-source event, so a source overrides only the
 * events it needs, and derives a source's global value from its per-voice values by walking the
 * synthesiser's voice list.
 */
#include "modulation/IModSrc.h"

#include "modulation/Synth.h"
#include "modulation/Voice.h"

namespace vlmr
{

IModSrc::IModSrc(juce::String object_id_, Synth& synth_) : object_id(std::move(object_id_)), synth(synth_) {}

IModSrc::~IModSrc() = default;

void IModSrc::set_sample_counter(const std::atomic<std::int64_t>* counter)
{
    sample_counter = counter;
}

void IModSrc::on_created() {}
void IModSrc::note_started(Voice&) {}
void IModSrc::note_released(Voice&) {}
void IModSrc::voice_stopped(Voice&) {}
void IModSrc::pressure_changed(Voice&) {}
void IModSrc::pitchbend_changed(Voice&) {}
void IModSrc::timbre_changed(Voice&) {}
void IModSrc::key_state_changed(Voice&) {}
void IModSrc::voice_block_start(Voice&, int) {}
void IModSrc::voice_block_end(Voice&, int) {}
void IModSrc::block_start(int) {}
void IModSrc::block_end(int) {}
void IModSrc::set_sample_rate(double) {}
void IModSrc::handle_controller(int, int, int) {}
void IModSrc::master_pitchbend_changed(float) {}

float IModSrc::max_over_active_voices(const std::atomic<float>* values, std::size_t count) const noexcept
{
    float result = 0.0f;
    int seen = 0;
    // The active count only ends the walk early: voices that start or stop meanwhile never
    // make it run past the list.
    const int active = synth.active_voice_count.load();
    for (std::size_t j = 0; j < synth.voice_list.size(); ++j)
    {
        // Idle voices are skipped and do not count towards the active total.
        if (synth.voice_list[j]->state.load() == Voice::idle)
            continue;
        // Starting from 0, a slot past count adds 0 and negative values never win: values -0.5 and
        // 0.3 on two playing voices give 0.3.
        const float value = j < count ? values[j].load() : 0.0f;
        result = juce::jmax(result, value);
        if (++seen >= active)
            break;
    }
    return result;
}

} // namespace vlmr
