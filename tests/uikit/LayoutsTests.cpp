/*
 * Checks the layout containers: split_by_weight's division of an extent, V_Layout and H_Layout
 * stacking children along one axis, margins inside the computed cells, Layered_Layout and
 * FixedPosLayout placing children over the whole area or at fractional positions, painting, and a
 * layout pass that survives a child deleting its sibling. The Rig helper builds a container with
 * weighted PlainWidget children and lays it out once.
 */
#include "UiTestSupport.h"

#include "uikit/Layouts.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vlmr
{
namespace layouts_tests_cpp
{
using test::PlainWidget;

// Children with the given weights in the container, laid out at the given size.
template <class Container>
struct Rig
{
    Rig(std::vector<float> weights, bool vertical, int w, int h)
    {
        for (float weight : weights)
        {
            LayoutParams p;
            (vertical ? p.H : p.W) = weight;
            children.push_back(std::make_unique<PlainWidget>(p));
            container.add_child(*children.back());
            children.back()->setBounds(-1, -1, 1, 1); // what "not placed" keeps
        }
        container.setBounds(0, 0, w, h);
        // Laid out once here; tests that change params afterwards call update_layout again.
        container.update_layout();
    }
    Container container;
    std::vector<std::unique_ptr<PlainWidget>> children;
};

TEST(Layouts, WeightedSplitTakesEachShareFromWhatIsLeft)
{
    struct Case
    {
        std::vector<float> weights;
        int extent;
        std::vector<Share> expected;
    };
    // Each share divides what is left by the weight left: for 1, 1, 1 on 100 the first takes 100/3
    // = 33, the second 67/2 = 33 and the last the remaining 34.
    const Case cases[] = {
        { { 1, 1, 2 }, 100, { { 0, 25 }, { 25, 25 }, { 50, 50 } } },
        { { 1, 2, 1 }, 100, { { 0, 25 }, { 25, 50 }, { 75, 25 } } },
        { { 1, 1, 1 }, 100, { { 0, 33 }, { 33, 33 }, { 66, 34 } } },
        { { 0 }, 100, { { 0, 100 } } },                             // one child takes all, whatever its weight
        { { 1, 0, 1 }, 100, { { 0, 50 }, { 50, 0 }, { 50, 50 } } }, // zero weight between: empty cell
        { { 1, 1, 0, 0 }, 100, { { 0, 50 }, { 50, 50 } } },         // zero weights after the last: not placed
        { { 0, 0 }, 100, { { 0, 0 } } },                            // all zero: no division by zero
        { {}, 100, {} },
    };
    for (const auto& c : cases)
    {
        const auto shares = split_by_weight(c.weights, c.extent);
        ASSERT_EQ(shares.size(), c.expected.size()) << "weights " << ::testing::PrintToString(c.weights);
        for (size_t i = 0; i < shares.size(); ++i)
        {
            EXPECT_EQ(shares[i].offset, c.expected[i].offset) << i;
            EXPECT_EQ(shares[i].size, c.expected[i].size) << i;
        }
    }
}

TEST(Layouts, VerticalAndHorizontalStackAlongTheirAxis)
{
    Rig<V_Layout> v({ 1, 1, 2 }, true, 30, 100);
    EXPECT_EQ(v.children[0]->getBounds(), juce::Rectangle<int>(0, 0, 30, 25));
    EXPECT_EQ(v.children[1]->getBounds(), juce::Rectangle<int>(0, 25, 30, 25));
    EXPECT_EQ(v.children[2]->getBounds(), juce::Rectangle<int>(0, 50, 30, 50));

    Rig<H_Layout> h({ 1, 1, 2 }, false, 100, 30);
    EXPECT_EQ(h.children[0]->getBounds(), juce::Rectangle<int>(0, 0, 25, 30));
    EXPECT_EQ(h.children[1]->getBounds(), juce::Rectangle<int>(25, 0, 25, 30));
    EXPECT_EQ(h.children[2]->getBounds(), juce::Rectangle<int>(50, 0, 50, 30));

    Rig<H_Layout> trailing({ 1, 0 }, false, 100, 30);
    EXPECT_EQ(trailing.children[1]->getBounds(), juce::Rectangle<int>(-1, -1, 1, 1)); // kept its old bounds
}

TEST(Layouts, MarginsApplyInsideTheComputedCell)
{
    Rig<H_Layout> rig({ 1, 1 }, false, 100, 20);
    // The second cell spans x 50 to 100 at the full 20 px height; A 0.1 trims 5 px from each side
    // and 2 px from top and bottom, giving 55, 2, 40, 16.
    rig.children[1]->params.A = 0.1f;
    rig.container.update_layout();
    EXPECT_EQ(rig.children[1]->getBounds(), juce::Rectangle<int>(55, 2, 40, 16));

    // L 2.0 of the 50 px cell moves the left edge by 100 px and leaves a zero width.
    rig.children[0]->params.L = 2.0f; // larger than the cell: empty, never negative
    rig.container.update_layout();
    EXPECT_EQ(rig.children[0]->getBounds(), juce::Rectangle<int>(100, 0, 0, 20));
}

TEST(Layouts, LayeredGivesEveryChildTheWholeArea)
{
    Rig<Layered_Layout> rig({ 1, 3 }, false, 60, 40);
    for (auto& child : rig.children)
        EXPECT_EQ(child->getBounds(), juce::Rectangle<int>(0, 0, 60, 40));
}

TEST(Layouts, FixedPositionsAreFractionsAndMinusOneCentres)
{
    struct Case
    {
        float x, y, w, h;
        juce::Rectangle<int> expected;
    };
    // X and W are fractions of the 200 px width, Y and H of the 100 px height. X of -1 centres: W
    // 0.5 gives 100 px and x = (200-100)/2 = 50, while -0.5 is taken as a fraction, -0.5*200 =
    // -100.
    const Case cases[] = {
        { -1.0f, 0.0f, 0.5f, 1.0f, { 50, 0, 100, 100 } },
        { -1.0f, 0.25f, 0.3f, 0.5f, { 69, 25, 60, 50 } },   // 0.3f x 200 is a hair above 60: x truncates to 69
        { -0.5f, 0.0f, 0.5f, 1.0f, { -100, 0, 100, 100 } }, // only exactly -1 centres
        { 0.1f, 0.2f, 0.25f, 0.5f, { 20, 20, 50, 50 } },
    };
    for (const auto& c : cases)
    {
        FixedPosLayout layout;
        LayoutParams p;
        p.X = c.x;
        p.Y = c.y;
        p.W = c.w;
        p.H = c.h;
        PlainWidget child(p);
        layout.add_child(child);
        layout.setBounds(0, 0, 200, 100);
        layout.update_layout();
        EXPECT_EQ(child.getBounds(), c.expected) << "X " << c.x << " W " << c.w;
    }
}

TEST(Layouts, PaintFillsTheBackgroundThenTheFrame)
{
    test::register_test_colours();
    V_Layout layout;
    layout.setBounds(0, 0, 20, 20);
    // With its default colours the layout paints nothing at its centre.
    EXPECT_EQ(test::snapshot(layout).getPixelAt(10, 10).getARGB(), 0x00000000u); // "invisible" by default

    *layout.find_string_attribute("back_clr") = "green";
    layout.frame.frame_type = "flat";
    layout.frame.frame_clr.name = "gold";
    // With back_clr and a flat frame set, the centre shows the background while the edge pixel is
    // painted over by the frame.
    const auto image = test::snapshot(layout);
    EXPECT_EQ(image.getPixelAt(10, 10).getARGB(), 0xff59aa68u);
    EXPECT_NE(image.getPixelAt(0, 10).getARGB(), 0xff59aa68u); // the frame is drawn over it
}

// A child whose own layout removes a sibling must not break the pass.
TEST(Layouts, AChildThatDeletesASiblingWhileBeingPlacedIsSafe)
{
    struct Deleting : PlainWidget
    {
        std::unique_ptr<PlainWidget>* victim = nullptr;
        // Deleting the sibling during its own resized shrinks the child list while the layout pass
        // is still walking it.
        void resized() override
        {
            if (victim != nullptr)
                victim->reset();
        }
    };
    V_Layout layout;
    Deleting first;
    auto second = std::make_unique<PlainWidget>();
    layout.add_child(first);
    layout.add_child(*second);
    first.victim = &second;
    layout.setBounds(0, 0, 10, 100);
    layout.update_layout();
    // The pass must finish with the sibling deleted and only the first child left in the layout.
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(layout.getNumChildComponents(), 1);
}
} // namespace layouts_tests_cpp
} // namespace vlmr
