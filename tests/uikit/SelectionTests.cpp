#include "UiTestSupport.h"

#include "uikit/SelectableLayout.h"
#include "uikit/SelectionGroup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vlmr
{
namespace selection_tests_cpp
{
using test::EventLog;
using test::make_mouse_event;
using test::PlainWidget;

struct Member : SelectableLayout<V_Layout>
{
    Member(EventLog& l, std::string n) : log(l), label(std::move(n)) {}
    void selection_changed(bool now) override
    {
        log.add(label + (now ? " on" : " off"));
        SelectableLayout<V_Layout>::selection_changed(now);
    }
    EventLog& log;
    std::string label;
};

struct SelectionRig : ::testing::Test
{
    // Before any member exists: colour handles look their names up when made.
    static void SetUpTestSuite() { test::register_test_colours(); }

    SelectionRig()
    {
        group->_the_selected._on_change.connect(log, [this](Selectable* s) { log.add("group " + label_of(s)); });
        for (auto* m : { a.get(), b.get(), c.get() })
            group->add(*m);
        a->add_child(a_inner);
    }
    std::string label_of(Selectable* s) const
    {
        if (s == nullptr)
            return "none";
        if (auto* m = dynamic_cast<Member*>(s))
            return m->label;
        return "other";
    }
    void click(juce::Component& on) { group->mouseDown(make_mouse_event(on)); }

    EventLog log;
    std::shared_ptr<SelectionGroup> group = make_selection_group("slider");
    std::unique_ptr<Member> a = std::make_unique<Member>(log, "a");
    std::unique_ptr<Member> b = std::make_unique<Member>(log, "b");
    std::unique_ptr<Member> c = std::make_unique<Member>(log, "c");
    PlainWidget a_inner;
};

TEST_F(SelectionRig, ClicksSelectOneMemberAndTellOnlyTheTwoConcerned)
{
    click(a_inner); // a plain child selects its member
    click(*a);      // again: nothing
    click(*b);
    EXPECT_EQ(log.entries, (std::vector<std::string> { "group a", "a on", "group b", "a off", "b on" }));
    EXPECT_EQ(group->_the_selected.get(), b.get());
    EXPECT_TRUE(b->selected);
    EXPECT_FALSE(a->selected);
    EXPECT_EQ(group->name, "slider");
}

TEST_F(SelectionRig, DestroyingTheSelectedMemberLeavesNoSelection)
{
    click(*b);
    log.entries.clear();
    b.reset();
    EXPECT_EQ(log.entries, (std::vector<std::string> { "group none" }));
    EXPECT_EQ(group->_the_selected.get(), nullptr);
    click(*a);
    EXPECT_EQ(group->_the_selected.get(), a.get());
}

// The nested Selectable never joined, so it does not share the group's value and
// cannot clear it itself; the group must not keep pointing at it.
TEST_F(SelectionRig, ANestedNonMemberIsSelectableAndItsDeathClearsTheSelection)
{
    auto nested = std::make_unique<Member>(log, "nested");
    PlainWidget nested_child;
    nested->add_child(nested_child);
    a->add_child(*nested);

    click(nested_child);
    EXPECT_EQ(group->_the_selected.get(), nested.get());
    log.entries.clear();

    nested.reset();
    EXPECT_EQ(group->_the_selected.get(), nullptr);
    EXPECT_EQ(log.entries, (std::vector<std::string> { "group none" }));
}

TEST_F(SelectionRig, EitherSideMayBeDestroyedFirst)
{
    click(*a);
    group.reset();
    EXPECT_EQ(a->_the_selected.get(), a.get()); // the members keep the value between them
    c.reset();
    a.reset();
    EXPECT_EQ(b->_the_selected.get(), nullptr);
}

TEST_F(SelectionRig, NonSelectableComponentsCannotJoinOrBeSelected)
{
    PlainWidget plain;
    group->add(plain);
    click(plain);
    EXPECT_EQ(group->_the_selected.get(), nullptr);
    EXPECT_TRUE(log.entries.empty());
}

// Counts the inked pixels from (x, y) onwards in steps of (dx, dy).
int inked_run(const juce::Image& image, int x, int y, int dx, int dy)
{
    int n = 0;
    while (x >= 0 && y >= 0 && x < image.getWidth() && y < image.getHeight() && image.getPixelAt(x, y).getAlpha() > 0)
    {
        ++n;
        x += dx;
        y += dy;
    }
    return n;
}

TEST_F(SelectionRig, TheSelectedLayoutShowsCornerMarksOnly)
{
    for (auto* m : { a.get(), b.get() })
    {
        m->setBounds(0, 0, 10, 300);
        *m->find_string_attribute("back_clr") = "green"; // never filled
    }
    a->removeChildComponent(&a_inner);
    click(*a);

    const auto marked = test::snapshot(*a);
    EXPECT_NEAR(marked.getPixelAt(0, 0).getRed(), 0xd3, 2); // the indicator colour, half covered
    // Marks 0.2 x 10 = 2 pixels long and 1 pixel thick (centred on the edge, so
    // half of the stroke falls outside).
    const struct
    {
        int x, y, along_dx, along_dy, across_dx, across_dy;
    } corners[] = {
        { 0, 0, 1, 0, 0, 1 },
        { 9, 0, -1, 0, 0, 1 },
        { 0, 299, 1, 0, 0, -1 },
        { 9, 299, -1, 0, 0, -1 },
    };
    for (const auto& k : corners)
    {
        EXPECT_EQ(inked_run(marked, k.x, k.y, k.along_dx, k.along_dy), 2) << k.x << "," << k.y;
        EXPECT_EQ(inked_run(marked, k.x, k.y, k.across_dx, k.across_dy), 2) << k.x << "," << k.y;
        // One pixel in from the corner the horizontal mark's stroke has ended.
        EXPECT_EQ(marked.getPixelAt(k.x + k.along_dx, k.y + k.across_dy).getAlpha(), 0) << k.x << "," << k.y;
    }
    EXPECT_EQ(marked.getPixelAt(5, 150).getAlpha(), 0);

    const auto unmarked = test::snapshot(*b);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(unmarked.getPixelAt(x, y).getAlpha(), 0) << x << "," << y;
}

TEST(SelectableLayout, NeverJoinedMeansNeverMarked)
{
    test::register_test_colours();
    SelectableLayout<H_Layout> loner;
    loner.setBounds(0, 0, 40, 40);
    EXPECT_EQ(test::snapshot(loner).getPixelAt(0, 0).getAlpha(), 0);
    EXPECT_FALSE(loner.selected);
}
} // namespace selection_tests_cpp
} // namespace vlmr
