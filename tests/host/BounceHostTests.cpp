#include "host/HostAudio.h"
#include "host/PluginHost.h"
#include "support/FactoryPatchesEnvironment.h"
#include "support/MessagePump.h"
#include "support/StereoBuffers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace vlmr::test
{
namespace bounce_host_tests_cpp
{

constexpr double rate = 48000.0;
constexpr int note_spacing = 12000; // a quarter of a second: each kick sounds until the next chokes it
constexpr int choke_samples = 50;   // the note before fades out within these under the next
constexpr const char* automated = "BdyPitch";

// How far before its note each step lies: on the note's own sample, one sample, 64 samples and
// 20 ms before it.
constexpr int step_leads[] { 0, 1, 64, 960 };
constexpr float step_values[] { 0.30f, 0.62f, 0.41f, 0.77f, 0.55f, 0.36f, 0.69f, 0.48f };
constexpr int num_notes = static_cast<int>(std::size(step_values));
constexpr int song_length = (num_notes + 1) * note_spacing;

struct AutomationPoint
{
    int at;
    float value01;
};

int note_position(int i)
{
    return (i + 1) * note_spacing;
}

std::vector<AutomationPoint> automation()
{
    std::vector<AutomationPoint> points;
    for (int i = 0; i < num_notes; ++i)
        points.push_back({ note_position(i) - step_leads[static_cast<size_t>(i) % std::size(step_leads)],
                           step_values[static_cast<size_t>(i)] });
    return points;
}

juce::MidiBuffer notes()
{
    juce::MidiBuffer midi;
    for (int i = 0; i < num_notes; ++i)
    {
        midi.addEvent(juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(127)), note_position(i));
        midi.addEvent(juce::MidiMessage::noteOff(1, 60), note_position(i) + 1000);
    }
    return midi;
}

// A transport that plays, as during a DAW's export: the plug-in's controller then leaves the
// processor's parameters to the automation the processing thread brings.
class PlayingTransport : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying(true);
        info.setBpm(120.0);
        return info;
    }
};

// How the host hands the automation over. Either way JUCE's VST3 client applies a block's last
// change of a parameter before the block, so a step counts from the start of the block it falls in.
enum class Delivery
{
    blocks_cut_at_steps,   // the host splits its blocks at every automation point
    changes_inside_blocks, // fixed blocks; a step travels with the block it falls in
};

// Runs the whole song through the instance as fast as it goes and returns the output.
juce::AudioBuffer<float> bounce(juce::AudioPluginInstance& instance, Delivery delivery)
{
    auto* parameter = PluginHost::parameter_named(instance, automated);
    juce::AudioBuffer<float> out(2, song_length);
    if (parameter == nullptr)
        return out;
    const auto points = automation();
    const auto midi = notes();
    size_t next_point = 0;
    for (int start = 0; start < song_length;)
    {
        int n = juce::jmin(host_block, song_length - start);
        if (delivery == Delivery::blocks_cut_at_steps)
        {
            if (next_point < points.size() && points[next_point].at == start)
                parameter->setValue(points[next_point++].value01);
            if (next_point < points.size())
                n = juce::jmin(n, points[next_point].at - start);
        }
        else
        {
            while (next_point < points.size() && points[next_point].at < start + n)
                parameter->setValue(points[next_point++].value01);
        }
        juce::MidiBuffer block_midi;
        block_midi.addEvents(midi, start, n, -start);
        const auto rendered = PluginHost::process(instance, n, block_midi);
        for (int channel = 0; channel < 2; ++channel)
            out.copyFrom(channel, start, rendered, channel, 0, n);
        start += n;
    }
    return out;
}

// Runs the bounce on a thread of its own, the way a DAW exports, while this thread goes on as the
// plug-in's message thread with its render timer.
juce::AudioBuffer<float> bounce_on_host_thread(juce::AudioPluginInstance& instance, Delivery delivery)
{
    juce::AudioBuffer<float> out;
    std::atomic<bool> done { false };
    std::thread exporter([&] {
        out = bounce(instance, delivery);
        done = true;
    });
    while (! done)
        pump_messages(1);
    exporter.join();
    return out;
}

// Keeps every core busy while it lives.
class MachineLoad
{
public:
    MachineLoad()
    {
        for (unsigned i = 0; i < juce::jmax(2u, std::thread::hardware_concurrency()); ++i)
            threads.emplace_back([this] {
                double x = 1.0;
                while (! stop)
                    x = x * 1.0000001 + 1e-9;
                sink = x;
            });
    }
    ~MachineLoad()
    {
        stop = true;
        for (auto& thread : threads)
            thread.join();
    }

private:
    std::atomic<bool> stop { false };
    std::atomic<double> sink { 0.0 };
    std::vector<std::thread> threads;
};

std::unique_ptr<juce::AudioPluginInstance> load_bouncing(PluginHost& host, PlayingTransport& transport)
{
    auto instance = host.load(rate, host_block);
    if (instance != nullptr)
    {
        instance->setPlayHead(&transport);
        instance->setNonRealtime(true);
    }
    return instance;
}

juce::MidiBuffer one_note()
{
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(127)), 0);
    midi.addEvent(juce::MidiMessage::noteOff(1, 60), 1000);
    return midi;
}

// What one note plays at each step value in real time, once the plug-in's message thread has
// rendered the value: the note is played until it comes out the same twice and differs from the
// note before the change (ten seconds at the most).
std::vector<juce::AudioBuffer<float>> real_time_notes(PluginHost& host)
{
    std::vector<juce::AudioBuffer<float>> references;
    auto instance = host.load(rate, host_block);
    if (instance == nullptr)
        return references;
    auto* parameter = PluginHost::parameter_named(*instance, automated);
    if (parameter == nullptr)
        return references;
    auto play = [&] {
        instance->reset();
        return PluginHost::play(*instance, note_spacing, one_note(), host_block);
    };
    pump_messages(300);
    auto before = play();
    for (const float value : step_values)
    {
        parameter->setValueNotifyingHost(value);
        PluginHost::process(*instance, 1);
        auto last = play();
        const auto deadline = juce::Time::getMillisecondCounter() + 10000;
        for (;;)
        {
            pump_messages(100);
            auto now = play();
            const bool settled =
                same_samples(now, 0, last, 0, note_spacing) && ! same_samples(now, 0, before, 0, note_spacing);
            last = now;
            if (settled || juce::Time::getMillisecondCounter() > deadline)
                break;
        }
        references.push_back(last);
        before = last;
    }
    return references;
}

// The bounce's every note plays the kick of its own step, whether the step lies on the note's
// sample or up to 20 ms before it, however the host delivers it and on whatever thread it renders;
// and all bounces, one with every core busy among them, are the same to the bit.
TEST(BounceHost, EveryNoteCarriesItsStepAndEveryBounceIsTheSame)
{
    PluginHost host;
    const auto references = real_time_notes(host);
    ASSERT_EQ(references.size(), std::size(step_values));

    struct Run
    {
        const char* name;
        std::function<juce::AudioBuffer<float>(juce::AudioPluginInstance&)> bounce;
    };
    const Run runs[] {
        { "blocks cut at the steps, export thread",
          [](auto& instance) { return bounce_on_host_thread(instance, Delivery::blocks_cut_at_steps); } },
        { "changes inside fixed blocks, export thread",
          [](auto& instance) { return bounce_on_host_thread(instance, Delivery::changes_inside_blocks); } },
        { "blocks cut at the steps, message thread",
          [](auto& instance) { return bounce(instance, Delivery::blocks_cut_at_steps); } },
        { "changes inside fixed blocks, export thread, every core busy",
          [](auto& instance) {
              const MachineLoad load;
              return bounce_on_host_thread(instance, Delivery::changes_inside_blocks);
          } },
    };

    std::vector<juce::AudioBuffer<float>> bounces;
    for (const auto& run : runs)
    {
        PlayingTransport transport;
        auto instance = load_bouncing(host, transport);
        ASSERT_NE(instance, nullptr);
        bounces.push_back(run.bounce(*instance));
        const auto& out = bounces.back();
        for (int i = 0; i < num_notes; ++i)
        {
            const auto& reference = references[static_cast<size_t>(i)];
            EXPECT_TRUE(same_samples(out, note_position(i) + choke_samples, reference, choke_samples,
                                     note_spacing - choke_samples))
                << run.name << ": note " << i << " with its step " << step_leads[static_cast<size_t>(i) % 4]
                << " samples before it";
        }
        EXPECT_GT(out.getMagnitude(0, note_position(0), note_spacing), 0.02f) << run.name;
        EXPECT_TRUE(same_samples(out, 0, bounces.front(), 0, song_length)) << run.name;
        instance->setPlayHead(nullptr);
    }
    for (int i = 1; i < num_notes; ++i)
        EXPECT_FALSE(same_samples(references[static_cast<size_t>(i)], 0, references[static_cast<size_t>(i) - 1], 0,
                                  note_spacing))
            << "the steps " << i - 1 << " and " << i << " must sound different for the test to see them";
}

} // namespace bounce_host_tests_cpp
} // namespace vlmr::test
