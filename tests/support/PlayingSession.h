#pragma once

#include "engine/InstanceRig.h"

#include "engine/EditorFactory.h"
#include "engine/VoskSynth.h"
#include "engine/WaveState.h"
#include "foundation/LockWithCounter.h"
#include "identifiers/StateIds.h"
#include "modulation/ModSrcRegistry.h"
#include "modulation/ModStripState.h"
#include "modulation/VoskCurve.h"
#include "state/TheState.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vlmr::test
{

// A score of host blocks built before playing, so that the audio thread only copies events: bursts
// of more notes than there are voices, notes held across blocks on every MPE channel, note-offs
// (some as note-ons of velocity 0), retriggers of a held note, master and per-channel pitch wheels,
// pressure, timbre, mod wheel, sustain and sostenuto pedals, poly aftertouch, all-notes-off and
// program changes.
struct Score
{
    std::vector<juce::MidiBuffer> blocks;
    std::vector<int> note_ons;

    Score(int num_blocks, int block_size, juce::int64 seed)
    {
        juce::Random random(seed);
        blocks.resize(static_cast<size_t>(num_blocks));
        note_ons.resize(static_cast<size_t>(num_blocks));
        for (int b = 0; b < num_blocks; ++b)
        {
            auto& midi = blocks[static_cast<size_t>(b)];
            int& ons = note_ons[static_cast<size_t>(b)];
            auto at = [&] { return random.nextInt(block_size); };
            auto note_on = [&](int channel, int note, int position) {
                midi.addEvent(
                    juce::MidiMessage::noteOn(channel, note, static_cast<juce::uint8>(1 + random.nextInt(127))),
                    position);
                ++ons;
            };
            if (b % 8 == 0)
            {
                // Sixteen notes within a few samples near the block's end: every voice starts and
                // is still fading when the block ends; the sixteenth finds no free voice.
                for (int i = 0; i < 16; ++i)
                    note_on(1 + i % 16, 30 + random.nextInt(60), block_size - 40 + i);
            }
            for (int i = 0, held = random.nextInt(4); i < held; ++i)
                note_on(2 + random.nextInt(15), random.nextInt(128), at());
            for (int i = 0, released = random.nextInt(4); i < released; ++i)
            {
                const int channel = 1 + random.nextInt(16), note = random.nextInt(128);
                if (random.nextBool())
                    midi.addEvent(
                        juce::MidiMessage::noteOff(channel, note, static_cast<juce::uint8>(random.nextInt(128))), at());
                else
                    midi.addEvent(juce::MidiMessage::noteOn(channel, note, static_cast<juce::uint8>(0)), at());
            }
            if (b % 5 == 1)
            {
                note_on(1, 60, 10); // retriggers while it may still be held
                midi.addEvent(juce::MidiMessage::pitchWheel(1, random.nextInt(16384)), at());
            }
            midi.addEvent(juce::MidiMessage::pitchWheel(2 + random.nextInt(15), random.nextInt(16384)), at());
            midi.addEvent(juce::MidiMessage::channelPressureChange(1 + random.nextInt(16), random.nextInt(128)), at());
            midi.addEvent(juce::MidiMessage::controllerEvent(1 + random.nextInt(16), 74, random.nextInt(128)), at());
            midi.addEvent(juce::MidiMessage::controllerEvent(1, 1, random.nextInt(128)), at());
            if (b % 6 == 2)
                midi.addEvent(juce::MidiMessage::controllerEvent(1, 64, b % 12 == 2 ? 127 : 0), at());
            if (b % 10 == 3)
                midi.addEvent(juce::MidiMessage::controllerEvent(1, 66, b % 20 == 3 ? 127 : 0), at());
            if (b % 7 == 4)
                midi.addEvent(juce::MidiMessage::aftertouchChange(1, random.nextInt(128), random.nextInt(128)), at());
            if (b % 97 == 50)
                midi.addEvent(juce::MidiMessage::allNotesOff(1), at());
            if (b % 53 == 20)
                midi.addEvent(juce::MidiMessage::programChange(1, random.nextInt(128)), at());
        }
    }
};

// One instance played the way a host and a user do at once: a host audio thread feeds it the
// score block after block, with host automation delivered on that thread before each block, while
// the caller's thread (the message thread) automates, edits curves and wave parts, lets the kick
// re-render and restores saved states. The audio thread can be paused between blocks for what a
// host only does while no block runs (a new sample rate).
class PlayingSession
{
public:
    // The audio thread's steps around each block, for measuring each on its own.
    enum class Phase
    {
        before_automation,
        before_block,
        after_block
    };
    using BlockHook = std::function<void(Phase)>;

    struct AudioStats
    {
        long long blocks = 0;
        long long samples = 0;
        long long note_ons = 0;
        long long non_finite_samples = 0;
        int max_active_voices = 0;
    };

    struct MessageStats
    {
        int automations = 0;
        int curve_edits = 0;
        int wave_loads = 0;
        int restores = 0;
        int forced_renders = 0;
    };

    // With an editor factory the instance can open the editor a host asks for.
    explicit PlayingSession(double rate = InstanceRig::default_rate, juce::int64 seed = 1,
                            EditorFactory editor_factory = {})
        : rig(editor_factory ? 0.0 : rate),
          score(512, InstanceRig::block_size, seed),
          random(seed)
    {
        if (editor_factory)
        {
            rig.processor = std::make_unique<VoskProcessor>(std::move(editor_factory));
            rig.prepare(rate);
        }
        write_waves();
        save_states();
        work_midi.ensureSize(64 * 1024);
        host_block.setSize(2, InstanceRig::block_size);
    }

    ~PlayingSession() { stop_audio(); }

    VoskModel& model() { return rig.model(); }

    void start_audio(BlockHook hook = {})
    {
        block_hook = std::move(hook);
        running = true;
        audio = std::thread([this] { audio_loop(); });
    }

    void stop_audio()
    {
        if (! audio.joinable())
            return;
        {
            const std::lock_guard<std::mutex> guard(pause_mutex);
            running = false;
            paused_request = false;
        }
        pause_changed.notify_all();
        audio.join();
    }

    // Holds the audio thread between two blocks until resume_audio, as a host does around
    // prepareToPlay.
    void pause_audio()
    {
        std::unique_lock<std::mutex> guard(pause_mutex);
        paused_request = true;
        pause_changed.wait(guard, [this] { return audio_paused || ! running; });
    }

    void resume_audio()
    {
        {
            const std::lock_guard<std::mutex> guard(pause_mutex);
            paused_request = false;
        }
        pause_changed.notify_all();
    }

    // A new rate while no block runs; returns once the kick for it is rendered.
    void change_rate(double rate)
    {
        pause_audio();
        rig.prepare(rate);
        resume_audio();
    }

    // One action of the message thread, then a short pump so that the timers run: the kick
    // re-render every 50 ms, the release pool's sweep, the settings reload, posted parameter
    // deliveries.
    void message_step()
    {
        switch (step++ % 10)
        {
            case 0:
            case 1:
            case 2:
            case 3:
                automate();
                break;
            case 4:
                edit_curve();
                break;
            case 5:
                change_wave();
                break;
            case 6:
                restore_state();
                break;
            case 7:
                force_render();
                break;
            case 8:
                model().set_auto_play(! model().is_auto_playing());
                break;
            default:
                automate();
                break;
        }
        pump_messages(2);
    }

    AudioStats get_audio_stats() const
    {
        AudioStats stats;
        stats.blocks = blocks.load();
        stats.samples = samples.load();
        stats.note_ons = note_ons.load();
        stats.non_finite_samples = non_finite.load();
        stats.max_active_voices = max_active_voices.load();
        return stats;
    }

    MessageStats message_stats;
    InstanceRig rig;

private:
    void audio_loop()
    {
        auto& parameters = rig.processor->getParameters();
        const auto& synth = *model().get_synth();
        for (long long block = 0;; ++block)
        {
            if (! wait_while_paused())
                return;
            const auto& source = score.blocks[static_cast<size_t>(block) % score.blocks.size()];
            work_midi.clear();
            work_midi.addEvents(source, 0, -1, 0);
            // The VST3 wrapper hands the host's automation over on this thread before the block.
            auto* automated = parameters[static_cast<int>(block % parameters.size())];
            const float automated_value = static_cast<float>((block * 37) % 101) / 100.0f;

            if (block_hook)
                block_hook(Phase::before_automation);
            if (automated->getValue() != automated_value)
            {
                automated->setValue(automated_value);
                automated->sendValueChangedMessageToListeners(automated_value);
            }
            if (block_hook)
                block_hook(Phase::before_block);
            rig.processor->processBlock(host_block, work_midi);
            if (block_hook)
                block_hook(Phase::after_block);

            check_block(synth);
            note_ons += score.note_ons[static_cast<size_t>(block) % score.note_ons.size()];
        }
    }

    bool wait_while_paused()
    {
        std::unique_lock<std::mutex> guard(pause_mutex);
        if (paused_request)
        {
            audio_paused = true;
            pause_changed.notify_all();
            pause_changed.wait(guard, [this] { return ! paused_request || ! running; });
            audio_paused = false;
        }
        return running;
    }

    void check_block(const VoskSynth& synth)
    {
        long long bad = 0;
        for (int channel = 0; channel < 2; ++channel)
        {
            const float* data = host_block.getReadPointer(channel);
            for (int i = 0; i < host_block.getNumSamples(); ++i)
                bad += std::isfinite(data[i]) ? 0 : 1;
        }
        non_finite += bad;
        const int active = synth.active_voice_count.load();
        if (active > max_active_voices.load())
            max_active_voices = active;
        ++blocks;
        samples += host_block.getNumSamples();
    }

    void write_waves()
    {
        for (int k = 0; k < 2; ++k)
        {
            juce::AudioBuffer<float> samples_out(1, 2000 + 3000 * k);
            for (int i = 0; i < samples_out.getNumSamples(); ++i)
                samples_out.setSample(0, i,
                                      std::sin(0.02f * static_cast<float>(i * (k + 1))) *
                                          std::exp(-0.001f * static_cast<float>(i)));
            // The runner's own temporary home: parallel runners never share it.
            const auto file = juce::File::getSpecialLocation(juce::File::userHomeDirectory)
                                  .getChildFile("playing_session_" + juce::String(k) + ".wav");
            file.deleteFile();
            std::unique_ptr<juce::FileOutputStream> stream(file.createOutputStream());
            ASSERT_NE(stream, nullptr);
            std::unique_ptr<juce::AudioFormatWriter> writer(
                juce::WavAudioFormat().createWriterFor(stream.get(), 44100.0, 1, 24, {}, 0));
            ASSERT_NE(writer, nullptr);
            stream.release();
            ASSERT_TRUE(writer->writeFromAudioSampleBuffer(samples_out, 0, samples_out.getNumSamples()));
            waves[static_cast<size_t>(k)] = file;
        }
    }

    // Two states that differ in parameters, curve points, a wave part's samples and the
    // modulation strip, so that every restore rebuilds what the audio thread reads.
    void save_states()
    {
        rig.processor->getStateInformation(states[0]);
        for (int i = 0; i < 8; ++i)
            automate();
        edit_curve();
        change_wave();
        {
            const LockWithCounter::ScopedLock guard(*model().state_lock);
            auto source = model().mod_src_registry->make_default_tree(StateIds::VOSK_CURVE.toString());
            model().mod_strip_state->get_tree().addChild(source, -1, nullptr);
        }
        pump_messages(20);
        rig.processor->getStateInformation(states[1]);
    }

    void automate()
    {
        auto& parameters = rig.processor->getParameters();
        auto* parameter = parameters[random.nextInt(parameters.size())];
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost(random.nextFloat());
        parameter->endChangeGesture();
        ++message_stats.automations;
    }

    void edit_curve()
    {
        auto& curve = *model().get_curves()[static_cast<size_t>(random.nextInt(6))];
        curve.begin_edit("edit curve");
        const int points = curve.num_points();
        const auto point = VoskCurve::make_point(random.nextFloat() * 2.0f, random.nextFloat() * 2.0f - 1.0f);
        if (points < 12)
            curve.add_point(point);
        else if (random.nextBool())
            curve.set_point(random.nextInt(points), point);
        else
            curve.remove_point(random.nextInt(points));
        ++message_stats.curve_edits;
    }

    void change_wave()
    {
        auto& part = *model().get_wave_part(random.nextInt(3));
        EXPECT_TRUE(part.load_file(waves[static_cast<size_t>(message_stats.wave_loads % 2)].getFullPathName()));
        ++message_stats.wave_loads;
    }

    void restore_state()
    {
        const auto& blob = states[static_cast<size_t>(message_stats.restores % 2)];
        rig.processor->setStateInformation(blob.getData(), static_cast<int>(blob.getSize()));
        ++message_stats.restores;
    }

    void force_render()
    {
        model().get_synth()->mark_dirty();
        model().get_synth()->update_kick();
        ++message_stats.forced_renders;
    }

    Score score;
    juce::Random random;
    int step = 0;
    std::array<juce::File, 2> waves;
    std::array<juce::MemoryBlock, 2> states;

    // Audio thread only, apart from construction.
    juce::MidiBuffer work_midi;
    juce::AudioBuffer<float> host_block;
    BlockHook block_hook;

    std::thread audio;
    std::mutex pause_mutex;
    std::condition_variable pause_changed;
    bool running = false;
    bool paused_request = false;
    bool audio_paused = false;

    std::atomic<long long> blocks { 0 }, samples { 0 }, note_ons { 0 }, non_finite { 0 };
    std::atomic<int> max_active_voices { 0 };
};

} // namespace vlmr::test
