/*
 * Tests the binding of a parameter to a single value-tree node. ValueTreeParameter takes its range
 * from the definition named by the node's type_id, while ModulationDepthParam uses a fixed -1..1
 * range. Each test builds a node with a fixed object_id, binds it with one shared undo manager,
 * and reads the raw stored value back from the node. The checks cover defaults written without
 * undo entries, undoable and plain sets, what undo emits, and gestures as seen by a
 * FloatValueRecorder.
 */
#include "FloatValueRecorder.h"
#include "identifiers/StateIds.h"
#include "state/ModulationDepthParam.h"
#include "state/ParamDefRegistry.h"
#include "state/ValueTreeParameter.h"
#include "state/VlmrUndoManager.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <memory>

namespace vlmr::test
{
namespace value_tree_parameter_tests_cpp
{

struct TreeBindingTest : ::testing::Test
{
    // An empty type_id leaves the property off, which is how the invalid-definition case is
    // reached.
    juce::ValueTree make_node(const juce::String& type_id)
    {
        juce::ValueTree node(StateIds::DYN_PARAM);
        node.setProperty(StateIds::object_id, "0123456789abcdef0123456789abcdef", nullptr);
        if (type_id.isNotEmpty())
            node.setProperty(StateIds::type_id, type_id, nullptr);
        return node;
    }

    // The definition is looked up by the node's type_id, so range, default position, skew centre
    // and short name all follow that lookup.
    std::unique_ptr<ValueTreeParameter> bind(juce::ValueTree node)
    {
        const auto def = get_param_def(node[StateIds::type_id].toString());
        return std::make_unique<ValueTreeParameter>(node, def.min, def.max, def.default_position, def.skew_centre,
                                                    &undo_manager, def.short_name);
    }

    double stored(const juce::ValueTree& node) { return static_cast<double>(node[StateIds::value]); }

    VlmrUndoManager undo_manager { -1, 30000, 500 };
};

TEST_F(TreeBindingTest, FreshNodeGetsTheDefaultWithoutAnUndoEntry)
{
    auto node = make_node("A");
    auto attack = bind(node);

    // Default position 0.15 maps through the definition's skewed range to a stored value near
    // 0.00995, shown as "0.01". Writing that default records no undo step.
    EXPECT_NEAR(stored(node), 0.0099494, 0.0000005);
    EXPECT_FALSE(undo_manager.canUndo());
    EXPECT_NEAR(attack->get_value01(), 0.15f, 1e-6f);
    EXPECT_FLOAT_EQ(attack->get_default_value01(), 0.15f);
    EXPECT_EQ(attack->id, "A");
    EXPECT_EQ(attack->key, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(attack->undo_name, "change A");
    EXPECT_EQ(attack->value_to_text(attack->get_value()), "0.01");
}

// A stored 3.0 is kept as the real value rather than replaced by the default.
TEST_F(TreeBindingTest, StoredValueIsKeptAndMissingTypeReadsInvalid)
{
    auto node = make_node("A");
    node.setProperty(StateIds::value, 3.0, nullptr);
    auto attack = bind(node);
    EXPECT_EQ(attack->get_value(), 3.0f);
    EXPECT_EQ(stored(node), 3.0);
    EXPECT_EQ(attack->value_to_text(attack->get_value()), "3.00");

    auto untyped = bind(make_node({}));
    EXPECT_EQ(untyped->id, "INVALID");
    EXPECT_FLOAT_EQ(untyped->get_value(), 0.5f); // the invalid definition's default
}

// An undoable set emits twice: first the value from the tree change, then the argument itself.
// Undo restores 0.8 and emits it once.
TEST_F(TreeBindingTest, UndoableSetEmitsTheTreeValueThenTheArgumentAndUndoes)
{
    auto node = make_node("S");
    auto sustain = bind(node);
    FloatValueRecorder recorder(*sustain);

    undo_manager.begin_transaction(sustain->undo_name);
    sustain->begin_gesture();
    sustain->set_value01_undoable(0.25f);
    sustain->end_gesture();

    EXPECT_EQ(stored(node), 0.25);
    EXPECT_EQ(recorder.values, (std::vector<float> { 0.25f, 0.25f }));
    EXPECT_EQ(recorder.gestures, (std::vector<bool> { true, false }));
    EXPECT_EQ(undo_manager.getUndoDescription(), "change S");

    recorder.values.clear();
    ASSERT_TRUE(undo_manager.undo());
    EXPECT_FLOAT_EQ(sustain->get_value(), 0.8f);
    EXPECT_FLOAT_EQ(sustain->get_value01(), 0.8f);
    ASSERT_EQ(recorder.values.size(), 1u);
    EXPECT_FLOAT_EQ(recorder.values[0], 0.8f);
}

// Position 0.5 lands on the skew centre, 1.0, and records no undo step. Both emissions are counted
// on the message thread.
TEST_F(TreeBindingTest, PlainSetMapsThroughTheSkewedRangeWithoutUndo)
{
    auto node = make_node("R"); // 0.01..20, centre 1
    auto release = bind(node);
    FloatValueRecorder recorder(*release);

    release->set_value01(0.5f);
    EXPECT_NEAR(release->get_value(), 1.0f, 1e-5f);
    EXPECT_FALSE(undo_manager.canUndo());
    EXPECT_EQ(recorder.values.size(), 2u);
    EXPECT_EQ(recorder.calls_off_message_thread, 0);
}

struct DepthTest : TreeBindingTest
{
    std::unique_ptr<ModulationDepthParam> bind_depth(juce::ValueTree node)
    {
        return std::make_unique<ModulationDepthParam>(node, &undo_manager, "Depth");
    }
};

// A missing value stores depth 0, which is position 0.5 in -1..1. Default position 0 corresponds
// to depth -1.
TEST_F(DepthTest, MissingDepthIsZeroAndTheDefaultIsMinusOne)
{
    auto node = make_node({});
    auto depth = bind_depth(node);
    EXPECT_EQ(stored(node), 0.0);
    EXPECT_FALSE(undo_manager.canUndo());
    EXPECT_EQ(depth->get_value01(), 0.5f);
    EXPECT_EQ(depth->get_value(), 0.0f);
    EXPECT_EQ(depth->get_default_value01(), 0.0f);
    EXPECT_EQ(depth->get_range().start, -1.0f);
    EXPECT_EQ(depth->get_range().end, 1.0f);
    EXPECT_EQ(depth->undo_name, "change Depth");
}

// Undo restores depth -0.5, emitted as position (-0.5 + 1) / 2 = 0.25. Position 0.75 then gives
// depth 0.5.
TEST_F(DepthTest, UndoableSetStoresTheDepthAndUndoEmitsTheRestoredOne)
{
    auto node = make_node({});
    node.setProperty(StateIds::value, -0.5, nullptr);
    auto depth = bind_depth(node);
    FloatValueRecorder recorder(*depth);

    undo_manager.begin_transaction(depth->undo_name);
    depth->set_value01_undoable(1.0f);
    EXPECT_EQ(stored(node), 1.0);
    EXPECT_EQ(depth->get_value(), 1.0f);
    EXPECT_EQ(recorder.values, (std::vector<float> { 1.0f, 1.0f }));

    recorder.values.clear();
    ASSERT_TRUE(undo_manager.undo());
    EXPECT_EQ(depth->get_value(), -0.5f);
    EXPECT_EQ(recorder.values, (std::vector<float> { 0.25f }));

    depth->set_value01(0.75f);
    EXPECT_EQ(depth->get_value(), 0.5f);
}

// begin_gesture and end_gesture each emit once, with no value emission in between.
TEST_F(DepthTest, GesturesEmitOnceEach)
{
    auto depth = bind_depth(make_node({}));
    FloatValueRecorder recorder(*depth);
    depth->begin_gesture();
    depth->end_gesture();
    EXPECT_EQ(recorder.gestures, (std::vector<bool> { true, false }));
}

} // namespace value_tree_parameter_tests_cpp
} // namespace vlmr::test
