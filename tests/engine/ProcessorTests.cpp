/*
 * Drives the plugin processor through the calls a host makes. SpyProcessor puts in a model that
 * logs each sub-block it gets and writes a ramp numbered by call, so tests can see how
 * processBlock slices audio, re-times MIDI and places output. FakePlayHead feeds it scripted
 * transport answers. The later tests use InstanceRig's full instance to check that host state
 * saves and restores exactly and that corrupt state is refused. They also check that a save from
 * another thread leaves undo alone and that the busy audio path allocates nothing.
 */
#include "InstanceRig.h"
#include "foundation/AllocationCounter.h"

#include "engine/Model.h"
#include "engine/Playhead.h"
#include "engine/PluginProcessor.h"
#include "foundation/UserMessage.h"
#include "state/ParamRegistry.h"
#include "state/TheState.h"
#include "state/VlmrUndoManager.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>
#include <xmmintrin.h>

namespace vlmr::test
{
namespace processor_tests_cpp
{

// A model that records what the audio road hands it and renders a recognisable ramp.
class SpyModel : public Model
{
public:
    using Model::Model;

    // One entry per process_block call: the sub-block length, the positions of the MIDI events it
    // received, and whether denormal flushing was on during the call.
    struct Call
    {
        int n = 0;
        std::vector<int> positions;
        bool flushes_denormals = false;
    };

    void prepare(double rate) override { prepared_rate = rate; }
    void reset() override { ++resets; }
    void process_block(juce::MidiBuffer& midi, int n) noexcept override
    {
        Call call;
        call.n = n;
        for (const auto event : midi)
            call.positions.push_back(event.samplePosition);
        // Flush-to-zero and denormals-are-zero in the SSE control word.
        call.flushes_denormals = (_mm_getcsr() & 0x8040) == 0x8040;
        for (int i = 0; i < n; ++i)
        {
            // The value is the call index times 1000 plus the sample index, so each output sample
            // tells which call wrote it; the second call's first sample reads 1000.
            output.left[i] = static_cast<float>(calls.size() * 1000 + static_cast<size_t>(i));
            output.right[i] = -output.left[i];
        }
        calls.push_back(call);
        midi.clear();
    }

    std::vector<Call> calls;
    double prepared_rate = 0.0;
    int resets = 0;
};

class SpyProcessor : public PluginProcessor
{
public:
    SpyProcessor() : model(std::make_shared<SpyModel>(*this)) {}
    ~SpyProcessor() override { model.reset(); }

    juce::AudioProcessorEditor* create_ui() override { return nullptr; }
    // Hands the processor the spy, so every model call the processor makes lands in the spy's
    // fields.
    std::shared_ptr<Model> get_model() const override { return model; }

    std::shared_ptr<SpyModel> model;
};

// A host play head whose answers a test sets.
class FakePlayHead : public juce::AudioPlayHead
{
public:
    // With has_position false the host reports no position at all, which the Playhead test uses to
    // check that the record turns invalid but keeps its values.
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! has_position)
            return {};
        return position;
    }

    // Only tempo and play state vary; the bar positions and sample time are fixed so the Playhead
    // test can check that each one is copied.
    void set(double bpm, bool playing)
    {
        position.setBpm(bpm);
        position.setIsPlaying(playing);
        position.setPpqPosition(8.0);
        position.setPpqPositionOfLastBarStart(4.0);
        position.setTimeInSamples(96000);
    }

    PositionInfo position;
    bool has_position = true;
};

juce::MidiBuffer events_at(std::initializer_list<int> positions)
{
    juce::MidiBuffer midi;
    for (const auto position : positions)
        midi.addEvent(juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(100)), position);
    return midi;
}

// Gets the XML text of a saved state blob by skipping its first eight bytes and dropping its last
// byte.
juce::ValueTree state_tree(const juce::MemoryBlock& blob)
{
    const auto text =
        juce::String::fromUTF8(static_cast<const char*>(blob.getData()) + 8, static_cast<int>(blob.getSize()) - 9);
    return juce::ValueTree::fromXml(text);
}

// The kick an instance renders for its current state at 48 kHz.
juce::Array<float> rendered_kick(InstanceRig& rig)
{
    // Preparing makes the synth render; the returned copy of the latest kick's samples lets two
    // instances be compared sample for sample.
    rig.prepare(InstanceRig::default_rate);
    return *rig.model().get_synth()->get_latest_kick()->samples;
}

TEST(PluginProcessor, CutsABlockIntoSubBlocksWithReTimedMidi)
{
    SpyProcessor processor;
    juce::AudioBuffer<float> buffer(2, 600);
    // 600 samples with sub-blocks of at most 256 give lengths 256, 256 and 88. Events before 0 or
    // at 600 and beyond are dropped. The rest are shifted by their sub-block's start, so 300
    // arrives at 44 in the second call and 599 at 87 in the third.
    auto midi = events_at({ -5, 0, 255, 256, 300, 599, 600, 700 });
    processor.processBlock(buffer, midi);

    const auto& calls = processor.model->calls;
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].n, 256);
    EXPECT_EQ(calls[1].n, 256);
    EXPECT_EQ(calls[2].n, 88);
    EXPECT_EQ(calls[0].positions, (std::vector<int> { 0, 255 }));
    EXPECT_EQ(calls[1].positions, (std::vector<int> { 0, 44 }));
    EXPECT_EQ(calls[2].positions, (std::vector<int> { 87 }));
    for (const auto& call : calls)
        EXPECT_TRUE(call.flushes_denormals);
    EXPECT_TRUE(midi.isEmpty());

    // Each sub-block's arrays land at their place on channels 0 and 1.
    EXPECT_EQ(buffer.getSample(0, 0), 0.0f);
    EXPECT_EQ(buffer.getSample(0, 255), 255.0f);
    // Sample 256 is the second call's index 0, 1*1000+0; sample 599 is the third call's index 87,
    // 2*1000+87, negated on the right channel.
    EXPECT_EQ(buffer.getSample(0, 256), 1000.0f);
    EXPECT_EQ(buffer.getSample(0, 599), 2087.0f);
    EXPECT_EQ(buffer.getSample(1, 599), -2087.0f);
}

TEST(PluginProcessor, WritesOnlyTheFirstTwoChannelsAndNothingWithoutThem)
{
    SpyProcessor processor;
    juce::AudioBuffer<float> three(3, 64);
    three.clear();
    three.setSample(2, 10, 0.5f);
    juce::MidiBuffer midi;
    processor.processBlock(three, midi);
    // The first call writes index 10 as 10.0 on channel 0, while the third channel keeps the value
    // the test put there.
    EXPECT_EQ(three.getSample(0, 10), 10.0f);
    EXPECT_EQ(three.getSample(2, 10), 0.5f);

    // A host that switched the output off hands a buffer without two channels.
    juce::AudioBuffer<float> mono(1, 64);
    mono.clear();
    auto note = events_at({ 3 });
    processor.processBlock(mono, note);
    // Nothing is written to the lone channel, yet the MIDI is still cleared.
    EXPECT_EQ(mono.getMagnitude(0, 64), 0.0f);
    EXPECT_TRUE(note.isEmpty());
}

TEST(PluginProcessor, AnEmptyBlockSkipsTheModelButUpdatesThePlayheadAndClearsMidi)
{
    SpyProcessor processor;
    FakePlayHead host;
    host.set(90.0, false);
    processor.setPlayHead(&host);
    // A zero-length block still reads the play head, so the tempo stays current even when no
    // samples are asked for.
    juce::AudioBuffer<float> empty(2, 0);
    auto midi = events_at({ 0 });
    processor.processBlock(empty, midi);
    EXPECT_TRUE(processor.model->calls.empty());
    EXPECT_TRUE(midi.isEmpty());
    EXPECT_EQ(processor.get_playhead().bpm.load(), 90.0);
    // Detaching before host goes out of scope keeps the processor from holding a pointer to a
    // destroyed play head.
    processor.setPlayHead(nullptr);
}

TEST(PluginProcessor, OnlyTheValidatorWithoutEditorLoadsOnItsOwnThread)
{
    // Of the three combinations tried, only true with 0 gives in_place_holding_message_lock; the
    // other two post to the message thread.
    EXPECT_EQ(PluginProcessor::choose_off_thread_load_route(false, 0), LoadRoute::post_to_message_thread);
    EXPECT_EQ(PluginProcessor::choose_off_thread_load_route(true, 1), LoadRoute::post_to_message_thread);
    EXPECT_EQ(PluginProcessor::choose_off_thread_load_route(true, 0), LoadRoute::in_place_holding_message_lock);
}

TEST(PluginProcessor, AnOrdinaryHostsLoadsAreNeitherHeldOnItsThreadNorDelayed)
{
    SpyProcessor processor;
    EXPECT_EQ(processor.off_thread_load_route(), LoadRoute::post_to_message_thread);
    EXPECT_EQ(processor.load_wait_ms(), 0);
}

TEST(PluginProcessor, BypassClearsTheBlock)
{
    SpyProcessor processor;
    juce::AudioBuffer<float> buffer(2, 32);
    // A gain of zero clears the freshly allocated samples before one is set, so any nonzero output
    // after bypass would have come from the processor.
    buffer.applyGain(0.0f);
    buffer.setSample(0, 5, 0.7f);
    auto midi = events_at({ 1 });
    processor.processBlockBypassed(buffer, midi);
    EXPECT_EQ(buffer.getMagnitude(0, 32), 0.0f);
    EXPECT_TRUE(processor.model->calls.empty());
}

TEST(PluginProcessor, AcceptsStereoOutWithoutInputOrBothDisabled)
{
    using Set = juce::AudioChannelSet;
    struct Case
    {
        const char* name;
        Set in;
        Set out;
        bool has_input_bus;
        bool supported;
    };
    // Accepted layouts have no enabled input and either a stereo or a disabled output; a mono
    // output and any stereo input are refused.
    const Case cases[] {
        { "stereo out, no input bus", Set::disabled(), Set::stereo(), false, true },
        { "stereo out, disabled input", Set::disabled(), Set::stereo(), true, true },
        { "mono out", Set::disabled(), Set::mono(), false, false },
        { "stereo out, stereo in", Set::stereo(), Set::stereo(), true, false },
        { "both disabled", Set::disabled(), Set::disabled(), true, true },
        { "output disabled, stereo in", Set::stereo(), Set::disabled(), true, false },
    };
    SpyProcessor processor;
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        // has_input_bus decides whether the layout lists an input bus at all, so both an absent
        // bus and a disabled one are checked.
        if (c.has_input_bus)
            layout.inputBuses.add(c.in);
        layout.outputBuses.add(c.out);
        EXPECT_EQ(processor.isBusesLayoutSupported(layout), c.supported) << c.name;
    }
}

TEST(PluginProcessor, AnnouncesAnInstrumentWithOneFixedProgram)
{
    VoskProcessor processor;
    EXPECT_EQ(processor.getName(), "Brimvale");
    EXPECT_TRUE(processor.acceptsMidi());
    EXPECT_FALSE(processor.producesMidi());
    EXPECT_FALSE(processor.isMidiEffect());
    EXPECT_FALSE(processor.supportsMPE());
    EXPECT_EQ(processor.getTailLengthSeconds(), 0.0);
    EXPECT_EQ(processor.getBypassParameter(), nullptr);
    EXPECT_TRUE(processor.hasEditor());
    EXPECT_EQ(processor.getNumPrograms(), 1);
    EXPECT_EQ(processor.getCurrentProgram(), 0);
    // Selecting another program is ignored and every index gets the same name, so hosts see a
    // single fixed program.
    processor.setCurrentProgram(3);
    EXPECT_EQ(processor.getCurrentProgram(), 0);
    EXPECT_EQ(processor.getProgramName(0), "USE PRESET CHOOSER IN PLUGIN");
    EXPECT_EQ(processor.getProgramName(7), "USE PRESET CHOOSER IN PLUGIN");
    EXPECT_EQ(processor.getTotalNumInputChannels(), 0);
    EXPECT_EQ(processor.getTotalNumOutputChannels(), 2);
    EXPECT_EQ(processor.getBus(false, 0)->getName(), "Output");
    EXPECT_EQ(processor.get_max_sub_block(), 256);
    EXPECT_EQ(processor.get_editor_height(), -1);
    EXPECT_EQ(processor.count_open_editors(), 0);

    std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditor());
    EXPECT_NE(dynamic_cast<juce::GenericAudioProcessorEditor*>(editor.get()), nullptr);
}

TEST(PluginProcessor, PrepareAndResetReachTheModel)
{
    SpyProcessor processor;
    processor.prepareToPlay(44100.0, 512);
    processor.reset();
    EXPECT_EQ(processor.model->prepared_rate, 44100.0);
    EXPECT_EQ(processor.model->resets, 1);
}

TEST(Playhead, FollowsTheHostTempoOnlyWhileAskedTo)
{
    SpyProcessor processor;
    FakePlayHead host;
    processor.setPlayHead(&host);
    auto& record = processor.get_playhead();
    juce::AudioBuffer<float> block(2, 16);
    juce::MidiBuffer midi;

    // The first block copies every field of the host position and marks the record valid.
    host.set(140.0, false);
    processor.processBlock(block, midi);
    EXPECT_TRUE(record.valid.load());
    EXPECT_EQ(record.bpm.load(), 140.0);
    EXPECT_EQ(record.ppq_position.load(), 8.0);
    EXPECT_EQ(record.ppq_last_bar_start.load(), 4.0);
    EXPECT_EQ(record.time_in_samples.load(), 96000.0);

    // With tempo following off, the bpm set by hand survives a block in which the host reports
    // 150.
    record.set_follow_host_tempo(false);
    record.set_bpm(100.0);
    host.set(150.0, false);
    processor.processBlock(block, midi);
    EXPECT_EQ(record.bpm.load(), 100.0);

    record.set_follow_host_tempo(true);
    processor.processBlock(block, midi);
    EXPECT_EQ(record.bpm.load(), 150.0);

    // No position: the record keeps its values.
    host.has_position = false;
    processor.processBlock(block, midi);
    EXPECT_FALSE(record.valid.load());
    EXPECT_EQ(record.bpm.load(), 150.0);
    processor.setPlayHead(nullptr);
    // With no play head attached at all, the record is invalid too.
    processor.processBlock(block, midi);
    EXPECT_FALSE(record.valid.load());
}

TEST(Playhead, MarksTheBlockInWhichTheTransportStarts)
{
    SpyProcessor processor;
    FakePlayHead host;
    processor.setPlayHead(&host);
    juce::AudioBuffer<float> block(2, 16);
    juce::MidiBuffer midi;
    std::vector<bool> edges;
    // transport_started is true only in a block where playing follows a stopped block, so this
    // sequence marks the second and sixth blocks.
    for (const bool playing : { false, true, true, true, false, true })
    {
        host.set(120.0, playing);
        processor.processBlock(block, midi);
        edges.push_back(processor.get_playhead().transport_started.load());
    }
    EXPECT_EQ(edges, (std::vector<bool> { false, true, false, false, false, true }));
    EXPECT_TRUE(processor.get_playhead().is_playing.load());
    processor.setPlayHead(nullptr);
}

TEST(VoskProcessor, AStateSavedByTheHostRestoresIntoAFreshInstance)
{
    InstanceRig first(0.0);
    auto& model = first.model();
    // Moving two parameters off their defaults makes a real restore distinguishable from a fresh
    // instance.
    model.param_registry->get_param("wave_2_pitch")->value->set_value01(0.8f);
    model.param_registry->get_param("master_gain")->value->set_value01(0.3f);
    juce::MemoryBlock blob;
    first.processor->getStateInformation(blob);

    InstanceRig second(0.0);
    second.processor->setStateInformation(blob.getData(), static_cast<int>(blob.getSize()));
    auto& restored = second.model();
    EXPECT_FLOAT_EQ(restored.param_registry->get_param("wave_2_pitch")->get_value01(), 0.8f);
    EXPECT_FLOAT_EQ(restored.param_registry->get_param("master_gain")->get_value01(), 0.3f);
    EXPECT_TRUE(restored.the_state->loaded_patch_file.isEmpty());

    // Every parameter and every part comes back; only the patch file name is the host's own.
    juce::MemoryBlock again;
    second.processor->getStateInformation(again);
    // Saving the restored instance again and comparing the two trees checks every PARAM value by
    // id and every child of PARTS by type and content, not just the two changed parameters.
    const auto saved = state_tree(blob);
    const auto reloaded = state_tree(again);
    for (const auto& param : saved)
    {
        if (! param.hasType("PARAM"))
            continue;
        EXPECT_EQ(reloaded.getChildWithProperty("id", param["id"])["value"], param["value"]) << param["id"].toString();
    }
    const auto parts = saved.getChildWithName("PARTS");
    ASSERT_EQ(reloaded.getChildWithName("PARTS").getNumChildren(), parts.getNumChildren());
    for (const auto& part : parts)
        EXPECT_TRUE(reloaded.getChildWithName("PARTS").getChildWithName(part.getType()).isEquivalentTo(part))
            << part.getType().toString();
    // Equal kick samples show that the restored state renders the same sound.
    EXPECT_EQ(rendered_kick(first), rendered_kick(second));
}

TEST(VoskProcessor, ACorruptHostStateChangesNothing)
{
    InstanceRig rig(0.0);
    auto& model = rig.model();
    juce::MemoryBlock before;
    rig.processor->getStateInformation(before);

    // None of these inputs may change the instance: after each one, a new save must match the one
    // taken before, byte for byte.
    for (const juce::String garbage : { "", "VC2!", "not a state at all", "VC2!\x05\0\0\0<foo/>" })
    {
        rig.processor->setStateInformation(garbage.toRawUTF8(), static_cast<int>(garbage.getNumBytesAsUTF8()));
        juce::MemoryBlock after;
        rig.processor->getStateInformation(after);
        EXPECT_EQ(after, before) << garbage;
        EXPECT_TRUE(model.the_state->loaded_patch_file.isEmpty());
    }
    // The refusal is reported through the user message's error text.
    EXPECT_FALSE(rig.processor->get_user_message()->get_impl()->get_error_text().isEmpty());
}

// A host that saves on a worker thread must leave the undo history alone: it belongs to the
// message thread and has no lock.
TEST(VoskProcessor, AHostSaveOffTheMessageThreadLeavesTheUndoHistoryAlone)
{
    InstanceRig rig(0.0);
    auto* parameter = rig.processor->getParameters()[0];
    // Moving to the far side of 0.5 guarantees a real change; the assertion right after shows that
    // the change is not yet in the undo history, since no messages have been pumped.
    parameter->setValueNotifyingHost(parameter->getValue() > 0.5f ? 0.1f : 0.9f);
    ASSERT_FALSE(rig.model().undo_manager->canUndo());

    juce::MemoryBlock blob;
    // The save runs and finishes on a separate thread before the history is checked again; it must
    // not have turned the pending change into an undo entry.
    std::thread host_thread([&] { rig.processor->getStateInformation(blob); });
    host_thread.join();
    EXPECT_GT(blob.getSize(), 8u);
    EXPECT_FALSE(rig.model().undo_manager->canUndo());

    // On the message thread the parameter tree's own update is undoable as before.
    parameter->setValueNotifyingHost(0.5f);
    // Pumping messages until the history can undo shows that the undo route itself still works on
    // the message thread.
    EXPECT_TRUE(pump_until([&] { return rig.model().undo_manager->canUndo(); }));
}

// The audio road at its busiest: fifteen notes in every block, so that all voices start,
// choke and stop, with auto-play adding its own notes. The blocks are prepared beforehand.
TEST(VoskProcessor, TheAudioRoadAllocatesNothing)
{
    InstanceRig rig;
    rig.model().set_auto_play(true);
    juce::AudioBuffer<float> buffer(2, 600);
    juce::MidiBuffer notes;
    for (int i = 0; i < 15; ++i)
        notes.addEvent(juce::MidiMessage::noteOn(1, 36 + i, static_cast<juce::uint8>(100)), i * 40);
    // All 200 buffers are copied before counting starts, so building MIDI is not charged to the
    // audio path.
    std::vector<juce::MidiBuffer> blocks(200, notes);
    rig.processor->processBlock(buffer, blocks.back()); // the first note adopts the kick
    blocks.pop_back();

    // Only allocations made while the counter is alive are counted, which covers the 199 blocks
    // left.
    ScopedAllocationCounter counter;
    for (auto& midi : blocks)
        rig.processor->processBlock(buffer, midi);
    EXPECT_EQ(counter.get_count(), 0u);
}

} // namespace processor_tests_cpp
} // namespace vlmr::test
