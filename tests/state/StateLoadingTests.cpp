#include "StateRig.h"

#include "foundation/DeferredCall.h"
#include "foundation/FileNames.h"
#include "state/StateBlob.h"
#include "state/StateLoader.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

namespace vlmr::test
{
namespace state_loading_tests_cpp
{

juce::ValueTree make_param(const juce::String& id, float value)
{
    return juce::ValueTree(StateIds::PARAM)
        .setProperty(StateIds::id, id, nullptr)
        .setProperty(StateIds::value, value, nullptr);
}

// A received state: master_gain 3, a parameter this plug-in does not know, and a curve with
// two points and a property that its default does not list. WAVE_1 is not in it.
juce::ValueTree make_received_state(const juce::String& patch_name = "Kick: 1?")
{
    juce::ValueTree root("Brimvale_Plugin");
    root.appendChild(make_param("master_gain", 3.0f), nullptr);
    root.appendChild(make_param("ghost", 0.25f), nullptr);
    auto parts = make_state_node(StateIds::PARTS);
    parts.setProperty(StateIds::PATCH_NAME, patch_name, nullptr);
    parts.setProperty(StateIds::PATCH_FILENAME, "/patches/received.Brimvale", nullptr);
    auto curve = make_state_node("Gain_Curve");
    curve.setProperty("level", 0.75, nullptr).setProperty("colour", "red", nullptr);
    curve.appendChild(juce::ValueTree("crv_pnt").setProperty("x", 0.2, nullptr), nullptr);
    curve.appendChild(juce::ValueTree("crv_pnt").setProperty("x", 0.8, nullptr), nullptr);
    parts.appendChild(curve, nullptr);
    root.appendChild(parts, nullptr);
    return root;
}

struct CountingListener : TheState::Listener
{
    void on_child_added(juce::ValueTree&, juce::ValueTree&) override { ++added; }
    void on_child_removed(juce::ValueTree&, juce::ValueTree&, int) override { ++removed; }

    int added = 0;
    int removed = 0;
};

// A rig whose state differs from the received one in every respect.
struct LoadedRig : StateRig
{
    LoadedRig()
    {
        curve.add_point(0.5f);
        wave.add_point(0.3f);
        wave.tree.setProperty("level", 0.1, nullptr);
        set_host_value("master_gain", 1.0f);
        set_host_value("clip_on", 0.0f);
        state._on_before_state_load.connect(receiver, [this] { signals.add("before"); });
        state._on_state_loaded.connect(receiver, [this] { signals.add("loaded"); });
        state._on_load_transaction_ended.connect(receiver, [this] { signals.add("transaction ended"); });
        state._on_unmatched_param.connect(receiver,
                                          [this](juce::String id, float value) { unmatched.emplace_back(id, value); });
        // The tree takes parameter values on the framework's timer; this is that copy, due now.
        host_state.copyState();
        undo.clearUndoHistory();
    }

    juce::StringArray signals;
    std::vector<std::pair<juce::String, float>> unmatched;
};

TEST(StateLoading, ReplacesPartsParametersAndNamesInOneUndoableTransaction)
{
    LoadedRig rig;
    const auto curve_before = rig.curve.tree.createCopy();
    const auto wave_before = rig.wave.tree.createCopy();

    rig.state.set_plugin_state(make_received_state(), "switch sound", {});

    ASSERT_EQ(rig.curve.tree.getNumChildren(), 2);
    EXPECT_EQ(static_cast<double>(rig.curve.tree.getChild(1)["x"]), 0.8);
    EXPECT_EQ(static_cast<double>(rig.curve.tree["level"]), 0.75);
    EXPECT_FALSE(rig.curve.tree.hasProperty("colour")) << "only properties that the default lists are copied";
    EXPECT_EQ(rig.wave.tree.getNumChildren(), 0) << "a part missing from the state loses its children";
    EXPECT_EQ(static_cast<double>(rig.wave.tree["level"]), 0.1) << "and keeps its properties";
    EXPECT_EQ(rig.state.get_patch_name(), remove_illegal_filename_chars("Kick: 1?", "PRESET"));
    EXPECT_EQ(rig.state.get_patch_filename(), "/patches/received.Brimvale");
    EXPECT_FLOAT_EQ(rig.host_value("master_gain"), 3.0f);
    EXPECT_FLOAT_EQ(rig.host_value("clip_on"), 1.0f) << "a parameter the state lacks goes back to its default";
    EXPECT_EQ(rig.unmatched, (std::vector<std::pair<juce::String, float>> { { "ghost", 0.25f } }));
    EXPECT_EQ(rig.signals, juce::StringArray({ "before", "transaction ended", "loaded" }));
    EXPECT_EQ(rig.curve.events, juce::StringArray({ "before", "loaded" }));

    EXPECT_EQ(rig.undo.getUndoDescriptions(), juce::StringArray("switch sound"));
    ASSERT_TRUE(rig.undo.undo());
    EXPECT_TRUE(rig.curve.tree.isEquivalentTo(curve_before));
    EXPECT_TRUE(rig.wave.tree.isEquivalentTo(wave_before));
    EXPECT_EQ(rig.state.get_patch_name(), "PRESET");
    EXPECT_FLOAT_EQ(rig.host_value("master_gain"), 1.0f);
    EXPECT_FLOAT_EQ(rig.host_value("clip_on"), 0.0f);
}

TEST(StateLoading, KeptParametersSurviveTheLoad)
{
    LoadedRig rig;
    rig.state.set_plugin_state(make_received_state(), "switch sound", { "master_gain", "clip_on" });
    EXPECT_FLOAT_EQ(rig.host_value("master_gain"), 1.0f);
    EXPECT_FLOAT_EQ(rig.host_value("clip_on"), 0.0f);
}

TEST(StateLoading, WritesItsLinesInOrderAndSettlesTheFlagLater)
{
    LoadedRig rig;
    rig.state.set_dirty(true);
    rig.state.set_plugin_state(make_received_state(), "switch sound", {});

    const auto lines = rig.log.messages();
    const juce::StringArray during { "TheState::set_plugin_state starts ...", "before copying new state",
                                     "unsaved state property changed to false", "_any_property_not_updated 1: false",
                                     "TheState::set_plugin_state ended." };
    int next = 0;
    for (const auto& line : lines)
        if (next < during.size() && line == during[next])
            ++next;
    EXPECT_EQ(next, during.size()) << lines.joinIntoString("\n");

    ASSERT_TRUE(pump_until([&] { return rig.log.messages().contains("dirty flag counter after delay reached 0"); }));
    const auto later = rig.log.messages();
    EXPECT_LT(later.indexOf("_any_property_not_updated 2: false"),
              later.indexOf("dirty flag counter after delay reached 0"));
}

TEST(StateLoading, PartsReactingWithinTheSettlingTimeLeaveTheStateClean)
{
    LoadedRig rig;
    rig.state.set_dirty(true);
    rig.state._on_state_loaded.connect(rig.receiver, [&rig] {
        // A part's asynchronous reaction, as wave parts re-publish their samples after a load.
        juce::Timer::callAfterDelay(100, [&rig] { rig.curve.tree.getChild(0).setProperty("x", 0.3, nullptr); });
    });

    rig.state.set_plugin_state(make_received_state(), "switch sound", {});
    EXPECT_FALSE(rig.state.is_dirty());
    pump_messages(300);
    EXPECT_EQ(static_cast<double>(rig.curve.tree.getChild(0)["x"]), 0.3);
    EXPECT_FALSE(rig.state.is_dirty());
    pump_messages(300);
    EXPECT_FALSE(rig.state.is_dirty());

    rig.curve.tree.setProperty("level", 0.6, &rig.undo);
    EXPECT_TRUE(rig.state.is_dirty()) << "a user's change after the settling time counts";
}

// A corrupt or hand-edited patch may hold "nan" or "inf" for a parameter; the value would reach
// the audio and make every later save undefined.
TEST(StateLoading, ParametersWithoutAFiniteValueKeepTheirDefault)
{
    for (const char* text : { "nan", "inf", "-inf" })
    {
        SCOPED_TRACE(text);
        LoadedRig rig;
        auto state = make_received_state();
        state.getChildWithProperty(StateIds::id, "master_gain").setProperty(StateIds::value, text, nullptr);

        rig.state.set_plugin_state(state, "switch sound", {});

        auto& parameter = rig.host.processor.parameter("master_gain");
        const juce::AudioProcessorParameter& base = parameter;
        EXPECT_EQ(parameter.get(), parameter.convertFrom0to1(base.getDefaultValue()));
        const auto saved = rig.blob();
        const auto tree = read_state_blob(saved.getData(), static_cast<int>(saved.getSize()));
        const auto saved_param = tree.getChildWithProperty("id", "master_gain");
        ASSERT_TRUE(saved_param.isValid());
        EXPECT_EQ(static_cast<double>(saved_param["value"]), static_cast<double>(parameter.get()));
    }
}

TEST(StateLoading, AStateWithoutPartsIsRefusedAndChangesNothing)
{
    LoadedRig rig;
    const auto before = rig.blob();
    auto received = make_received_state();
    received.removeChild(received.getChildWithName(StateIds::PARTS), nullptr);

    rig.state.set_plugin_state(received, "switch sound", {});

    EXPECT_TRUE(rig.log.messages().contains("ERROR - can't set new plugin state - format error" + error_line_suffix()));
    EXPECT_EQ(rig.messages, juce::StringArray("error: Can't load - invalid format!"));
    EXPECT_EQ(rig.signals, juce::StringArray({ "before", "transaction ended", "loaded" }));
    EXPECT_EQ(rig.blob(), before);
    EXPECT_FALSE(rig.undo.canUndo());
}

TEST(StateLoading, RefusedChildrenAndPropertiesAreHonoured)
{
    LoadedRig rig;
    rig.curve.accepts_children = false;
    rig.curve.refused_property = "level";

    rig.state.set_plugin_state(make_received_state(), "switch sound", {});

    EXPECT_EQ(rig.curve.tree.getNumChildren(), 0);
    EXPECT_EQ(static_cast<double>(rig.curve.tree["level"]), 0.5);
    EXPECT_TRUE(rig.log.messages().contains("property not updated: level"));
    pump_messages(600);
    EXPECT_TRUE(rig.state.is_dirty()) << "the loaded state differs from the one received";
}

TEST(StateLoading, LoadingTheSameStateAgainReplacesEveryChild)
{
    LoadedRig rig;
    const auto blob = rig.blob();
    CountingListener listener;
    rig.state.add_listener(&listener);
    ASSERT_TRUE(rig.state.set_plugin_state_from_data(blob.getData(), static_cast<int>(blob.getSize()), true, {}));
    EXPECT_EQ(listener.added, 2);
    EXPECT_EQ(listener.removed, 2);
}

// Runs a host's state restore on a thread of its own while the message loop runs.
void restore_from_host_thread(StateRig& rig, const juce::MemoryBlock& blob, std::atomic<bool>& done,
                              std::atomic<bool>& loaded_on_return)
{
    std::thread host([&] {
        rig.state.set_plugin_state_from_data(blob.getData(), static_cast<int>(blob.getSize()), true, {});
        {
            // A posted load may be running on the message thread right now: the tree is only
            // looked at while that thread is held.
            const juce::MessageManagerLock message_thread_held;
            loaded_on_return = rig.curve.tree.getNumChildren() == 2;
        }
        done = true;
    });
    EXPECT_TRUE(pump_until([&] { return done.load(); }, 10000));
    host.join();
}

juce::MemoryBlock received_blob()
{
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary(*make_received_state().createXml(), blob);
    return blob;
}

TEST(StateLoading, AHostThreadsRestoreIsPostedToTheMessageThread)
{
    LoadedRig rig;
    std::atomic<bool> done { false }, loaded_on_return { false };

    restore_from_host_thread(rig, received_blob(), done, loaded_on_return);

    ASSERT_TRUE(pump_until([&] { return rig.curve.tree.getNumChildren() == 2; }));
    EXPECT_EQ(rig.curve.load_thread, juce::MessageManager::getInstance()->getCurrentMessageThread());
}

// A host may play right after its restore returns, however late the message thread gets to the
// posted load: the caller waits for the load itself, not for a fixed time.
TEST(StateLoading, AHostThreadsRestoreHasRunWhenItsCallReturnsHoweverBusyTheMessageThreadIs)
{
    LoadedRig rig;
    std::atomic<bool> done { false }, loaded_on_return { false };
    const auto blob = received_blob();
    std::thread host([&] {
        rig.state.set_plugin_state_from_data(blob.getData(), static_cast<int>(blob.getSize()), true, {});
        // Read without the message manager's lock, whose request would queue behind the posted
        // load: here the load has either finished or not begun, as the message thread sleeps.
        loaded_on_return = rig.curve.tree.getNumChildren() == 2;
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the message thread is busy
    EXPECT_FALSE(done) << "the caller still waits";
    EXPECT_TRUE(pump_until([&] { return done.load(); }, 10000));
    host.join();
    EXPECT_TRUE(loaded_on_return);
}

// The route the processor chooses for the validator host without an editor.
TEST(StateLoading, ARestoreOnTheCallingThreadHasHappenedWhenItsCallReturns)
{
    LoadedRig rig;
    rig.state.set_off_thread_load_route([] { return LoadRoute::in_place_holding_message_lock; });
    rig.state.set_wait_before_load_ms(20);
    std::atomic<bool> done { false }, loaded_on_return { false };

    restore_from_host_thread(rig, received_blob(), done, loaded_on_return);

    EXPECT_TRUE(loaded_on_return);
    EXPECT_NE(rig.curve.load_thread, juce::MessageManager::getInstance()->getCurrentMessageThread());
    EXPECT_TRUE(rig.curve.load_held_message_lock) << "the message thread's timers must not run meanwhile";
    pump_messages(600);
    EXPECT_FALSE(rig.state.is_dirty());
}

// The route and wait the processor chooses for the validator host with an open editor.
TEST(StateLoading, APostedRestoreWithAWaitStillRunsOnTheMessageThread)
{
    LoadedRig rig;
    rig.state.set_off_thread_load_route([] { return LoadRoute::post_to_message_thread; });
    rig.state.set_wait_before_load_ms(20);
    std::atomic<bool> done { false }, loaded_on_return { false };

    restore_from_host_thread(rig, received_blob(), done, loaded_on_return);

    ASSERT_TRUE(pump_until([&] { return rig.curve.tree.getNumChildren() == 2; }));
    EXPECT_EQ(rig.curve.load_thread, juce::MessageManager::getInstance()->getCurrentMessageThread());
}

TEST(StateLocking, TreeChangesUnderTheHostTreeLockNeverWaitForTheStateLock)
{
    // Saving for the host takes the state lock, then the host-tree lock. Were any reaction to
    // a parameter flush (which runs under the host-tree lock) to take the state lock, the two
    // would deadlock; here the state lock is held elsewhere while the message thread flushes.
    StateRig rig;
    std::atomic<bool> flushed { false }, flushed_while_held { false };
    std::thread holder([&] {
        const LockWithCounter::ScopedLock guard(*rig.lock);
        const auto deadline = juce::Time::getMillisecondCounter() + 2000;
        while (! flushed && juce::Time::getMillisecondCounter() < deadline)
            std::this_thread::yield();
        flushed_while_held = flushed.load();
    });
    while (rig.lock->get_holders() == 0)
        std::this_thread::yield();

    rig.set_host_value("master_gain", 2.5f);
    rig.host_state.copyState();
    flushed = true;
    holder.join();

    EXPECT_TRUE(flushed_while_held);
    EXPECT_TRUE(pump_until([&] { return rig.state.is_dirty(); })) << "the change still marks the state dirty";
}

} // namespace state_loading_tests_cpp
} // namespace vlmr::test
