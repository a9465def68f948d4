/*
 * Exercises the signal and receiver connection system: slots join a Signal through a Receiver, run
 * in connection order on emit, and are removed from both ends when either end is destroyed. The
 * cases pin down several behaviours. A nested emit of the same signal is dropped, and a slot added
 * during an emit first runs on the next emit. Receivers, or the signal itself, may be destroyed
 * from inside a running slot. emit returns true only when the signal died during the emit, and
 * SafeEmitter uses this to stop a chain of emits once its signal or a watched component is gone.
 */
#include "foundation/SafeEmitter.h"
#include "foundation/Signal.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace vlmr
{
namespace signal_tests_cpp
{

// Writes "<name><value>" into a shared log for every call, so order is visible.
struct Recorder : Receiver
{
    // Holds the log by reference, so the vector must outlive the recorder.
    Recorder(std::vector<std::string>& log_to, std::string name_) : log(log_to), name(std::move(name_)) {}

    void on_int(int value) { log.push_back(name + std::to_string(value)); }
    // The extra "c" tells the const member apart in the log, showing that a pointer to a const
    // member can be connected too.
    void on_int_const(int value) const { log.push_back(name + "c" + std::to_string(value)); }

    std::vector<std::string>& log;
    std::string name;
};

// Checks whether `object` lists `other` among its links, to confirm that a connection was
// registered on the receiver's side as well.
bool links_contain(const Linkable& object, const Linkable* other)
{
    const auto& links = object.get_links();
    return std::find(links.begin(), links.end(), other) != links.end();
}

TEST(Signal, EmitWithoutSlotsReturnsFalse)
{
    Signal<int> signal;
    // An emit with no slots still returns false, because false only says the signal survived the
    // emit.
    EXPECT_FALSE(signal.emit(1));
    EXPECT_EQ(signal.get_debug_name(), "w/o debug name");
}

TEST(Signal, SlotsRunInConnectionOrderWithFreeAndMemberFunctions)
{
    std::vector<std::string> log;
    Recorder a(log, "a"), b(log, "b");
    Signal<int> signal("Owner::_on_thing");
    signal.connect(a, &Recorder::on_int);
    // The lambda is tied to receiver b even though it never touches b, so its lifetime follows b.
    signal.connect(b, [&](int v) { log.push_back("lambda" + std::to_string(v)); });
    signal.connect(b, &Recorder::on_int_const);

    // The log order a, lambda, bc matches the order of the three connect calls, whatever the kind
    // of callable.
    EXPECT_FALSE(signal.emit(7));
    EXPECT_EQ(log, (std::vector<std::string> { "a7", "lambda7", "bc7" }));
    EXPECT_EQ(signal.get_debug_name(), "Owner::_on_thing");
}

TEST(Signal, ValueArgumentsAreCopiedForEachSlotAndReferencesPassedThrough)
{
    Receiver r;
    Signal<juce::String> by_value;
    std::vector<juce::String> seen;
    // The first slot changes its own copy, and the second still sees "text", so each slot gets a
    // separate copy of a by-value argument.
    by_value.connect(r, [&](juce::String s) {
        seen.push_back(s);
        s = "changed";
    });
    by_value.connect(r, [&](juce::String s) { seen.push_back(s); });
    by_value.emit("text");
    EXPECT_EQ(seen, (std::vector<juce::String> { "text", "text" }));

    Signal<int&> by_reference;
    by_reference.connect(r, [](int& v) { v += 1; });
    by_reference.connect(r, [](int& v) { v *= 10; });
    int value = 1;
    by_reference.emit(value);
    // Both slots share one int in order: (1 + 1) * 10 = 20, whereas the reverse order would give
    // 11.
    EXPECT_EQ(value, 20);
}

TEST(Signal, ReentrantEmitIsDroppedAndReturnsFalse)
{
    Receiver r;
    Signal<int> signal;
    std::vector<int> calls;
    bool inner_result = true;
    signal.connect(r, [&](int v) {
        calls.push_back(v);
        // The nested emit runs no slot and returns false, so calls never gets 101 or -101.
        inner_result = signal.emit(v + 100);
    });
    signal.connect(r, [&](int v) { calls.push_back(-v); });

    EXPECT_FALSE(signal.emit(1));
    EXPECT_FALSE(inner_result);
    EXPECT_EQ(calls, (std::vector<int> { 1, -1 }));
    // The emitting flag is cleared again once the outer emit finishes.
    EXPECT_FALSE(signal.is_emitting());
}

TEST(Signal, SlotConnectedDuringEmitRunsFromTheNextEmitOn)
{
    Receiver r;
    Signal<> signal;
    int late_calls = 0;
    bool connected = false;
    signal.connect(r, [&] {
        // std::exchange returns false on the first call only, so the late slot is connected
        // exactly once.
        if (std::exchange(connected, true))
            return;
        signal.connect(r, [&] { ++late_calls; });
    });

    signal.emit();
    // A slot connected during an emit does not run in that same emit.
    EXPECT_EQ(late_calls, 0);
    signal.emit();
    EXPECT_EQ(late_calls, 1);
}

TEST(Signal, ReceiverDestroyedByEarlierSlotIsSkipped)
{
    std::vector<std::string> log;
    Receiver first;
    auto later = std::make_unique<Recorder>(log, "later");
    Recorder last(log, "last");
    Signal<int> signal;
    // This first slot destroys the Recorder behind the second slot before that slot's turn comes.
    signal.connect(first, [&](int) { later.reset(); });
    signal.connect(*later, &Recorder::on_int);
    signal.connect(last, &Recorder::on_int);

    EXPECT_FALSE(signal.emit(3));
    EXPECT_EQ(log, (std::vector<std::string> { "last3" }));
    // Destroying `later` removed its slot, leaving the slots of `first` and `last`.
    EXPECT_EQ(signal.get_num_slots(), 2u);
}

TEST(Signal, SlotThatDestroysItsOwnReceiverFinishesItsCall)
{
    // The running callable must outlive the removal of its own slot: the lambda
    // reads a capture after its receiver (and so its slot) is gone.
    auto receiver = std::make_unique<Receiver>();
    Signal<> signal;
    auto payload = std::make_shared<std::string>("still here");
    std::string read_after;
    // Resetting the receiver removes this very slot mid-call, and the payload, captured by value,
    // is read afterwards.
    signal.connect(*receiver, [&receiver, payload, &read_after] {
        receiver.reset();
        read_after = *payload;
    });

    EXPECT_FALSE(signal.emit());
    EXPECT_EQ(read_after, "still here");
    // The slot of the destroyed receiver is gone once the emit returns.
    EXPECT_EQ(signal.get_num_slots(), 0u);
}

TEST(Signal, SignalDestroyedBySlotStopsTheEmitAndReturnsTrue)
{
    Receiver r;
    auto signal = std::make_unique<Signal<int>>();
    std::vector<int> calls;
    signal->connect(r, [&](int v) { calls.push_back(v); });
    signal->connect(r, [&](int v) {
        calls.push_back(v * 10);
        // Destroying the signal here must keep the third slot from running.
        signal.reset();
    });
    signal->connect(r, [&](int v) { calls.push_back(v * 100); });

    // true tells the caller that the signal no longer exists and must not be touched.
    EXPECT_TRUE(signal->emit(2));
    EXPECT_EQ(calls, (std::vector<int> { 2, 20 }));
    // The dying signal removed its link from r, even though it was in the middle of an emit.
    EXPECT_TRUE(r.get_links().empty());
}

TEST(Signal, ReceiverConnectedTwiceGetsBothCallsAndLeavesNoLinkBehind)
{
    std::vector<std::string> log;
    Signal<int> signal;
    Receiver other;
    signal.connect(other, [](int) {});
    {
        Recorder twice(log, "t");
        signal.connect(twice, &Recorder::on_int);
        signal.connect(twice, &Recorder::on_int_const);
        // Each connection adds its own link entry, so the same receiver appears twice.
        EXPECT_EQ(std::count(signal.get_links().begin(), signal.get_links().end(), &twice), 2);
        signal.emit(1);
        EXPECT_EQ(log, (std::vector<std::string> { "t1", "tc1" }));
    }
    // Leaving the scope destroys `twice`, which takes both its slots and both link entries, so
    // only `other` remains.
    EXPECT_EQ(signal.get_num_slots(), 1u);
    EXPECT_EQ(signal.get_links(), (std::vector<Linkable*> { &other }));
}

TEST(Signal, EitherEndMayBeDestroyedFirst)
{
    auto receiver = std::make_unique<Receiver>();
    {
        Signal<> signal;
        signal.connect(*receiver, [] {});
        // Connecting links both ways, so the receiver lists the signal.
        EXPECT_TRUE(links_contain(*receiver, &signal));
    }
    EXPECT_TRUE(receiver->get_links().empty());
    receiver.reset(); // must not reach the destroyed signal

    Signal<> signal;
    {
        Receiver short_lived;
        signal.connect(short_lived, [] {});
    }
    // When the receiver dies first, its slot and its link vanish from the signal.
    EXPECT_EQ(signal.get_num_slots(), 0u);
    EXPECT_TRUE(signal.get_links().empty());
    EXPECT_FALSE(signal.emit());
}

TEST(Signal, SlotIdsAreNeverReused)
{
    Signal<> signal;
    Receiver keep;
    signal.connect(keep, [] {});
    {
        Receiver gone;
        signal.connect(gone, [] {});
        signal.connect(gone, [] {});
    }
    signal.connect(keep, [] {});
    // Ids 0 to 3 were handed out and 1 and 2 left with `gone`; the next connect gets 4? No, it
    // gets 3, which shows freed ids are never handed out again.
    EXPECT_EQ(signal.get_slot_ids(), (std::vector<int> { 0, 3 }));
}

TEST(Signal, UnlinkAllOfAReceiverDisconnectsButKeepsItUsable)
{
    Receiver r;
    Signal<> a, b;
    int calls = 0;
    a.connect(r, [&] { ++calls; });
    b.connect(r, [&] { ++calls; });
    // unlink_all drops the connections to both signals at once, yet r can be connected again
    // afterwards.
    r.unlink_all();
    a.emit();
    b.emit();
    EXPECT_EQ(calls, 0);
    a.connect(r, [&] { ++calls; });
    a.emit();
    EXPECT_EQ(calls, 1);
}

TEST(SafeEmitter, StopsTheChainOnceTheSignalIsDestroyed)
{
    Receiver r;
    auto first = std::make_unique<Signal<int>>();
    Signal<int> second;
    int second_calls = 0;
    // This slot destroys its own signal.
    first->connect(r, [&](int) { first.reset(); });
    second.connect(r, [&](int) { ++second_calls; });

    SafeEmitter emitter;
    // The first emit returns true because its signal died. The emitter then stays stopped, so the
    // emits on `second` return true without running its slot.
    EXPECT_TRUE(emitter.emit(*first, 1));
    EXPECT_TRUE(emitter.emit(second, 2));
    EXPECT_TRUE(emitter.emit(second, 3));
    EXPECT_EQ(second_calls, 0);
}

TEST(SafeEmitter, StopsTheChainOnceTheComponentIsDeleted)
{
    Receiver r;
    auto component = std::make_unique<juce::Component>();
    Signal<> first, second;
    int second_calls = 0;
    // This slot deletes the component that the emitter watches.
    first.connect(r, [&] { component.reset(); });
    second.connect(r, [&] { ++second_calls; });

    // Once the first emit deletes the watched component, the next emit is refused and returns
    // true.
    SafeEmitter emitter(component.get());
    EXPECT_TRUE(emitter.emit(first));
    EXPECT_TRUE(emitter.emit(second));
    EXPECT_EQ(second_calls, 0);
}

TEST(SafeEmitter, PassesEveryEmitWhileNothingIsLost)
{
    Receiver r;
    juce::Component component;
    Signal<int> first;
    Signal<juce::String, float> second;
    std::vector<juce::String> seen;
    first.connect(r, [&](int v) { seen.push_back(juce::String(v)); });
    second.connect(r, [&](juce::String s, float) { seen.push_back(s); });

    SafeEmitter emitter(&component);
    // While nothing is destroyed, each emit passes through and returns the signal's own false, for
    // any argument types.
    EXPECT_FALSE(emitter.emit(first, 4));
    EXPECT_FALSE(emitter.emit(second, "x", 1.0f));
    EXPECT_EQ(seen, (std::vector<juce::String> { "4", "x" }));
    EXPECT_FALSE(emitter.is_stopped());
}

} // namespace signal_tests_cpp
} // namespace vlmr
