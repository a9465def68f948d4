/*
 * Checks Layoutable on its own: how margin fractions shrink or grow a cell, how fit_square places
 * a square in a rectangle, which attributes every Layoutable registers, how add_child parents and
 * shows children, the order in which update_layout calls resized, and what destruction does to
 * signals. The tests build PlainWidget from LayoutParams and record calls in EventLog.
 */
#include "UiTestSupport.h"

#include "uikit/Layoutable.h"

#include <gtest/gtest.h>

#include <memory>

namespace vlmr
{
namespace layoutable_tests_cpp
{
using test::EventLog;
using test::PlainWidget;

TEST(Layoutable, MarginsShrinkTheCellWithTruncation)
{
    struct Case
    {
        const char* what;
        LayoutParams params;
        juce::Rectangle<int> cell;
        juce::Rectangle<int> expected;
    };
    // Builds a default LayoutParams with only the fields the lambda sets, so each case lists just
    // its margins.
    auto with = [](auto set) {
        LayoutParams p;
        set(p);
        return p;
    };
    // The expectations take each margin as a fraction of the cell, per side and truncated: A acts
    // on all four sides, V on top and bottom, S on left and right. With V, T, B and A on 100 px
    // the top is (0.1+0.1+0.05)*100 = 25 and the height 100-25-35 = 40. With S 0.15 and L 0.1 on
    // 10 px the left is 2.5, cut to 2, the right 1.5, cut to 1, leaving 7. Oversized margins still
    // move the origin, 5+8 and 6+20, and clamp the size to 0.
    const Case cases[] = {
        { "none", {}, { 3, 4, 10, 20 }, { 3, 4, 10, 20 } },
        { "S 0.15 and L 0.1 on 10 px",
          with([](auto& p) {
              p.S = 0.15f;
              p.L = 0.1f;
          }),
          { 0, 0, 10, 10 },
          { 2, 0, 7, 10 } },
        { "V, T, B and A add up",
          with([](auto& p) {
              p.V = 0.1f;
              p.T = 0.1f;
              p.B = 0.2f;
              p.A = 0.05f;
          }),
          { 0, 0, 100, 100 },
          { 5, 25, 90, 40 } },
        { "R alone", with([](auto& p) { p.R = 0.25f; }), { 10, 0, 40, 8 }, { 10, 0, 30, 8 } },
        { "margins larger than the cell",
          with([](auto& p) {
              p.L = 0.8f;
              p.R = 0.8f;
              p.T = 2.0f;
          }),
          { 5, 6, 10, 10 },
          { 13, 26, 0, 0 } },
        { "negative margins grow the component",
          with([](auto& p) { p.A = -0.1f; }),
          { 20, 20, 100, 50 },
          { 10, 15, 120, 60 } },
    };
    for (const auto& c : cases)
    {
        // The free function and the static member run on the same case so both paths must agree.
        EXPECT_EQ(apply_margins(c.params, c.cell), c.expected) << c.what;

        PlainWidget widget(c.params);
        Layoutable::set_bounds_with_margins(widget, c.cell);
        EXPECT_EQ(widget.getBounds(), c.expected) << c.what;
    }
}

TEST(Layoutable, APlainComponentGetsTheWholeCell)
{
    juce::Component plain;
    // Without Layoutable params no margins apply and the cell is used as given.
    Layoutable::set_bounds_with_margins(plain, { 1, 2, 30, 40 });
    EXPECT_EQ(plain.getBounds(), juce::Rectangle<int>(1, 2, 30, 40));
}

TEST(Layoutable, FitSquareJustifiesOnlyAtTheThreeSettings)
{
    struct Case
    {
        float h_just, v_just;
        juce::Rectangle<int> expected;
    };
    const juce::Rectangle<int> wide { 10, 20, 50, 20 };
    const juce::Rectangle<int> tall { 10, 20, 20, 51 };
    // In the 50 by 20 rectangle the square is 20 wide: h_just -1 or below puts it at the left, 0
    // centres it at 10+15, 1 puts it at the right, and another value such as 0.5 returns the
    // rectangle unchanged.
    const Case wide_cases[] = {
        { -1.0f, 0.0f, { 10, 20, 20, 20 } }, { -3.0f, 0.0f, { 10, 20, 20, 20 } }, { 0.0f, 0.0f, { 25, 20, 20, 20 } },
        { 1.0f, 0.0f, { 40, 20, 20, 20 } },  { 0.5f, 0.0f, { 10, 20, 50, 20 } },  { -0.5f, 0.0f, { 10, 20, 50, 20 } },
    };
    for (const auto& c : wide_cases)
        EXPECT_EQ(fit_square(wide, c.h_just, c.v_just), c.expected) << "h_just " << c.h_just;
    // In the 20 by 51 rectangle, centring gives 20 + 31/2 truncated = 35, and v_just 2 puts the
    // square at the bottom, 20+31.
    const Case tall_cases[] = {
        { 0.0f, -1.0f, { 10, 20, 20, 20 } },
        { 0.0f, 0.0f, { 10, 35, 20, 20 } },
        { 0.0f, 2.0f, { 10, 51, 20, 20 } },
        { 0.0f, 0.5f, { 10, 20, 20, 51 } },
    };
    for (const auto& c : tall_cases)
        EXPECT_EQ(fit_square(tall, c.h_just, c.v_just), c.expected) << "v_just " << c.v_just;
    // A negative width gives a square of size 0, never a negative one.
    EXPECT_EQ(fit_square({ 0, 0, -5, 10 }, 0.0f, 0.0f).getWidth(), 0);
}

TEST(Layoutable, RegistersTheCommonAttributesWithTheirDefaults)
{
    LayoutParams initial;
    initial.W = 3.0f;
    initial.Y = 0.25f;
    // W and Y come from the params passed in; every other listed value is a default.
    PlainWidget widget(initial);

    const std::pair<const char*, float> floats[] = {
        { "W", 3.0f },
        { "H", 1.0f },
        { "L", 0.0f },
        { "R", 0.0f },
        { "T", 0.0f },
        { "B", 0.0f },
        { "V", 0.0f },
        { "S", 0.0f },
        { "A", 0.0f },
        { "X", 0.0f },
        { "Y", 0.25f },
        { "header_h", 0.0f },
        { "header_alpha", 0.5f },
        { "frame_thick", 1.0f },
        { "gray_out_alpha", 0.6f },
        { "round_corners", 1.0f },
        { "with_header", 0.0f },
    };
    for (const auto& [name, value] : floats)
    {
        auto* member = widget.find_float_attribute(name);
        ASSERT_NE(member, nullptr) << name;
        EXPECT_EQ(*member, value) << name;
    }
    const std::pair<const char*, const char*> strings[] = {
        { "tooltip", "" },
        { "frame_type", "" },
        { "frame_clr", "shade4" },
        { "frame_back_clr", "invisible" },
    };
    for (const auto& [name, value] : strings)
    {
        auto* member = widget.find_string_attribute(name);
        ASSERT_NE(member, nullptr) << name;
        EXPECT_EQ(*member, juce::String(value)) << name;
    }
    EXPECT_EQ(widget.find_float_attribute("w"), nullptr); // names are case-sensitive
    EXPECT_EQ(widget.getName(), "layoutable");

    // The attribute is the member: the layout reader writes through it.
    *widget.find_float_attribute("L") = 0.2f;
    EXPECT_EQ(widget.params.L, 0.2f);
    *widget.find_string_attribute("tooltip") = "tip";
    EXPECT_EQ(widget.get_tooltip(), "tip");
}

TEST(Layoutable, RegisteringANameAgainRebindsIt)
{
    PlainWidget widget;
    float own_w = 7.0f;
    // Registering W again binds the name to own_w, so writes through the name no longer reach
    // params.W, which keeps its default of 1.
    widget.add_float_attribute("W", own_w);
    *widget.find_float_attribute("W") = 2.0f;
    EXPECT_EQ(own_w, 2.0f);
    EXPECT_EQ(widget.params.W, 1.0f);
}

// A rebuild places every widget again; what code has hidden must stay hidden.
TEST(Layoutable, AddChildShowsOnFirstPlacementOnlyAndMovesTheChild)
{
    PlainWidget first_parent, second_parent;
    first_parent.id = "first";
    second_parent.id = "second";
    PlainWidget child;
    // Hidden before its first placement, yet add_child shows it.
    child.setVisible(false);

    first_parent.add_child(child);
    EXPECT_TRUE(child.isVisible());
    EXPECT_EQ(child.getParentComponent(), &first_parent);
    EXPECT_EQ(child.parent_id, "first");
    EXPECT_TRUE(child.is_placed());

    child.setVisible(false);
    // On a later placement the hidden state is kept, the child leaves its old parent and parent_id
    // follows the new one.
    second_parent.add_child(child);
    EXPECT_FALSE(child.isVisible());
    EXPECT_EQ(child.getParentComponent(), &second_parent);
    EXPECT_EQ(first_parent.getNumChildComponents(), 0);
    EXPECT_EQ(child.parent_id, "second");

    // Without add the child is only detached, yet counts as placed here.
    first_parent.add_child(child, false);
    EXPECT_EQ(child.getParentComponent(), nullptr);
    EXPECT_EQ(child.parent_id, "first");
}

TEST(Layoutable, AddChildAddsOnTopAndRefusesPlainComponents)
{
    PlainWidget parent, a, b;
    parent.add_child(a);
    parent.add_child(b);
    // The later child is at index 1, above the earlier one.
    EXPECT_EQ(parent.getChildComponent(1), &b);

    juce::Component plain;
    // A component that is not Layoutable is refused and stays without a parent.
    parent.add_child(plain);
    EXPECT_EQ(plain.getParentComponent(), nullptr);
}

TEST(Layoutable, UpdateLayoutRunsResizedDepthFirstInChildOrder)
{
    struct Counting : PlainWidget
    {
        Counting(EventLog& l, std::string n) : log(l), name(std::move(n)) {}
        void resized() override { log.add(name); }
        EventLog& log;
        std::string name;
    };
    EventLog log;
    Counting root(log, "root"), a(log, "a"), a1(log, "a1"), b(log, "b");
    root.add_child(a);
    root.add_child(b);
    a.add_child(a1);
    juce::Component plain; // not a Layoutable: skipped
    root.addChildComponent(plain);
    // Adding children may already call resized, so the log is cleared to compare only the calls
    // made by update_layout.
    log.entries.clear();

    // Each Layoutable's resized runs before its children's, in the order they were added, and the
    // plain component is skipped.
    root.update_layout();
    EXPECT_EQ(log.entries, (std::vector<std::string> { "root", "a", "a1", "b" }));
}

TEST(Layoutable, DestructionSignalsFirstThenDropsItsSlots)
{
    juce::String name_seen;
    Signal<> outside { "outside" };
    int outside_calls = 0;
    EventLog log;
    {
        PlainWidget widget;
        widget.setName("w");
        // The slot reads the name, so the signal must run while the component part still exists.
        widget._on_dtor.connect(log, [&] { name_seen = widget.getName(); });
        // Connecting with widget as receiver ties the slot to its lifetime; the destructor removes
        // it, so a later emit reaches nothing.
        outside.connect(widget, [&] { ++outside_calls; });
        EXPECT_EQ(outside.get_num_slots(), 1u);
    }
    EXPECT_EQ(name_seen, "w"); // the component part was whole when the signal ran
    EXPECT_EQ(outside.get_num_slots(), 0u);
    outside.emit();
    EXPECT_EQ(outside_calls, 0);
}
} // namespace layoutable_tests_cpp
} // namespace vlmr
