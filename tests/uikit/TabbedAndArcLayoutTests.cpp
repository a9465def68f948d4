/*
 * Checks TabbedLayout as a page switcher that draws no tab bar, and ArcLayout's placement of
 * children along an arc. TabbedRig logs each tab-change signal and each tab-name change into one
 * EventLog, so a test sees both their order and their count; the tabs are 120 x 80 before any page
 * is added. The arc tests set bounds, call update_layout and compare each child's rectangle with
 * values worked out from the defaults or from attributes set by name.
 */
#include "UiTestSupport.h"

#include "uikit/ArcLayout.h"
#include "uikit/TabbedLayout.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vlmr
{
namespace tabbed_and_arc_layout_tests_cpp
{
using test::EventLog;
using test::PlainWidget;

struct TabbedRig : ::testing::Test
{
    TabbedRig()
    {
        // Logged as "tab <index> <name>", so the index and the page name can be checked together.
        tabs._on_tab_change.connect(log, [this](int index, juce::String name) {
            log.add("tab " + std::to_string(index) + " " + name.toStdString());
        });
        tabs._tab_name._on_change.connect(log, [this](juce::String name) { log.add("name " + name.toStdString()); });
        page_a.setName("page_a");
        page_b.setName("page_b");
        // Bounds are set before any page is added, so the first page is placed into the full area
        // as soon as it is added.
        tabs.setBounds(0, 0, 120, 80);
    }
    EventLog log;
    TabbedLayout tabs;
    PlainWidget page_a, page_b;
};

TEST_F(TabbedRig, FirstPageBecomesCurrentAndCoversTheWholeArea)
{
    page_a.params.A = 0.1f; // pages ignore their margins
    tabs.add_child(page_a);
    tabs.add_child(page_b);

    // Adding the first page selects it, giving the tab signal and then the name signal; the second
    // page adds no entry.
    EXPECT_EQ(log.entries, (std::vector<std::string> { "tab 0 page_a", "name page_a" }));
    EXPECT_EQ(tabs._tab_name.get(), "page_a");
    // With no tab bar depth the page covers the whole 120 x 80.
    EXPECT_EQ(tabs.getTabBarDepth(), 0);
    EXPECT_EQ(tabs.getTabbedButtonBar().getHeight(), 0);
    EXPECT_EQ(page_a.getBounds(), juce::Rectangle<int>(0, 0, 120, 80));
    EXPECT_TRUE(page_a.isVisible());
    EXPECT_FALSE(page_b.isVisible());
    // The hidden page is still a placed child of the tabs.
    EXPECT_EQ(page_b.parent_id, tabs.id);
    EXPECT_TRUE(page_b.is_placed());
}

TEST_F(TabbedRig, SwitchingPagesSignalsOnlyRealChanges)
{
    tabs.add_child(page_a);
    tabs.add_child(page_b);
    log.entries.clear();

    tabs.setCurrentTabIndex(1);
    // Selecting the tab that is already current must signal nothing.
    tabs.setCurrentTabIndex(1);
    EXPECT_EQ(log.entries, (std::vector<std::string> { "tab 1 page_b", "name page_b" }));
    EXPECT_TRUE(page_b.isVisible());
    EXPECT_FALSE(page_a.isVisible());
    EXPECT_EQ(page_b.getBounds(), juce::Rectangle<int>(0, 0, 120, 80));
}

TEST_F(TabbedRig, DrawsNoTabBar)
{
    test::register_test_colours();
    // A filled frame in a registered colour, so the page's own pixels can be told apart from an
    // empty background.
    page_a.frame.frame_type = "fill";
    page_a.frame.frame_clr.name = "gold";
    tabs.add_child(page_a);
    const auto image = test::snapshot(tabs);
    EXPECT_EQ(image.getPixelAt(60, 0).getARGB(), 0xffe3c37cu); // the page itself, right at the top
    // Tab backgrounds are transparent as well, besides the bar having no depth.
    EXPECT_EQ(tabs.getTabbedButtonBar().getTabBackgroundColour(0), juce::Colours::transparentBlack);
}

// 100 x 50 with the defaults: centre (50, 125), radius 100, cells 45 high.
TEST(ArcLayout, PlacesChildrenOnTheArcAtTheMiddleOfTheirWeight)
{
    // Weights go to the children in order; expected lists their rectangles in the same order.
    struct Case
    {
        const char* what;
        std::vector<float> weights;
        std::vector<juce::Rectangle<int>> expected;
    };
    const Case cases[] = {
        { "one child: top of the arc, in the middle", { 1 }, { { 5, 2, 90, 45 } } },
        { "zero weight alone: still the middle", { 0 }, { { 5, 2, 90, 45 } } },
        // t = 0.25 and 0.75, that is -0.1 and +0.1 turns; the first cell lies partly outside.
        { "two equal", { 1, 1 }, { { -31, 21, 45, 45 }, { 86, 21, 45, 45 } } },
        { "all zero: no division by zero", { 0, 0 }, { { 50, 2, 0, 45 }, { 5, 2, 90, 45 } } },
    };
    for (const auto& c : cases)
    {
        ArcLayout arc;
        std::vector<std::unique_ptr<PlainWidget>> children;
        for (float weight : c.weights)
        {
            // W is the child's weight, whose middle picks its place along the arc.
            LayoutParams p;
            p.W = weight;
            children.push_back(std::make_unique<PlainWidget>(p));
            arc.add_child(*children.back());
        }
        arc.setBounds(0, 0, 100, 50);
        // The layout is computed here explicitly after the bounds are set, before any rectangle is
        // read.
        arc.update_layout();
        for (size_t i = 0; i < children.size(); ++i)
            EXPECT_EQ(children[i]->getBounds(), c.expected[i]) << c.what << ", child " << i;
    }
}

TEST(ArcLayout, AttributesMoveTheArc)
{
    ArcLayout arc;
    PlainWidget child;
    arc.add_child(child);
    *arc.find_float_attribute("phi1") = 0.25f; // a quarter turn: right of the centre
    *arc.find_float_attribute("phi2") = 0.25f;
    *arc.find_float_attribute("scale") = 0.5f;
    *arc.find_float_attribute("cx") = 0.1f;
    *arc.find_float_attribute("rad") = 0.5f;
    // With phi1 equal to phi2 the single child sits at that quarter turn.
    arc.setBounds(0, 0, 100, 50);
    arc.update_layout();
    // centre (60, 125), radius 50: the cell's centre at (110, 125).
    EXPECT_EQ(child.getBounds(), juce::Rectangle<int>(85, 112, 50, 25));
    // back_clr is looked up as a string attribute, unlike the float ones above.
    EXPECT_NE(arc.find_string_attribute("back_clr"), nullptr);
}
} // namespace tabbed_and_arc_layout_tests_cpp
} // namespace vlmr
