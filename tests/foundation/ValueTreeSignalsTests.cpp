/*
 * Tests how ValueTreeSignals reports changes anywhere under the tree it is built on. The fixture
 * connects two logging slots through one Receiver: one to the general property signal and one to
 * the own-type property signal. The own-type signal fires only for trees whose type matches the
 * root's, so it fires for CURVE trees and not for POINT trees. Later tests attach their own slots
 * and check add, remove and move reports. They also check that a destroyed receiver or watcher
 * gets no more calls.
 */
#include "foundation/ValueTreeSignals.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vlmr
{
namespace value_tree_signals_tests_cpp
{

// The root and the nested curve both have this type, so both raise the own-type signal; a
// point_type tree raises only the general one.
const juce::Identifier curve_type { "CURVE" };
const juce::Identifier point_type { "POINT" };
const juce::Identifier gain { "gain" };

// A curve with one point below it and a nested curve of the watched type.
struct TreeFixture : testing::Test
{
    // Both children are attached before the watcher is created, so it starts on a tree that
    // already holds them at indices 0 and 1.
    TreeFixture()
    {
        root.appendChild(point, nullptr);
        root.appendChild(nested_curve, nullptr);
        signals = std::make_unique<ValueTreeSignals>(root);
        signals->_on_property_changed.connect(receiver, [this](juce::ValueTree& tree, const juce::Identifier& id) {
            // Each line reads "kind TYPE.property"; for example, setting gain on the point logs
            // "property POINT.gain". The log therefore records the order in which the signals
            // fire.
            log.push_back("property " + tree.getType().toString().toStdString() + "." + id.toString().toStdString());
        });
        signals->_on_own_type_property_changed.connect(
            receiver, [this](juce::ValueTree& tree, const juce::Identifier& id) {
                log.push_back("own " + tree.getType().toString().toStdString() + "." + id.toString().toStdString());
            });
    }

    juce::ValueTree root { curve_type };
    juce::ValueTree point { point_type };
    juce::ValueTree nested_curve { curve_type };
    // The fixture's slots are registered on this object; the last test checks that it holds no
    // links once the watcher is gone.
    Receiver receiver;
    std::unique_ptr<ValueTreeSignals> signals;
    std::vector<std::string> log;
};

TEST_F(TreeFixture, OwnTypeSignalFollowsOnlyForTreesOfTheWatchedType)
{
    struct Case
    {
        juce::ValueTree* tree;
        std::vector<std::string> expected;
    };
    // Each expected list puts the general line before the own-type line, which fixes the order of
    // the two signals.
    const Case cases[] = {
        { &point, { "property POINT.gain" } },
        { &root, { "property CURVE.gain", "own CURVE.gain" } },
        { &nested_curve, { "property CURVE.gain", "own CURVE.gain" } },
    };
    for (const auto& c : cases)
    {
        // The log is cleared for each case, so each expected list holds only that case's lines.
        log.clear();
        c.tree->setProperty(gain, 0.5f, nullptr);
        EXPECT_EQ(log, c.expected) << c.tree->getType().toString();
    }
}

TEST_F(TreeFixture, ChildrenAddedAndRemovedAnywhereBelowAreReportedWithTheirParent)
{
    juce::ValueTree added_parent, removed_parent, removed_child;
    // Starts at -1 so a removal that is never reported fails the index check.
    int removed_index = -1;
    signals->_on_child_added.connect(receiver,
                                     [&](juce::ValueTree& parent, juce::ValueTree&) { added_parent = parent; });
    signals->_on_child_removed.connect(receiver, [&](juce::ValueTree& parent, juce::ValueTree& child, int index) {
        removed_parent = parent;
        removed_child = child;
        removed_index = index;
    });

    juce::ValueTree deep { point_type };
    // This unnamed point takes index 0, so deep lands at index 1; the removal below must report 1.
    nested_curve.appendChild(juce::ValueTree { point_type }, nullptr);
    nested_curve.appendChild(deep, nullptr);
    EXPECT_EQ(added_parent, nested_curve);

    nested_curve.removeChild(deep, nullptr);
    EXPECT_EQ(removed_parent, nested_curve);
    EXPECT_EQ(removed_child, deep);
    EXPECT_EQ(removed_index, 1);
}

TEST_F(TreeFixture, OrderChangesAreReported)
{
    std::vector<int> moves;
    signals->_on_child_order_changed.connect(receiver, [&](juce::ValueTree&, int from, int to) {
        moves.push_back(from);
        moves.push_back(to);
    });
    // Moving the point from 0 to 1 swaps it with the nested curve, which is reported as the pair
    // (0, 1).
    root.moveChild(0, 1, nullptr);
    EXPECT_EQ(moves, (std::vector<int> { 0, 1 }));
}

TEST_F(TreeFixture, DestroyedReceiversAndDestroyedWatcherGetNothing)
{
    int late_calls = 0;
    {
        // The receiver's scope ends before any change is made, so its destruction must cut its
        // slot off.
        Receiver short_lived;
        signals->_on_property_changed.connect(short_lived,
                                              [&](juce::ValueTree&, const juce::Identifier&) { ++late_calls; });
    }
    root.setProperty(gain, 1.0f, nullptr);
    EXPECT_EQ(late_calls, 0);
    // These are the fixture's two lines for the root: the general one and the own-type one.
    EXPECT_EQ(log.size(), 2u);

    // After the watcher is destroyed, later property and child changes add nothing to the log, and
    // the receiver's links have been emptied.
    signals.reset();
    root.setProperty(gain, 2.0f, nullptr);
    root.appendChild(juce::ValueTree { point_type }, nullptr);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_TRUE(receiver.get_links().empty());
}

TEST_F(TreeFixture, SlotThatDestroysTheWatcherEndsTheReport)
{
    // This slot runs after the fixture's general slot and destroys the watcher. The expected log
    // then holds no own-type line, so no signal is raised after that point.
    signals->_on_property_changed.connect(receiver,
                                          [this](juce::ValueTree&, const juce::Identifier&) { signals.reset(); });
    root.setProperty(gain, 1.0f, nullptr);
    EXPECT_EQ(log, (std::vector<std::string> { "property CURVE.gain" }));
    EXPECT_EQ(signals, nullptr);
}

} // namespace value_tree_signals_tests_cpp
} // namespace vlmr
