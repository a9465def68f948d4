/*
 * Tests for the editable curve. Points live as crv_pnt children of a ValueTree in the order they
 * were added, and each change publishes a new version with a snapshot of the points sorted by
 * time. get_points and the evaluators read that snapshot. The fixture counts change notifications,
 * so tests can check one notification per publication. The tests cover storage and publishing
 * order, version counting, undo transactions opened by begin_edit, how evaluators add a level and
 * where values are clamped, make_point's limits and NaN handling, and how accept_tree mends and
 * logs a loaded tree.
 */
#include "modulation/VoskCurve.h"
#include "support/LogLines.h"

#include "foundation/LogFile.h"
#include "state/VlmrUndoManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vlmr
{
namespace vosk_curve_tests_cpp
{
using test::count_in_log;

using Point = VoskCurve::Point;

// Used to feed non-finite times and values into make_point and add_point.
constexpr float not_a_number = std::numeric_limits<float>::quiet_NaN();
constexpr float infinite = std::numeric_limits<float>::infinity();

class VoskCurveTest : public testing::Test
{
protected:
    // The curve records its edits on this manager, so undo and redo in the tests act on the
    // curve's tree.
    VlmrUndoManager undo { 3, 30000, 500 };
    std::shared_ptr<LockWithCounter> lock = std::make_shared<LockWithCounter>();
    // The curve's tree type is Gain_Curve, and accept_tree refuses trees of any other type.
    VoskCurve curve { CurveIds::Gain_Curve, "Gain", lock, &undo };
    Receiver receiver;
    int changes = 0;

    void SetUp() override
    {
        // Counts every publication, so changes can be compared with get_version.
        curve._on_points_changed.connect(receiver, [this] { ++changes; });
    }

    // Copies the published snapshot, already sorted by time, into plain pairs for comparison.
    std::vector<std::pair<float, float>> published() const
    {
        std::vector<std::pair<float, float>> result;
        for (const auto& p : *curve.get_points())
            result.emplace_back(p.t, p.v);
        return result;
    }
};

TEST_F(VoskCurveTest, StartsEmptyWithOnePublication)
{
    EXPECT_EQ(curve.get_version(), 0);
    EXPECT_EQ(curve.num_points(), 0);
    EXPECT_TRUE(curve.get_tree().hasType(CurveIds::Gain_Curve));
    EXPECT_EQ(curve.get_tree().getNumChildren(), 0);
    EXPECT_EQ(curve.get_tree().getNumProperties(), 0);
    // With no points an evaluator returns its level at any time.
    auto evaluator = curve.make_evaluator(0.3f);
    EXPECT_FLOAT_EQ(evaluator.value_at(0.0f), 0.3f);
    EXPECT_FLOAT_EQ(evaluator.value_at(5.0f), 0.3f);
}

TEST_F(VoskCurveTest, AddedPointsAreStoredInTreeOrderAndPublishedSortedByTime)
{
    // The points are added out of time order so that the tree order and the published order
    // differ.
    curve.add_point({ 0.5f, 0.1f });
    curve.add_point({ 0.1f, 0.2f });
    curve.add_point({ 0.3f, 0.3f });
    // Each add is one publication: three adds raise the version from 0 to 3.
    EXPECT_EQ(curve.get_version(), 3);
    EXPECT_EQ(changes, 3);

    const auto point = curve.get_tree().getChild(0);
    EXPECT_TRUE(point.hasType(CurveIds::crv_pnt));
    // Times are stored as doubles that hold the float's exact value.
    EXPECT_TRUE(point[CurveIds::t].isDouble());
    EXPECT_EQ(static_cast<double>(point[CurveIds::t]), static_cast<double>(0.5f));
    // get_point indexes tree order (index 1 is the second point added, t 0.1), while
    // get_published_point indexes the sorted snapshot.
    EXPECT_EQ(curve.get_point(1).t, 0.1f);
    EXPECT_EQ(published(), (std::vector<std::pair<float, float>> { { 0.1f, 0.2f }, { 0.3f, 0.3f }, { 0.5f, 0.1f } }));
    EXPECT_EQ(curve.get_published_point(0).t, 0.1f);
    // Published indices out of range, high or negative, give a zero point.
    EXPECT_EQ(curve.get_published_point(3).t, 0.0f);
    EXPECT_EQ(curve.get_published_point(-1).v, 0.0f);
}

TEST_F(VoskCurveTest, EqualTimesKeepTheirOrderAndMakeAStep)
{
    curve.add_point({ 0.1f, 0.2f });
    curve.add_point({ 0.2f, 0.8f });
    curve.add_point({ 0.1f, 0.8f });
    // The sort keeps points with equal times in the order they were added.
    EXPECT_EQ(published(), (std::vector<std::pair<float, float>> { { 0.1f, 0.2f }, { 0.1f, 0.8f }, { 0.2f, 0.8f } }));
    auto evaluator = curve.make_evaluator(0.0f);
    // At the shared time the earlier point's 0.2 is read and just after it the later 0.8, so two
    // points at one time make a jump.
    EXPECT_FLOAT_EQ(evaluator.value_at(0.1f), 0.2f);
    EXPECT_FLOAT_EQ(evaluator.value_at(0.15f), 0.8f);
}

TEST_F(VoskCurveTest, EachChangedPropertyPublishesOnce)
{
    curve.add_point({ 0.1f, 0.2f });
    const int before = curve.get_version();
    // Changing t and v together publishes twice, once per property. Changing only v publishes
    // once, and writing the same values publishes nothing.
    curve.set_point(0, { 0.4f, 0.6f });
    EXPECT_EQ(curve.get_version(), before + 2);
    curve.set_point(0, { 0.4f, 0.7f });
    EXPECT_EQ(curve.get_version(), before + 3);
    curve.set_point(0, { 0.4f, 0.7f });
    EXPECT_EQ(curve.get_version(), before + 3);
    EXPECT_EQ(changes, before + 3);
}

TEST_F(VoskCurveTest, OutOfRangeIndicesChangeNothing)
{
    curve.add_point({ 0.1f, 0.2f });
    const int before = curve.get_version();
    // With one point, -1, 1 and 100 are all out of range: set and remove do nothing and get
    // returns a zero point.
    for (int i : { -1, 1, 100 })
    {
        curve.set_point(i, { 0.5f, 0.5f });
        curve.remove_point(i);
        EXPECT_EQ(curve.get_point(i).t, 0.0f);
        EXPECT_EQ(curve.get_point(i).v, 0.0f);
    }
    EXPECT_EQ(curve.get_version(), before);
    EXPECT_EQ(curve.num_points(), 1);
}

TEST_F(VoskCurveTest, EditsUndoAndRedoAsTransactionsAndRepublish)
{
    // Each begin_edit opens a new undo transaction, so each of the three edits undoes on its own.
    curve.begin_edit("add curve point");
    curve.add_point({ 0.1f, 0.2f });
    curve.begin_edit("move curve point");
    curve.set_point(0, { 0.3f, 0.4f });
    curve.begin_edit("remove curve point");
    curve.remove_point(0);
    EXPECT_EQ(curve.num_points(), 0);

    ASSERT_TRUE(undo.undo());
    // Undo republishes, so the snapshot follows the tree back through each step.
    EXPECT_EQ(published(), (std::vector<std::pair<float, float>> { { 0.3f, 0.4f } }));
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(published(), (std::vector<std::pair<float, float>> { { 0.1f, 0.2f } }));
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(curve.num_points(), 0);
    ASSERT_TRUE(undo.redo());
    EXPECT_EQ(curve.num_points(), 1);
    // After redo, the tree and the published count agree again.
    EXPECT_EQ(curve.get_tree().getNumChildren(), curve.num_points());
}

TEST_F(VoskCurveTest, EvaluatorsAddTheLevelAndOnlyTheRenderersClamp)
{
    // A point at -0.5 with level 0.2 sums to -0.3.
    curve.add_point({ 0.3f, -0.5f });
    auto rendered = curve.make_evaluator(0.2f);
    // The rendered evaluator clamps -0.3 up to 0, before and after the point alike.
    EXPECT_FLOAT_EQ(rendered.value_at(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(rendered.value_at(9.0f), 0.0f);
    auto audio = curve.make_audio_evaluator(0.2f);
    // The audio evaluator returns the unclamped sum.
    EXPECT_FLOAT_EQ(audio.value_at(0.0f), -0.3f);
}

TEST_F(VoskCurveTest, AudioEvaluatorFollowsTheNewestPoints)
{
    curve.add_point({ 0.0f, 0.25f });
    // Each new audio evaluator reads the latest published points.
    EXPECT_FLOAT_EQ(curve.make_audio_evaluator(0.0f).value_at(1.0f), 0.25f);
    curve.set_point(0, { 0.0f, -0.75f });
    EXPECT_FLOAT_EQ(curve.make_audio_evaluator(0.0f).value_at(1.0f), -0.75f);
}

TEST_F(VoskCurveTest, MakePointLimitsAndTreatsNaNAsMissing)
{
    struct Case
    {
        float t, v, expected_t, expected_v;
    };
    // Times are limited to 0..1000 and values to -1..1. NaN in either becomes 0, and infinities go
    // to the nearest limit.
    const Case cases[] = {
        { 0.5f, 0.5f, 0.5f, 0.5f },
        { -1.0f, -2.0f, 0.0f, -1.0f },
        { 2000.0f, 2.0f, 1000.0f, 1.0f },
        { not_a_number, not_a_number, 0.0f, 0.0f },
        { infinite, -infinite, 1000.0f, -1.0f },
        { -infinite, infinite, 0.0f, 1.0f },
    };
    for (const auto& c : cases)
    {
        const auto p = VoskCurve::make_point(c.t, c.v);
        EXPECT_EQ(p.t, c.expected_t);
        EXPECT_EQ(p.v, c.expected_v);
    }
    // add_point applies the same limits: a NaN time is stored as 0 and an infinite value as 1.
    curve.add_point({ not_a_number, infinite });
    EXPECT_EQ(curve.get_tree().getChild(0)[CurveIds::t], juce::var(0.0));
    EXPECT_EQ(curve.get_tree().getChild(0)[CurveIds::v], juce::var(1.0));
}

// Loads fill the tree directly; whatever a corrupt patch holds must publish
// finite points in range, so no NaN reaches a kick.
TEST_F(VoskCurveTest, CorruptStoredPointsPublishFiniteValuesInRange)
{
    // Each value goes into both t and v of one point, bypassing add_point. Text, a memory block
    // and a void var sit alongside the non-finite and out-of-range numbers.
    const juce::var values[] = { std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(),
                                 1e300,
                                 -5.0,
                                 5000.0,
                                 "garbage",
                                 juce::var(juce::MemoryBlock(3)),
                                 juce::var() };
    for (const auto& value : values)
    {
        juce::ValueTree point(CurveIds::crv_pnt);
        point.setProperty(CurveIds::t, value, nullptr);
        point.setProperty(CurveIds::v, value, nullptr);
        curve.get_tree().appendChild(point, nullptr);
    }
    // Every appended child counts as a point, however bad its values.
    ASSERT_EQ(curve.num_points(), static_cast<int>(std::size(values)));
    for (const auto& p : *curve.get_points())
    {
        EXPECT_TRUE(p.t >= 0.0f && p.t <= 1000.0f) << p.t;
        EXPECT_TRUE(p.v >= -1.0f && p.v <= 1.0f) << p.v;
    }
    auto evaluator = curve.make_evaluator(0.5f);
    // Reads from 0 up to 1050 in steps of 50, past the 1000 time limit.
    for (float x = 0.0f; x < 1100.0f; x += 50.0f)
        EXPECT_TRUE(std::isfinite(evaluator.value_at(x)));
}

TEST_F(VoskCurveTest, AcceptTreeMendsALoadedCurveAndLogsIt)
{
    // A tree of another curve's type is refused.
    EXPECT_FALSE(curve.accept_tree(juce::ValueTree(CurveIds::Sat_Curve)));

    juce::ValueTree offered(CurveIds::Gain_Curve);
    // One child that is not a crv_pnt, then max_points + 5 points: the first with a NaN time, the
    // second with value 7, and the rest with the value as text.
    offered.appendChild(juce::ValueTree("stray"), nullptr);
    for (int i = 0; i < VoskCurve::max_points + 5; ++i)
    {
        juce::ValueTree point(CurveIds::crv_pnt);
        point.setProperty(CurveIds::t, i == 0 ? std::numeric_limits<double>::quiet_NaN() : 0.001 * i, nullptr);
        point.setProperty(CurveIds::v, i == 1 ? juce::var(7.0) : juce::var("0.5"), nullptr);
        offered.appendChild(point, nullptr);
    }
    // The counts in the expected line come from the offered tree: one stray child, five excess
    // points, and two bad values, the NaN time and the value 7.
    const juce::String line = "VoskCurve Gain: the loaded curve was mended: 1 children that are no points removed, "
                              "5 points beyond 1000 dropped, 2 values that were not finite or out of range limited.";
    const int logged_before = count_in_log(line);

    // accept_tree mends the offered tree in place and accepts it.
    EXPECT_TRUE(curve.accept_tree(offered));
    // The stray child is removed and the excess points are cut, leaving exactly max_points.
    EXPECT_EQ(offered.getNumChildren(), VoskCurve::max_points);
    EXPECT_TRUE(offered.getChild(0).hasType(CurveIds::crv_pnt));
    // The NaN time becomes 0 and the value 7 is limited to 1.
    EXPECT_EQ(static_cast<double>(offered.getChild(0)[CurveIds::t]), 0.0);
    EXPECT_EQ(static_cast<double>(offered.getChild(1)[CurveIds::v]), 1.0);
    // Text values as the XML form stores them are valid and stay untouched.
    EXPECT_TRUE(offered.getChild(2)[CurveIds::v].isString());
    // The whole mend is logged as one line.
    EXPECT_EQ(count_in_log(line), logged_before + 1);

    juce::ValueTree clean(CurveIds::Gain_Curve);
    clean.appendChild(juce::ValueTree(CurveIds::crv_pnt), nullptr);
    // A tree with nothing to mend is also accepted.
    EXPECT_TRUE(curve.accept_tree(clean));
    EXPECT_EQ(clean.getChild(0).getNumProperties(), 0); // a missing value stays missing: it reads as 0
}

TEST_F(VoskCurveTest, AddingStopsAtTheBound)
{
    // The three adds beyond the bound are ignored.
    for (int i = 0; i < VoskCurve::max_points + 3; ++i)
        curve.add_point({ 0.001f * static_cast<float>(i), 0.0f });
    EXPECT_EQ(curve.num_points(), VoskCurve::max_points);
}

} // namespace vosk_curve_tests_cpp
} // namespace vlmr
