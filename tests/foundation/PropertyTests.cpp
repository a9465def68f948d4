/*
 * Tests SharedProperty and Property. Setting an equal value is silent, and a new value emits
 * _on_change. Handles joined by share_with hold one value and name, and a set through any of them
 * emits every handle's _on_change before any _on_change_trigger. The shared state outlives any
 * single handle; a handle destroyed from its change slot gets no trigger; NaN always counts as a
 * change; and debug names are built from the property name. HandleWatcher records several handles'
 * signals in one log so their relative order can be compared.
 */
#include "foundation/Property.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace vlmr
{
namespace property_tests_cpp
{

// Records, in one log, every signal of the handles it watches.
struct HandleWatcher : Receiver
{
    // Labels each entry with the handle and the signal, for example "first.change"; both
    // connections are held by this receiver.
    template <typename T>
    void watch(SharedProperty<T>& handle, const std::string& label)
    {
        handle._on_change.connect(*this, [this, label](T) { log.push_back(label + ".change"); });
        handle._on_change_trigger.connect(*this, [this, label] { log.push_back(label + ".trigger"); });
    }

    std::vector<std::string> log;
};

// Two different values per tested type: a() is the initial value and b() the one that must be
// announced.
template <typename T>
struct Values;
template <>
struct Values<juce::String>
{
    static juce::String a() { return "alpha"; }
    static juce::String b() { return "beta"; }
};
template <>
struct Values<bool>
{
    static bool a() { return false; }
    static bool b() { return true; }
};
template <>
struct Values<float>
{
    static float a() { return 0.25f; }
    static float b() { return 0.5f; }
};
// Two distinct objects, so the int* case compares addresses.
int pointee_a = 0, pointee_b = 0;
template <>
struct Values<int*>
{
    static int* a() { return &pointee_a; }
    static int* b() { return &pointee_b; }
};

template <typename T>
class SharedPropertyOfType : public testing::Test
{};
using PropertyTypes = testing::Types<juce::String, bool, float, int*>;
TYPED_TEST_SUITE(SharedPropertyOfType, PropertyTypes);

TYPED_TEST(SharedPropertyOfType, EqualValueIsSilentAndNewValueIsAnnounced)
{
    SharedProperty<TypeParam> handle("p", Values<TypeParam>::a());
    Receiver r;
    std::vector<TypeParam> seen;
    handle._on_change.connect(r, [&](TypeParam v) { seen.push_back(v); });

    // Equal to the stored value, so no signal.
    handle.set(Values<TypeParam>::a());
    EXPECT_TRUE(seen.empty());
    handle.set(Values<TypeParam>::b());
    EXPECT_EQ(seen, std::vector<TypeParam> { Values<TypeParam>::b() });
    EXPECT_EQ(handle.get(), Values<TypeParam>::b());
}

TEST(SharedProperty, EveryHandleAnnouncesTheChangeBeforeAnyTrigger)
{
    SharedProperty<int> first("sel", 0), second("other", 5);
    // second takes over first's value and name, which is why its name reads "sel" below.
    second.share_with(first);
    HandleWatcher watcher;
    watcher.watch(first, "first");
    watcher.watch(second, "second");

    second.set(3);
    EXPECT_EQ(first.get(), 3);
    // Both change signals come before either trigger, each in the order first, second.
    EXPECT_EQ(watcher.log,
              (std::vector<std::string> { "first.change", "second.change", "first.trigger", "second.trigger" }));
    EXPECT_EQ(second.get_name(), "sel");

    watcher.log.clear();
    first.set(4);
    EXPECT_EQ(second.get(), 4);
    // A set through the other handle again reaches both handles: four entries.
    EXPECT_EQ(watcher.log.size(), 4u);
}

TEST(SharedProperty, SharingDropsTheListenersOfTheHandlesOwnSignals)
{
    SharedProperty<int> group("group", 1), member("member", 2);
    HandleWatcher old_listener;
    old_listener.watch(member, "old");

    // Joining the group disconnects what was connected to member's own signals, and member now
    // reads the group's value, 1.
    member.share_with(group);
    EXPECT_EQ(member.get(), 1);
    member.set(9);
    group.set(10);
    EXPECT_TRUE(old_listener.log.empty());
    // The receiver keeps no links to the dropped signals either.
    EXPECT_TRUE(old_listener.get_links().empty());
}

TEST(SharedProperty, ThePropertyLivesWhileAnyHandleHoldsIt)
{
    auto group = std::make_unique<SharedProperty<int>>("group", 1);
    SharedProperty<int> member("member", 0);
    member.share_with(*group);
    // The group's handle is gone; member keeps the shared value alive and still signals.
    group.reset();
    HandleWatcher watcher;
    watcher.watch(member, "member");
    member.set(2);
    EXPECT_EQ(member.get(), 2);
    EXPECT_EQ(watcher.log, (std::vector<std::string> { "member.change", "member.trigger" }));
}

TEST(SharedProperty, DestroyingTheLastHandleFromAChangeSlotSkipsTheTrigger)
{
    auto handle = std::make_unique<SharedProperty<int>>("p", 0);
    Receiver r;
    int triggers = 0;
    // Destroys the only handle while its change is being emitted.
    handle->_on_change.connect(r, [&](int) { handle.reset(); });
    handle->_on_change_trigger.connect(r, [&] { ++triggers; });

    handle->set(1);
    EXPECT_EQ(handle, nullptr);
    // No trigger follows a change whose handle died in the change slot.
    EXPECT_EQ(triggers, 0);
    // The destroyed handle's signals removed their links from the receiver.
    EXPECT_TRUE(r.get_links().empty());
}

TEST(SharedProperty, DestroyingOneOfTwoHandlesFromAChangeSlotKeepsTheOther)
{
    SharedProperty<int> stays("p", 0);
    auto goes = std::make_unique<SharedProperty<int>>("q", 0);
    goes->share_with(stays);
    Receiver r;
    std::vector<std::string> log;
    stays._on_change.connect(r, [&](int) {
        log.push_back("stays.change");
        // Destroys the other handle; the emitting handle survives, so its trigger still runs.
        goes.reset();
    });
    stays._on_change_trigger.connect(r, [&] { log.push_back("stays.trigger"); });

    stays.set(1);
    EXPECT_EQ(log, (std::vector<std::string> { "stays.change", "stays.trigger" }));
}

TEST(SharedProperty, NanIsStoredAndAnnouncedEveryTime)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    SharedProperty<float> handle("f", 0.0f);
    Receiver r;
    int changes = 0;
    handle._on_change.connect(r, [&](float) { ++changes; });
    handle.set(nan);
    // NaN compares unequal to itself, so the second set is a change too, giving 2.
    handle.set(nan);
    EXPECT_TRUE(std::isnan(handle.get()));
    EXPECT_EQ(changes, 2);
}

TEST(SharedProperty, DebugNamesFollowTheName)
{
    SharedProperty<bool> named("hover", false), unnamed("", false);
    // SharedProperty's trigger name leaves out the property name, unlike Property's; an empty name
    // gives empty debug names for both types.
    EXPECT_EQ(named._on_change.get_debug_name(), "SharedProperty hover::_on_change");
    EXPECT_EQ(named._on_change_trigger.get_debug_name(), "Property::_on_change_trigger");
    EXPECT_EQ(unnamed._on_change.get_debug_name(), "");

    Property<bool> property("hover", false), anonymous("", false);
    EXPECT_EQ(property._on_change.get_debug_name(), "Property hover: _on_change");
    EXPECT_EQ(property._on_change_trigger.get_debug_name(), "Property hover: _on_change_trigger");
    EXPECT_EQ(anonymous._on_change.get_debug_name(), "");
    EXPECT_EQ(anonymous._on_change_trigger.get_debug_name(), "");
}

} // namespace property_tests_cpp
} // namespace vlmr
