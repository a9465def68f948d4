/*
 * Tests for VlmrUndoManager. The tests check that each begin_transaction opens one named undo
 * step, that a begin with no action after it leaves no step but is still announced and logged, and
 * that history changes are signalled only once the framework's asynchronous change message
 * arrives. They also check how far the history is trimmed, and that undo_step and redo_step run
 * under the state lock and write the step's name to the log. The fixture writes tree properties
 * through the manager and counts what its two signals deliver.
 */
#include "foundation/Receiver.h"
#include "state/VlmrUndoManager.h"
#include "support/LogLines.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace vlmr::test
{
namespace vlmr_undo_manager_tests_cpp
{
constexpr int test_channel = 7;

// An action of a chosen size that counts how often it was undone.
struct SizedAction : juce::UndoableAction
{
    explicit SizedAction(int units_) : units(units_) {}
    bool perform() override { return true; }
    bool undo() override { return true; }
    int getSizeInUnits() override { return units; }
    int units;
};

class VlmrUndoManagerTest : public ::testing::Test, public Receiver
{
protected:
    // Channel 7 shows up as the "(7)" prefix of every log line the tests look for. The
    // history-size test checks the limits of 30000 units and at least 500 transactions.
    VlmrUndoManager undo { test_channel, 30000, 500 };
    juce::ValueTree tree { "PARTS" };
    std::vector<juce::String> announced;
    int actions = 0;

    void SetUp() override
    {
        // The fixture itself is the receiver. The handlers record each announced transaction name
        // and each history-change signal.
        undo._on_new_transaction.connect(*this, [this](juce::String name) { announced.push_back(name); });
        undo._on_action.connect(*this, [this] { ++actions; });
    }

    // Passing the manager makes the change an undoable action, and it joins whatever transaction
    // is open.
    void set(const char* property, int value) { tree.setProperty(property, value, &undo); }

    // Undoes until undo() reports nothing left, so the count is the number of steps. Afterwards
    // every step sits on the redo side.
    int count_undo_steps()
    {
        int steps = 0;
        while (undo.undo())
            ++steps;
        return steps;
    }
};

// Transaction "B" is never ended, yet it is already undoable under its own name.
TEST_F(VlmrUndoManagerTest, EachTransactionUndoesAsOneNamedStep)
{
    undo.begin_transaction("A");
    set("x", 1);
    set("y", 2);
    undo.end_transaction();
    undo.begin_transaction("B");
    set("x", 3);

    EXPECT_EQ(undo.getUndoDescription(), "B");
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ((int)tree["x"], 1);
    EXPECT_EQ((int)tree["y"], 2);
    EXPECT_EQ(undo.getUndoDescription(), "A");
    ASSERT_TRUE(undo.undo());
    EXPECT_FALSE(tree.hasProperty("x"));
    EXPECT_FALSE(tree.hasProperty("y"));
    EXPECT_FALSE(undo.canUndo());

    ASSERT_TRUE(undo.redo());
    EXPECT_EQ((int)tree["y"], 2);
}

// The first begin has no action before the second begin, so only "change Gain" becomes a step.
// Both names still reach the signal and the log.
TEST_F(VlmrUndoManagerTest, BeginWithoutActionLeavesNoEmptyStepButIsAnnouncedAndLogged)
{
    undo.begin_transaction("change wave source");
    undo.begin_transaction("change Gain");
    set("x", 1);

    EXPECT_EQ(undo.getUndoDescriptions(), juce::StringArray { "change Gain" });
    EXPECT_EQ(announced, (std::vector<juce::String> { "change wave source", "change Gain" }));

    const auto log = log_text();
    EXPECT_TRUE(log.contains("(7) New UNDO transaction: change wave source"));
    EXPECT_TRUE(log.contains("(7) New UNDO transaction: change Gain"));
}

TEST_F(VlmrUndoManagerTest, EmptyNameMakesANamelessTransaction)
{
    undo.begin_transaction({});
    set("x", 1);
    EXPECT_TRUE(undo.canUndo());
    EXPECT_TRUE(undo.getUndoDescription().isEmpty());
    EXPECT_EQ(announced, (std::vector<juce::String> { "" }));
    const auto lines = juce::StringArray::fromLines(log_text());
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const juce::String& line) { return line.endsWith("(7) New UNDO transaction: "); }));
}

// end_transaction on an empty history leaves both sides empty. After a group it does not close
// that group, as the change to "y" shows.
TEST_F(VlmrUndoManagerTest, EndWithoutBeginChangesNothing)
{
    undo.end_transaction();
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(undo.canRedo());

    undo.begin_transaction("A");
    set("x", 1);
    undo.end_transaction();
    set("y", 2); // still part of "A": only the next begin closes a group
    EXPECT_EQ(count_undo_steps(), 1);
    EXPECT_FALSE(tree.hasProperty("y"));
}

// Two changes made before the message arrives give one signal, and clearing the history gives a
// second one.
TEST_F(VlmrUndoManagerTest, ChangesOfTheHistoryAreAnnouncedOnceTheChangeMessageArrives)
{
    undo.begin_transaction("A");
    set("x", 1);
    set("x", 2);
    EXPECT_EQ(actions, 0); // the framework's change message is asynchronous
    ASSERT_TRUE(pump_until([this] { return actions > 0; }));
    pump_messages(20);
    EXPECT_EQ(actions, 1); // changes before the message arrives coalesce

    undo.clearUndoHistory();
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(undo.canRedo());
    ASSERT_TRUE(pump_until([this] { return actions == 2; }));
}

// Traced with 30000 units and 500 transactions. 501 steps of 10 units make 5010 units, so all are
// kept. 600 steps of 1000 make 600000 units, so the oldest are dropped, but only down to 500
// steps. 40 steps of 1000 make 40000 units, but there are fewer than 500 steps, so all stay. 3500
// steps of 10 make 35000 units, trimmed to 3000 steps, which is 30000 units.
TEST_F(VlmrUndoManagerTest, KeepsAtLeastFiveHundredTransactionsAndDropsBeyondThirtyThousandUnits)
{
    const auto fill = [this](int transactions, int units_each) {
        undo.clearUndoHistory();
        for (int i = 0; i < transactions; ++i)
        {
            undo.begin_transaction("t" + juce::String(i));
            // UndoManager::perform takes ownership of the action.
            undo.perform(new SizedAction(units_each));
        }
        return count_undo_steps();
    };

    // Within the unit limit the 501st transaction drops nothing.
    EXPECT_EQ(fill(501, 10), 501);
    // Over the unit limit the oldest go, but never below 500 transactions...
    EXPECT_EQ(fill(600, 1000), 500);
    EXPECT_EQ(fill(40, 1000), 40);
    // ...and past 500 transactions only down to 30000 units.
    EXPECT_EQ(fill(3500, 10), 3000);
}

// A host saving on its own thread must never copy a half-undone state: each step is undone and
// redone under the state lock, and the step's name goes to the log.
TEST_F(VlmrUndoManagerTest, UndoAndRedoStepsHoldTheStateLockAndAreLogged)
{
    // Records how many holders the watched lock has at each perform and undo. The framework's redo
    // calls perform again.
    struct LockWatchingAction : juce::UndoableAction
    {
        explicit LockWatchingAction(const LockWithCounter& watched) : lock(watched) {}
        bool perform() override { return record(); }
        bool undo() override { return record(); }
        bool record()
        {
            holders.push_back(lock.get_holders());
            return true;
        }
        const LockWithCounter& lock;
        std::vector<int> holders;
    };
    const auto lock = std::make_shared<LockWithCounter>();
    undo.set_state_lock(lock);
    // The raw pointer stays usable because the history keeps the action for the whole test.
    auto* action = new LockWatchingAction(*lock);
    undo.begin_transaction("change Pitch");
    undo.perform(action);

    EXPECT_TRUE(undo.undo_step());
    EXPECT_TRUE(undo.redo_step());
    EXPECT_FALSE(undo.redo_step()) << "nothing left to redo";
    // The first perform runs outside the lock. The undo and the redo each run with exactly one
    // holder.
    EXPECT_EQ(action->holders, (std::vector<int> { 0, 1, 1 })); // done, undone, redone
    EXPECT_EQ(lock->get_holders(), 0);
    const auto log = log_text();
    EXPECT_TRUE(log.contains("(7) undo: change Pitch"));
    EXPECT_TRUE(log.contains("(7) redo: change Pitch"));
}

} // namespace vlmr_undo_manager_tests_cpp
} // namespace vlmr::test
