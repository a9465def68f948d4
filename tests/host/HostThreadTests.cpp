// Everything a host does here comes from threads of its own, never from the plug-in's message
// thread (on Linux the plug-in runs one of its own), while other threads keep every core busy:
// changes and state loads must reach the sound whatever order the threads run in.

#include "host/HostAudio.h"
#include "host/HostState.h"
#include "host/PluginHost.h"
#include "support/FactoryPatchesEnvironment.h"
#include "support/MessagePump.h"
#include "support/StereoBuffers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace vlmr::test
{
namespace host_thread_tests_cpp
{

// Ten of the plug-in's 50 ms render ticks.
constexpr int ten_ticks_ms = 500;
constexpr int kick_samples = 12000;

// Keeps every core busy for its lifetime, so the plug-in's message thread, the host's threads
// and the test are scheduled late and in varying order.
class BusyThreads
{
public:
    BusyThreads()
    {
        const auto count = juce::jmax(4u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < count; ++i)
            threads.emplace_back([this] {
                volatile double x = 1.0;
                while (! stop.load(std::memory_order_relaxed))
                    x = x * 1.0000001 + 1e-9;
            });
    }

    ~BusyThreads()
    {
        stop = true;
        for (auto& thread : threads)
            thread.join();
    }

private:
    std::atomic<bool> stop { false };
    std::vector<std::thread> threads;
};

// One note on a quiet instance; the instance is reset afterwards.
juce::AudioBuffer<float> play_note(juce::AudioPluginInstance& instance, int length = kick_samples)
{
    auto out = play(instance, length, note(0));
    instance.reset();
    return out;
}

// The plug-in renders a changed kick on its message thread within one tick of the change
// arriving there; on a busy machine that can come after the settling wait. The change must
// still arrive, so the note is played again until it sounds as expected or ten seconds passed.
juce::AudioBuffer<float> note_once_rendered(juce::AudioPluginInstance& instance,
                                            const std::function<bool(const juce::AudioBuffer<float>&)>& expected)
{
    constexpr juce::uint32 patience_ms = 10000;
    const auto deadline = juce::Time::getMillisecondCounter() + patience_ms;
    auto out = play_note(instance);
    while (! expected(out) && juce::Time::getMillisecondCounter() < deadline)
    {
        pump_messages(100);
        out = play_note(instance);
    }
    return out;
}

void set_param_value(juce::XmlElement& state, const juce::String& id, double value)
{
    for (auto* param : state.getChildWithTagNameIterator("PARAM"))
        if (param->getStringAttribute("id") == id)
            param->setAttribute("value", value);
}

void load_state(juce::AudioPluginInstance& instance, const juce::MemoryBlock& state)
{
    EXPECT_TRUE(run_on_host_thread(
        [&] { instance.setStateInformation(state.getData(), static_cast<int>(state.getSize())); }, 30000));
}

// The host changes mute and solo switches (not automatable) on its own thread, where the
// change reaches the plug-in through its audio call and its edit controller, then waits.
void set_switches(juce::AudioPluginInstance& instance, const std::vector<std::pair<const char*, float>>& switches)
{
    EXPECT_TRUE(run_on_host_thread(
        [&] {
            for (const auto& [name, value] : switches)
                if (auto* parameter = PluginHost::parameter_named(instance, name))
                    parameter->setValueNotifyingHost(value);
            PluginHost::process(instance, 1);
        },
        30000));
    pump_messages(ten_ticks_ms);
}

const char* const switch_names[] { "Mute Trs", "Mute Bdy", "Mute Tail", "Solo Trs", "Solo Bdy", "Solo Tail" };

std::vector<std::pair<const char*, float>> switches(std::array<float, 6> values)
{
    std::vector<std::pair<const char*, float>> result;
    for (size_t i = 0; i < values.size(); ++i)
        result.emplace_back(switch_names[i], values[i]);
    return result;
}

// The three mutes silence the next note; BODY soloed with the others muted plays exactly BODY
// alone; clearing them brings the whole kick back. Fresh instances take the first change right
// after loading, racing their first render; later rounds change a settled instance.
TEST(HostThreads, MuteAndSoloFromAHostThreadReachTheNextNote)
{
    PluginHost host;
    auto reference = host.load();
    ASSERT_NE(reference, nullptr);
    pump_messages(ten_ticks_ms);
    const auto whole = play_note(*reference);
    ASSERT_GT(peak(whole, 0, kick_samples), 0.01f);
    // BODY alone, by a state whose stored switches mute the other two.
    juce::MemoryBlock saved;
    reference->getStateInformation(saved);
    load_state(*reference, edit_plugin_state(saved, [](juce::XmlElement& state) {
        set_param_value(state, "wave_1_mute", 1.0);
        set_param_value(state, "wave_3_mute", 1.0);
    }));
    const auto body_alone = play_note(*reference);
    ASSERT_GT(max_difference(body_alone, 0, whole, 0, kick_samples), 0.01f);
    ASSERT_GT(peak(body_alone, 0, kick_samples), 0.01f);

    const BusyThreads load;
    for (int instance_round = 0; instance_round < 3; ++instance_round)
    {
        auto instance = host.load();
        ASSERT_NE(instance, nullptr);
        for (int round = 0; round < 3; ++round)
        {
            const auto where = "instance " + std::to_string(instance_round) + " round " + std::to_string(round);
            const auto silent = [](const auto& out) { return peak(out, 0, kick_samples) == 0.0f; };
            const auto same_as = [](const auto& wanted) {
                return [&wanted](const auto& out) { return max_difference(out, 0, wanted, 0, kick_samples) == 0.0f; };
            };
            set_switches(*instance, switches({ 1, 1, 1, 0, 0, 0 }));
            EXPECT_TRUE(silent(note_once_rendered(*instance, silent))) << where << ": all muted";

            set_switches(*instance, switches({ 1, 0, 1, 0, 1, 0 }));
            EXPECT_TRUE(same_as(body_alone)(note_once_rendered(*instance, same_as(body_alone))))
                << where << ": BODY soloed";

            set_switches(*instance, switches({ 0, 0, 0, 0, 0, 0 }));
            EXPECT_TRUE(same_as(whole)(note_once_rendered(*instance, same_as(whole)))) << where << ": all cleared";
        }
    }
}

// A state without a main ADSR, restored by the host while a kick still sounds: the next notes
// end after one sub-block; the former state brings the long notes back.
TEST(HostThreads, AStateWithoutAMainAdsrLoadedFromAHostThreadPlaysOneSubBlock)
{
    PluginHost host;
    auto instance = host.load();
    ASSERT_NE(instance, nullptr);
    pump_messages(ten_ticks_ms);
    juce::MemoryBlock with_adsr;
    instance->getStateInformation(with_adsr);
    const auto without_adsr = edit_plugin_state(with_adsr, [](juce::XmlElement& state) {
        auto* strip = state.getChildByName("PARTS")->getChildByName("mod_strip");
        ASSERT_NE(strip->getChildByName("MAIN_ADSR"), nullptr);
        while (auto* adsr = strip->getChildByName("MAIN_ADSR"))
            strip->removeChildElement(adsr, true);
    });

    const BusyThreads load;
    for (int round = 0; round < 8; ++round)
    {
        const auto where = "round " + std::to_string(round);
        const auto sounding = play(*instance, 2048, note(0));
        EXPECT_GT(peak(sounding, 1024, 1024), 0.001f) << where << ": the main ADSR keeps the note";

        load_state(*instance, without_adsr);
        for (int n = 0; n < 3; ++n)
        {
            const auto out = play(*instance, 2048, note(0));
            EXPECT_GT(peak(out, 0, host_block), 0.001f) << where << " note " << n;
            EXPECT_EQ(peak(out, host_block, 2048 - host_block), 0.0f)
                << where << " note " << n << ": one sub-block only";
        }
        load_state(*instance, with_adsr);
    }
}

} // namespace host_thread_tests_cpp
} // namespace vlmr::test
