/*
 * Checks the FloatValue base class through the minimal PlainValue: text formatting by decimals,
 * reading a leading number from text, and a cached real-to-normalised conversion that must stay
 * consistent across threads. It also checks CachedValue, which reads and writes a node's value
 * property with or without undo. PlainValue counts calls to get_range, which the base makes when
 * it converts. It takes its real value from thread_value when that is set for the calling thread.
 */
#include "identifiers/StateIds.h"
#include "state/CachedValue.h"
#include "state/FloatValue.h"
#include "state/VlmrUndoManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace vlmr::test
{
namespace float_value_tests_cpp
{

// A value whose real value is whatever the test (or the calling thread) puts there,
// on a 0..10 range, counting how often the base class converts it.
class PlainValue : public FloatValue
{
public:
    // thread_value is thread_local, so two threads can report different real values from one
    // object while sharing its cache.
    float get_value() const override { return thread_value != nullptr ? *thread_value : real; }
    float get_default_value01() const override { return 0.0f; }
    void set_value01(float) override {}
    void begin_gesture() override {}
    void end_gesture() override {}
    void set_value01_undoable(float) override {}
    const juce::NormalisableRange<float>& get_range() const override
    {
        // The base fetches the range only when it converts, so this count tells cache misses apart
        // from hits.
        ++conversions;
        return range;
    }

    float real = 0.0f;
    mutable std::atomic<int> conversions { 0 };
    static thread_local const float* thread_value;

private:
    juce::NormalisableRange<float> range { 0.0f, 10.0f };
};

thread_local const float* PlainValue::thread_value = nullptr;

struct TextCase
{
    int decimals;
    float value;
    const char* text;
};

TEST(FloatValue, ValueToTextFollowsTheDecimals)
{
    // Decimals -1 selects a general format of up to six significant digits with no trailing zeros,
    // as 3.1063113 becoming "3.10631" shows. Other counts fix the digits after the point, and 0
    // gives none.
    const TextCase cases[] = {
        { 2, 0.25f, "0.25" },  { 2, 3.0f, "3.00" },           { 1, -12.34f, "-12.3" },   { -1, 0.25f, "0.25" },
        { -1, -12.0f, "-12" }, { -1, 3.1063113f, "3.10631" }, { -1, 0.0001f, "0.0001" }, { 0, 3.0f, "3" },
    };
    for (const auto& c : cases)
    {
        PlainValue value;
        value.set_text_decimals(c.decimals);
        EXPECT_EQ(value.value_to_text(c.value), c.text) << c.decimals << " decimals of " << c.value;
    }
}

TEST(FloatValue, StartsWithTwoDecimalsAndReadsTheLeadingNumberOfATextWithout)
{
    PlainValue value;
    EXPECT_EQ(value.value_to_text(3.0f), "3.00");
    EXPECT_FLOAT_EQ(value.text_to_value("  0.25"), 0.25f);
    EXPECT_FLOAT_EQ(value.text_to_value("-12 dB"), -12.0f);
    EXPECT_FLOAT_EQ(value.text_to_value("1e-2"), 0.01f);
    // Text without a leading number reads as 0, the same as an empty string.
    EXPECT_EQ(value.text_to_value("loud"), 0.0f);
    EXPECT_EQ(value.text_to_value(""), 0.0f);
    EXPECT_TRUE(value.undo_name.isEmpty() && value.id.isEmpty() && value.key.isEmpty());
}

TEST(FloatValue, ConvertsOnlyWhenTheRealValueChanged)
{
    PlainValue value;
    value.real = 0.0f; // the first call converts even a value that looks like a default
    // On the 0..10 range, 0 normalises to 0 / 10 = 0.
    EXPECT_EQ(value.get_value01(), 0.0f);
    EXPECT_EQ(value.conversions, 1);
    EXPECT_EQ(value.get_value01(), 0.0f);
    EXPECT_EQ(value.conversions, 1);

    value.real = 2.5f;
    // 2.5 on 0..10 gives 0.25. The second call hits the cache, so only one more conversion is
    // counted.
    EXPECT_FLOAT_EQ(value.get_value01(), 0.25f);
    EXPECT_FLOAT_EQ(value.get_value01(), 0.25f);
    EXPECT_EQ(value.conversions, 2);
}

// Two threads that see different real values share one cache: a torn pair would hand
// one thread the other's normalised value.
TEST(FloatValue, CachePairIsNeverTornBetweenThreads)
{
    PlainValue value;
    std::atomic<int> mismatches { 0 };
    auto reader = [&](float real) {
        PlainValue::thread_value = &real;
        const float expected = real / 10.0f;
        for (int i = 0; i < 200000; ++i)
            if (value.get_value01() != expected)
                ++mismatches;
    };
    // Real 2.0 expects 0.2 and real 8.0 expects 0.8. Any read that pairs one thread's real value
    // with the other's normalised value counts as a mismatch.
    std::thread a(reader, 2.0f), b(reader, 8.0f);
    a.join();
    b.join();
    EXPECT_EQ(mismatches, 0);
}

struct CachedValueTest : ::testing::Test
{
    // The listener counts every property change on the node, so tests can see whether a write
    // reached the tree at all.
    CachedValueTest() { node.addListener(&counter); }

    struct PropertyCounter : juce::ValueTree::Listener
    {
        void valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier&) override { ++changes; }
        int changes = 0;
    };

    VlmrUndoManager undo_manager { -1, 30000, 500 };
    juce::ValueTree node { StateIds::DYN_PARAM };
    PropertyCounter counter;
};

TEST_F(CachedValueTest, ReadsZeroForAMissingPropertyOrNode)
{
    // No value property exists yet, so read and get both give 0.
    CachedValue on_missing_property(node, &undo_manager);
    CachedValue on_invalid_node(juce::ValueTree {}, &undo_manager);
    EXPECT_EQ(on_missing_property.read(), 0.0f);
    EXPECT_EQ(on_missing_property.get(), 0.0f);
    EXPECT_EQ(on_invalid_node.read(), 0.0f);

    node.setProperty(StateIds::value, "4.5", nullptr); // text read back as its number
    EXPECT_FLOAT_EQ(on_missing_property.get(), 4.5f);
}

TEST_F(CachedValueTest, UndoableWriteOfTheCachedValueLeavesTreeAndHistoryAlone)
{
    node.setProperty(StateIds::value, 2.0, nullptr);
    CachedValue cached(node, &undo_manager);
    counter.changes = 0;

    undo_manager.begin_transaction("same");
    cached.set_undoable(2.0f);
    // Writing the value the node already holds changes no property and records nothing, even
    // inside an open transaction.
    EXPECT_EQ(counter.changes, 0);
    EXPECT_FALSE(undo_manager.canUndo());

    cached.set_undoable(7.0f);
    EXPECT_EQ(counter.changes, 1);
    EXPECT_EQ(static_cast<double>(node[StateIds::value]), 7.0);
    // The 7.0 write went into the open transaction, so one undo brings back 2.0.
    ASSERT_TRUE(undo_manager.undo());
    EXPECT_EQ(cached.get(), 2.0f);
}

TEST_F(CachedValueTest, WriteWithoutUndoIsNotRecordedAndFollowsForeignWrites)
{
    CachedValue cached(node, &undo_manager);
    // The node is written, but the undo history stays empty.
    cached.set_without_undo(1.5f);
    EXPECT_FALSE(undo_manager.canUndo());
    EXPECT_EQ(static_cast<double>(node[StateIds::value]), 1.5);

    // A child's value is not this node's value.
    juce::ValueTree child(StateIds::DYN_PARAM);
    node.appendChild(child, nullptr);
    child.setProperty(StateIds::value, 9.0, nullptr);
    EXPECT_EQ(cached.get(), 1.5f);

    // A direct write to the node's own property, bypassing the cached value, is seen by the next
    // get.
    node.setProperty(StateIds::value, 3.0, nullptr);
    EXPECT_EQ(cached.get(), 3.0f);
}

} // namespace float_value_tests_cpp
} // namespace vlmr::test
