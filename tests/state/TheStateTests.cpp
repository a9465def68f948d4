/*
 * Tests the state owner that hangs a parts subtree under the host parameter tree. It covers
 * registering parts and listeners, forwarding each child and property change to listeners whose
 * type filter matches, keeping the dirty flag and patch name through the undo manager, and
 * carrying dirty marks raised by parameter flushes or other threads onto the message thread. The
 * fixture builds a two-parameter host tree and a fresh TheState per test, sharing one undo
 * manager, and logs every unsaved-state signal as "1" or "0". A last group runs a saving thread
 * against parameter flushes to check that the two locks are always taken in one order.
 */
#include "state/TheState.h"

#include "foundation/MessageThreadRelay.h"
#include "identifiers/StateIds.h"
#include "state/VlmrUndoManager.h"
#include "support/BareProcessor.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>

namespace vlmr
{
namespace the_state_tests_cpp
{

using test::BareProcessor;

const juce::Identifier gain_curve { "Gain_Curve" };
const juce::Identifier wave_1 { "WAVE_1" };
const juce::Identifier crv_pnt { "crv_pnt" };
const juce::Identifier level { "level" };

// Two float parameters, each 0..1 with default 0.5, so the host tree gets exactly two PARAM
// children ahead of the parts node that the layout test counts.
juce::AudioProcessorValueTreeState::ParameterLayout make_layout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add(std::make_unique<juce::AudioParameterFloat>(juce::ParameterID { "drive", 1 }, "Drive",
                                                           juce::NormalisableRange<float>(0.0f, 1.0f), 0.5f));
    layout.add(std::make_unique<juce::AudioParameterFloat>(juce::ParameterID { "tone", 1 }, "Tone",
                                                           juce::NormalisableRange<float>(0.0f, 1.0f), 0.5f));
    return layout;
}

// Mixin that logs each callback as one string, so a test can compare the whole ordered sequence a
// listener received against a StringArray. TestPart uses it too, which lets tests check that a
// part hears the same callbacks as a listener.
template <typename Base>
struct Recording : Base
{
    using Base::Base;

    void on_child_added(juce::ValueTree& parent, juce::ValueTree& child) override
    {
        events.add("added " + parent.getType().toString() + "/" + child.getType().toString());
    }
    // The index is the position the child held before it was removed.
    void on_child_removed(juce::ValueTree& parent, juce::ValueTree& child, int index) override
    {
        events.add("removed " + parent.getType().toString() + "/" + child.getType().toString() + " " +
                   juce::String(index));
    }
    void on_child_order_changed(juce::ValueTree& parent, int old_index, int new_index) override
    {
        events.add("moved " + parent.getType().toString() + " " + juce::String(old_index) + ">" +
                   juce::String(new_index));
    }
    void on_property_changed(juce::ValueTree& tree, const juce::Identifier& property) override
    {
        events.add("property " + tree.getType().toString() + "." + property.toString());
    }

    juce::StringArray events;
};

using RecordingListener = Recording<TheState::Listener>;

// The tree is made once in the constructor with level 0.5, and accept_tree takes anything. Edits
// through curve.tree are therefore edits to the very subtree TheState hangs under the parts node.
struct TestPart : Recording<TheState::Part>
{
    explicit TestPart(const juce::Identifier& type) : Recording(type), tree(make_state_node(type))
    {
        tree.setProperty(level, 0.5f, nullptr);
    }

    juce::ValueTree get_tree() override { return tree; }
    bool accept_tree(juce::ValueTree) override { return true; }

    juce::ValueTree tree;
};

// The host parameter tree of one instance with its state owner, as the model builds them.
class StateFixture : public testing::Test
{
protected:
    // Passing false gives the framework's tree no undo manager, for LockOrderTests. undo is
    // declared before host_state, so it already exists when host_state is built from it.
    explicit StateFixture(bool host_tree_uses_undo = true)
        : host_state(processor, host_tree_uses_undo ? &undo : nullptr, "Brimvale_Plugin", make_layout())
    {}

    void SetUp() override
    {
        // Built after the host tree, so its parts node follows the PARAM children; no registry is
        // passed. The history is cleared afterwards so each test starts with nothing to undo,
        // whatever construction recorded.
        state = std::make_unique<TheState>(nullptr, lock, &host_state, &undo, nullptr);
        undo.clearUndoHistory();
        state->_on_unsaved_state_change.connect(receiver, [this](bool value) { dirty_signals.add(value ? "1" : "0"); });
    }

    juce::RangedAudioParameter& parameter(const char* id) { return *host_state.getParameter(id); }

    BareProcessor processor;
    VlmrUndoManager undo { -1, 30000, 500 };
    juce::AudioProcessorValueTreeState host_state;
    std::shared_ptr<LockWithCounter> lock = std::make_shared<LockWithCounter>();
    std::unique_ptr<TheState> state;
    Receiver receiver;
    juce::StringArray dirty_signals;
};

class TheStateTests : public StateFixture
{};

// Across 1000 draws no id may repeat. Index 12 is the version nibble and index 16 carries the
// variant bits, so it must be one of 8, 9, a or b. The node holds nothing but its id.
TEST(MakeStateNode, GivesAFreshVersion4UuidAsLowerCaseHex)
{
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i)
    {
        const auto node = make_state_node(StateIds::MOD);
        ASSERT_TRUE(node.hasType(StateIds::MOD));
        ASSERT_EQ(node.getNumProperties(), 1);
        const auto id = node[StateIds::object_id].toString();
        ASSERT_EQ(id.length(), 32) << id;
        ASSERT_TRUE(id.containsOnly("0123456789abcdef")) << id;
        ASSERT_EQ(id[12], '4') << id;
        ASSERT_TRUE(juce::String("89ab").containsChar(id[16])) << id;
        seen.insert(id.toStdString());
    }
    EXPECT_EQ(seen.size(), 1000u);
}

// The two PARAM nodes from make_layout come first, so the parts node is child 2. It starts with an
// id and a dirty property but no name or filename, so the getters fall back to "PRESET" and the
// empty string. The default-state copy hangs nowhere.
TEST_F(TheStateTests, HangsPartsAfterTheParamNodesOfTheHostTree)
{
    const auto root = host_state.state;
    ASSERT_EQ(root.getNumChildren(), 3);
    EXPECT_TRUE(root.getChild(0).hasType(StateIds::PARAM));
    EXPECT_TRUE(root.getChild(1).hasType(StateIds::PARAM));
    EXPECT_EQ(root.getChild(2), state->get_parts_tree());

    const auto parts = state->get_parts_tree();
    EXPECT_TRUE(parts.hasType(StateIds::PARTS));
    EXPECT_EQ(parts[StateIds::object_id].toString().length(), 32);
    EXPECT_TRUE(parts.hasProperty(StateIds::dirty));
    EXPECT_FALSE(parts.hasProperty(StateIds::PATCH_NAME));
    EXPECT_FALSE(parts.hasProperty(StateIds::PATCH_FILENAME));
    EXPECT_FALSE(state->is_dirty());
    EXPECT_EQ(state->get_patch_name(), "PRESET");
    EXPECT_EQ(state->get_patch_filename(), "");

    EXPECT_TRUE(state->get_default_state().hasType(StateIds::DEFAULT_STATE));
    EXPECT_FALSE(state->get_default_state().getParent().isValid());
    EXPECT_FALSE(undo.canUndo());
}

// The default copy is taken at registration, so later edits to curve.tree leave defaults' child 0
// with no children and level 0.5. Those edits still reach the listener and the edited part, but
// not the other part.
TEST_F(TheStateTests, RegisteredPartsKeepAPristineDefaultCopyAndMarkNothing)
{
    TestPart curve(gain_curve);
    TestPart wave(wave_1);
    RecordingListener all;
    state->add_listener(&all);
    state->add_part(&curve);
    state->add_part(&wave);

    EXPECT_EQ(state->get_num_parts(), 2);
    EXPECT_EQ(state->get_parts_tree().getChild(0), curve.tree);
    EXPECT_EQ(state->get_parts_tree().getChild(1), wave.tree);
    EXPECT_EQ(state->find_part(gain_curve), &curve);
    EXPECT_EQ(state->find_part(wave_1), &wave);
    EXPECT_EQ(state->find_part(crv_pnt), nullptr);

    const auto defaults = state->get_default_state();
    ASSERT_EQ(defaults.getNumChildren(), 2);
    EXPECT_TRUE(defaults.getChild(0).isEquivalentTo(curve.tree));

    curve.tree.appendChild(juce::ValueTree(crv_pnt), nullptr);
    curve.tree.setProperty(level, 0.9f, nullptr);
    EXPECT_EQ(defaults.getChild(0).getNumChildren(), 0);
    EXPECT_EQ(static_cast<float>(defaults.getChild(0)[level]), 0.5f);

    EXPECT_EQ(all.events, juce::StringArray("added Gain_Curve/crv_pnt", "property Gain_Curve.level"));
    EXPECT_EQ(curve.events, all.events);
    EXPECT_TRUE(wave.events.isEmpty());
}

// curves_only carries a type filter and hears only changes under Gain_Curve, while the wave edit
// reaches just all and wave. Each part hears only changes inside its own tree.
TEST_F(TheStateTests, ForwardsChangesToInterestedListenersAndMarksDirty)
{
    TestPart curve(gain_curve);
    TestPart wave(wave_1);
    RecordingListener all;
    RecordingListener curves_only(gain_curve);
    state->add_listener(&all);
    state->add_listener(&curves_only);
    state->add_part(&curve);
    state->add_part(&wave);

    juce::ValueTree point(crv_pnt);
    curve.tree.appendChild(point, nullptr);
    EXPECT_TRUE(state->is_dirty());

    point.setProperty("t", 0.25, nullptr);
    curve.tree.appendChild(juce::ValueTree(crv_pnt), nullptr);
    // Reported as old index 0 and new index 1. The removeChild(0) that follows reports index 0,
    // the place the moved-in child held when it was removed.
    curve.tree.moveChild(0, 1, nullptr);
    curve.tree.setProperty(level, 0.75f, nullptr);
    curve.tree.removeChild(0, nullptr);
    wave.tree.setProperty(level, 0.1f, nullptr);

    const juce::StringArray curve_events { "added Gain_Curve/crv_pnt", "added Gain_Curve/crv_pnt",
                                           "moved Gain_Curve 0>1", "property Gain_Curve.level",
                                           "removed Gain_Curve/crv_pnt 0" };
    EXPECT_EQ(curves_only.events, curve_events);
    EXPECT_EQ(curve.events, curve_events);

    auto all_events = curve_events;
    all_events.add("property WAVE_1.level");
    EXPECT_EQ(all.events, all_events);
    EXPECT_EQ(wave.events, juce::StringArray("property WAVE_1.level"));
}

TEST_F(TheStateTests, PropertyWithoutDefaultIsStillForwarded)
{
    TestPart curve(gain_curve);
    state->add_part(&curve);
    curve.tree.setProperty("unknown", 1, nullptr);
    EXPECT_EQ(curve.events, juce::StringArray("property Gain_Curve.unknown"));
    EXPECT_TRUE(state->is_dirty());
}

// A listener added twice hears each change twice. Destroying it drops every link it held, so the
// link count returns to links_before while changes still reach the part. remove_listener drops
// both registrations at once.
TEST_F(TheStateTests, ListenerRegisteredTwiceHearsTwiceAndGoesCompletely)
{
    TestPart curve(gain_curve);
    state->add_part(&curve);
    const auto links_before = state->get_links().size();

    auto twice = std::make_unique<RecordingListener>();
    state->add_listener(twice.get());
    state->add_listener(twice.get());
    curve.tree.setProperty(level, 0.7f, nullptr);
    EXPECT_EQ(twice->events.size(), 2);

    twice.reset();
    EXPECT_EQ(state->get_links().size(), links_before);
    curve.tree.setProperty(level, 0.8f, nullptr);
    EXPECT_EQ(curve.events.size(), 2);

    RecordingListener removed;
    state->add_listener(&removed);
    state->add_listener(&removed);
    state->remove_listener(&removed);
    curve.tree.setProperty(level, 0.9f, nullptr);
    EXPECT_TRUE(removed.events.isEmpty());
}

// killer is added first and destroys victim while a change is being delivered. The test passes
// only if delivery then skips victim rather than calling into freed memory; victim ending null
// shows killer actually ran.
TEST_F(TheStateTests, ListenerDestroyedByAnEarlierListenerIsSkipped)
{
    TestPart curve(gain_curve);
    state->add_part(&curve);
    auto victim = std::make_unique<RecordingListener>();

    struct Killer : TheState::Listener
    {
        std::unique_ptr<RecordingListener>* victim;
        void on_property_changed(juce::ValueTree&, const juce::Identifier&) override { victim->reset(); }
    } killer;
    killer.victim = &victim;

    state->add_listener(&killer);
    state->add_listener(victim.get());
    curve.tree.setProperty(level, 0.2f, nullptr);
    EXPECT_EQ(victim, nullptr);
}

// Once the part is destroyed, find_part returns null but get_num_parts still counts 1. An edit to
// the orphaned tree must not call into the freed part.
TEST_F(TheStateTests, PartDestroyedBeforeTheStateLeavesNoDanglingEntry)
{
    auto curve = std::make_unique<TestPart>(gain_curve);
    state->add_part(curve.get());
    auto tree = curve->tree;
    curve.reset();

    EXPECT_EQ(state->find_part(gain_curve), nullptr);
    tree.setProperty(level, 0.3f, nullptr);
    EXPECT_EQ(state->get_num_parts(), 1);
}

// Two set_dirty(true) calls in one transaction produce one undoable action and one signal. Undoing
// that action clears the flag and emits "0".
TEST_F(TheStateTests, DirtyFlagGoesThroughTheUndoManagerOnce)
{
    undo.begin_transaction("first");
    state->set_dirty(true);
    state->set_dirty(true);
    EXPECT_TRUE(state->is_dirty());
    EXPECT_EQ(dirty_signals, juce::StringArray("1"));
    EXPECT_EQ(undo.getNumActionsInCurrentTransaction(), 1);

    undo.undo();
    EXPECT_FALSE(state->is_dirty());
    EXPECT_EQ(dirty_signals, juce::StringArray("1", "0"));
}

// An edit recorded with the undo manager raises the dirty flag in the same transaction. Undo
// therefore restores both level and flag, and redo sets both again.
TEST_F(TheStateTests, UndoingAnEditRestoresTheFlagItRaised)
{
    TestPart curve(gain_curve);
    state->add_part(&curve);

    undo.begin_transaction("edit");
    curve.tree.setProperty(level, 0.9f, &undo);
    EXPECT_TRUE(state->is_dirty());

    undo.undo();
    EXPECT_FALSE(state->is_dirty());
    EXPECT_EQ(static_cast<float>(curve.tree[level]), 0.5f);

    undo.redo();
    EXPECT_TRUE(state->is_dirty());
    EXPECT_EQ(static_cast<float>(curve.tree[level]), 0.9f);
}

// The fixture's state is destroyed and its parts node removed, so the host tree holds no parts
// node when plain is built. With a null undo manager, name and flag changes apply at once and the
// shared history stays empty.
TEST_F(TheStateTests, WithoutUndoManagerChangesAreDirect)
{
    state.reset();
    host_state.state.removeChild(host_state.state.getChildWithName(StateIds::PARTS), nullptr);
    TheState plain(nullptr, lock, &host_state, nullptr, nullptr);
    EXPECT_EQ(plain.set_patch_name("Solo", true), "Solo");
    plain.set_dirty(true);
    EXPECT_EQ(plain.get_patch_name(), "Solo");
    EXPECT_TRUE(plain.is_dirty());
    EXPECT_FALSE(undo.canUndo());
}

// "  Big: Kick?  " is trimmed and loses ':' and '?', giving "Big Kick", one signal and an undo
// entry named "change patchname". "Big Kick/" cleans to the current name, so nothing is signalled
// or recorded. "////" cleans to nothing and falls back to "PRESET", a real change. Fifty x's are
// cut to 40, which makes three signals in all.
TEST_F(TheStateTests, PatchNameIsCleanedAndRenamedInItsOwnTransaction)
{
    int name_signals = 0;
    state->_on_patch_name_changed.connect(receiver, [&] { ++name_signals; });

    EXPECT_EQ(state->set_patch_name("  Big: Kick?  ", true), "Big Kick");
    EXPECT_EQ(state->get_patch_name(), "Big Kick");
    EXPECT_EQ(name_signals, 1);
    EXPECT_TRUE(state->is_dirty());
    EXPECT_EQ(undo.getUndoDescription(), "change patchname");

    undo.clearUndoHistory();
    EXPECT_EQ(state->set_patch_name("Big Kick/", true), "Big Kick");
    EXPECT_EQ(name_signals, 1);
    EXPECT_FALSE(undo.canUndo());

    EXPECT_EQ(state->set_patch_name("////", true), "PRESET");
    EXPECT_EQ(state->get_patch_name(), "PRESET");
    EXPECT_EQ(state->set_patch_name(juce::String::repeatedString("x", 50), false),
              juce::String::repeatedString("x", 40));
    EXPECT_EQ(name_signals, 3);
}

// While no name has been stored, a name that cleans to "PRESET" writes no property, records no
// undo step and leaves the flag clear.
TEST_F(TheStateTests, PatchNameCleaningToTheDefaultChangesNothingWhileUnnamed)
{
    EXPECT_EQ(state->set_patch_name("??", true), "PRESET");
    EXPECT_FALSE(state->get_parts_tree().hasProperty(StateIds::PATCH_NAME));
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(state->is_dirty());
}

TEST_F(TheStateTests, PatchFileNameIsAnnounced)
{
    int filename_signals = 0;
    state->_on_patch_filename_changed.connect(receiver, [&] { ++filename_signals; });
    state->set_patch_filename("/tmp/Kick.Brimvale");
    EXPECT_EQ(state->get_patch_filename(), "/tmp/Kick.Brimvale");
    EXPECT_EQ(filename_signals, 1);
}

// copyState flushes the parameter value into the host tree. The dirty mark is then awaited by
// pumping messages, and it must arrive as exactly one signal.
TEST_F(TheStateTests, HostParameterChangeMarksDirtyOnTheMessageThread)
{
    parameter("drive").setValueNotifyingHost(0.9f);
    host_state.copyState();
    EXPECT_TRUE(test::pump_until([this] { return state->is_dirty(); }));
    EXPECT_EQ(dirty_signals, juce::StringArray("1"));
}

// The flush runs on a separate thread that holds the state lock, as a host save would. The handler
// notes any signal that arrives off the message thread, and none may.
TEST_F(TheStateTests, StateCopiedOnAHostThreadMarksDirtyOnTheMessageThread)
{
    std::atomic<bool> signal_off_message_thread { false };
    state->_on_unsaved_state_change.connect(receiver, [&](bool) {
        if (! juce::MessageManager::existsAndIsCurrentThread())
            signal_off_message_thread = true;
    });

    std::thread host_thread([this] {
        parameter("tone").setValueNotifyingHost(0.1f);
        const LockWithCounter::ScopedLock guard(*lock);
        host_state.copyState();
    });
    host_thread.join();

    EXPECT_TRUE(test::pump_until([this] { return state->is_dirty(); }));
    EXPECT_FALSE(signal_off_message_thread);
}

// The flag is awaited by pumping messages, and the change must still land in the undo history.
TEST_F(TheStateTests, DirtyFlagSetOffTheMessageThreadIsCarriedThere)
{
    std::thread other([this] { state->set_dirty(true); });
    other.join();
    EXPECT_TRUE(test::pump_until([this] { return state->is_dirty(); }));
    EXPECT_TRUE(undo.canUndo());
}

// A listener with no type is interested in everything, even an invalid tree. A typed one is
// interested in a tree of its type and in any descendant of one, but not in ancestors, unrelated
// types or an invalid tree.
TEST(TheStateListener, InterestFollowsTheTypeFilterUpTheTree)
{
    juce::ValueTree curve(gain_curve);
    juce::ValueTree point(crv_pnt);
    curve.appendChild(point, nullptr);

    const RecordingListener everything;
    const RecordingListener curves(gain_curve);
    const RecordingListener points(crv_pnt);
    EXPECT_TRUE(everything.is_interested_in({}));
    EXPECT_FALSE(curves.is_interested_in({}));
    EXPECT_TRUE(curves.is_interested_in(curve));
    EXPECT_TRUE(curves.is_interested_in(point));
    EXPECT_FALSE(points.is_interested_in(curve));
    EXPECT_FALSE(curves.is_interested_in(juce::ValueTree(wave_1)));
}

// After the state is gone its parts node stays in the host tree. Later edits and parameter flushes
// must reach no freed object while messages are pumped.
TEST_F(TheStateTests, DestroyedStateLeavesPartsAndHearsNothing)
{
    const auto parts = state->get_parts_tree();
    state.reset();
    auto root = host_state.state;
    EXPECT_EQ(root.getChildWithName(StateIds::PARTS), parts);
    juce::ValueTree(parts).setProperty(StateIds::PATCH_NAME, "after", nullptr);
    parameter("drive").setValueNotifyingHost(0.2f);
    host_state.copyState();
    test::pump_messages(30);
}

// The framework's parameter tree holds no undo manager here: writing parameter
// values from two threads through one undo history is a separate hazard, and this
// test is about the lock order alone.
class LockOrderTests : public StateFixture
{
protected:
    LockOrderTests() : StateFixture(false) {}
};

// A save holds the state lock and then wants the host-tree lock; a parameter flush
// on the message thread holds the host-tree lock and reaches the dirty flag. If the
// flag took the state lock there, the two would wait for each other for ever.
TEST_F(LockOrderTests, SavingWhileParametersChangeNeverDeadlocks)
{
    // A deadlock would hang the test for ever. The watchdog therefore waits up to 60 seconds for
    // finished and otherwise ends the whole process with _Exit, because blocked threads could
    // never be joined.
    std::mutex watchdog_mutex;
    std::condition_variable watchdog_wake;
    bool finished = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> hold(watchdog_mutex);
        if (! watchdog_wake.wait_for(hold, std::chrono::seconds(60), [&] { return finished; }))
        {
            std::fputs("SavingWhileParametersChangeNeverDeadlocks: deadlock between the state lock and the "
                       "host-tree lock\n",
                       stderr);
            std::_Exit(EXIT_FAILURE);
        }
    });

    std::atomic<bool> stop { false };
    std::atomic<int> saves { 0 };
    // Takes the locks in save order on every pass: state lock first, then the host-tree lock
    // inside copyState.
    std::thread saver([&] {
        while (! stop)
        {
            const LockWithCounter::ScopedLock guard(*lock);
            host_state.copyState();
            ++saves;
        }
    });

    int flips = 0;
    const auto end = juce::Time::getMillisecondCounter() + 500;
    // Runs for at least 500 ms and until at least 100 saves, so the two lock orders meet many
    // times.
    while (juce::Time::getMillisecondCounter() < end || saves < 100)
    {
        // Clearing first makes each parameter write a fresh dirty mark. Alternating 0.8 and 0.2
        // keeps every write a real change.
        state->set_dirty(false);
        parameter("drive").setValueNotifyingHost((flips % 2) != 0 ? 0.2f : 0.8f);
        // The framework's own timer flushes the same way: host-tree lock first.
        host_state.copyState();
        // Runs relayed work here, so the dirty mark is handled while the saver may be holding the
        // state lock.
        MessageThreadRelay::deliver_pending();
        ++flips;
    }

    stop = true;
    saver.join();
    {
        const std::lock_guard<std::mutex> hold(watchdog_mutex);
        finished = true;
    }
    watchdog_wake.notify_one();
    watchdog.join();

    EXPECT_GT(flips, 100);
    EXPECT_TRUE(test::pump_until([this] { return state->is_dirty(); }));
    // No thread may still hold the state lock once the saver has exited.
    EXPECT_EQ(lock->get_holders(), 0);
}

} // namespace the_state_tests_cpp
} // namespace vlmr
