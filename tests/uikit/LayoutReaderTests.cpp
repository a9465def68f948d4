/*
 * Drives LayoutReader end to end: each test feeds layout text through the fixture, which builds it
 * into the kit "k" whose root is a V_Layout shell, then inspects the kit's components, their
 * attributes and the captured log. The reader gets makers for the standard layouts plus a "Widget"
 * node that makes a TestWidget. The tests cover error reports, tree building, generated ids,
 * rebuilds that keep explicitly named widgets, kit-level settings, per-kit sections and the
 * reader's list of kits.
 */
#include "support/LogLines.h"
#include "uikit/FramePainter.h"
#include "uikit/LayoutReader.h"
#include "uikit/Layouts.h"
#include "uikit/UiKit.h"

#include <gtest/gtest.h>

namespace vlmr
{
namespace layout_reader_tests_cpp
{
// A widget with one attribute of each kind, counting how often the reader applied them.
struct TestWidget : juce::Component, Layoutable
{
    TestWidget() : Layoutable(this)
    {
        // Binding "colour" and "size" lets layout lines write straight into these members by name.
        add_string_attribute("colour", colour);
        add_float_attribute("size", size);
    }
    // Counts every call so a test can see how many times the reader applied the attributes.
    void apply_attributes() override { ++applied; }

    juce::String colour;
    float size = 0.0f;
    int applied = 0;
};

NodeMakers test_makers()
{
    NodeMakers makers;
    add_layout_makers(makers);
    // Registering under "Widget" lets test texts name this type on a line, just as they name the
    // layouts.
    makers.widgets["Widget"] = []() -> std::unique_ptr<juce::Component> { return std::make_unique<TestWidget>(); };
    return makers;
}

class LayoutReaderTest : public testing::Test
{
protected:
    // Registers the shell under the kit's own id, so the NL=k section of a text is built into it.
    LayoutReaderTest() { kit.add("k", &shell, false); }

    LayoutReader& read(const juce::String& text)
    {
        // Each call makes a new reader and destroys the previous one, so a second read starts from
        // the new text alone.
        reader = std::make_unique<LayoutReader>(&shell, -1, test_makers(), text);
        return *reader;
    }
    LayoutReader& build(const juce::String& text)
    {
        read(text).build_kit(kit);
        return *reader;
    }
    template <class T>
    T* get(const juce::String& id)
    {
        // Yields null both for a missing id and for a component of another type, so one null check
        // covers both.
        return dynamic_cast<T*>(kit.get(id));
    }
    // Captures the log for the whole test; the loop tests open their own watch per case so one
    // case's reports cannot satisfy another's.
    test::LogWatch log;
    V_Layout shell;
    UiKit kit { "k" };
    std::unique_ptr<LayoutReader> reader;
};

TEST_F(LayoutReaderTest, ReportsFaultsOfTheTextWithTheLineTheReaderSawAndGoesOn)
{
    struct Case
    {
        const char* text;
        juce::StringArray reports;
    };
    const Case cases[] = {
        { "# banner\nSET X 1\nNL=k\n      VL\n", { "<line 2 > invalid indentation", "   '      VL'" } },
        { "NL=k\n    VL W=\"1\" H=2\n", { "<line 2 > invalid parameter: 'W'", "   '    VL W=\"1\" H=2'" } },
        { "NL=k\n    VL back_clr=shade1\n", { "<line 2 > invalid parameter: 'back_clr'" } },
        { "NL=k\n    VL\n        Widget colour=\"red\" nope=1 size=2\n", { "<line 3 > invalid parameter: 'nope'" } },
        // A stray word shifts every later triple.
        { "NL=k\n    VL stray W=2 back_clr=\"x\"\n",
          { "invalid parameter: 'stray'", "invalid parameter: '2'", "invalid parameter: '\"x\"'" } },
        { "NL=other\n", { "<line 0 > Did not found definition of 'k'", "   ''" } },
    };
    for (auto& c : cases)
    {
        test::LogWatch case_log;
        build(c.text);
        auto text = case_log.text();
        for (auto& report : c.reports)
            EXPECT_TRUE(text.contains(report)) << c.text << "\nmissing: " << report << "\nin:\n" << text;
        // Every report must carry the common header, so a case passes only if the reader logged a
        // parse error and went on building.
        EXPECT_TRUE(text.contains("ERROR: while parsing dynamic layout <line ")) << c.text;
    }
}

TEST_F(LayoutReaderTest, BuildsTheTreeRegistersGeneratedIdsAndAppliesAttributes)
{
    // Generated ids join the type name and the text's line number, so the untitled widgets on the
    // fifth and sixth lines become Widget_5_ and Widget_6_, and the VL on the seventh becomes
    // VL_7_.
    build("NL=k\n"
          "ASPECT_RATIO 1.4\n"
          "    HL=row W=2 back_clr=\"shade1\"\n"
          "        Widget=w1 colour=\"red\" size=0.5f H=3\n"
          "        Widget\n"
          "        Widget\n"
          "    VL\n");
    EXPECT_EQ(log.count("ERROR"), 0);
    EXPECT_EQ(log.count("Read dynamic layout from binary description."), 1);
    EXPECT_FLOAT_EQ(kit.aspect_ratio, 1.4f);

    auto* row = get<H_Layout>("row");
    ASSERT_NE(row, nullptr);
    // The HL is at the first level, so it goes straight into the shell and records the kit's id as
    // its parent.
    EXPECT_EQ(row->getParentComponent(), &shell);
    EXPECT_EQ(row->parent_id, "k");
    EXPECT_FLOAT_EQ(row->params.W, 2.0f);
    EXPECT_EQ(row->back_clr.name, "shade1");

    auto* w1 = get<TestWidget>("w1");
    auto* second = get<TestWidget>("Widget_5_");
    auto* third = get<TestWidget>("Widget_6_");
    ASSERT_TRUE(w1 != nullptr && second != nullptr && third != nullptr);
    EXPECT_EQ(row->getChildComponent(0), w1);
    EXPECT_EQ(row->getChildComponent(1), second);
    EXPECT_EQ(row->getChildComponent(2), third);
    EXPECT_EQ(w1->colour, "red");
    EXPECT_FLOAT_EQ(w1->size, 0.5f);
    EXPECT_FLOAT_EQ(w1->params.H, 3.0f);
    EXPECT_EQ(w1->applied, 2); // after the quoted attribute and after the line
    EXPECT_EQ(w1->getName(), "w1");

    auto* column = get<V_Layout>("VL_7_");
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->getParentComponent(), &shell);
}

TEST_F(LayoutReaderTest, ARebuildKeepsWidgetsWithExplicitIdsAndMakesTheRestAnew)
{
    auto& layout_reader = build("NL=k\n    HL=row\n        Widget=kept colour=\"a\" W=2\n        Widget\n");
    // SafePointers turn null once their component is deleted, which tells destroyed components
    // from kept ones.
    juce::Component::SafePointer<juce::Component> kept = kit.get("kept"), generated = kit.get("Widget_4_"),
                                                  row = kit.get("row");
    // Changing W by hand shows that the rebuild reapplies the text's W=2 to the kept widget.
    kit.get_layoutable("kept")->params.W = 7.0f;
    int before = 0, built = 0;
    Receiver counter;
    kit._on_before_build.connect(counter, [&] { ++before; });
    kit._on_built.connect(counter, [&] { ++built; });

    // Rebuilds from the text already read, firing _on_before_build and _on_built once each.
    layout_reader.build_definition(kit);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(kit.get("kept"), kept.getComponent());
    EXPECT_EQ(generated.getComponent(), nullptr);
    EXPECT_EQ(row.getComponent(), nullptr); // layouts never survive, named or not
    ASSERT_NE(kit.get("Widget_4_"), nullptr);
    EXPECT_EQ(kept->getParentComponent(), kit.get("row"));
    EXPECT_FLOAT_EQ(kit.get_layoutable("kept")->params.W, 2.0f);
}

TEST_F(LayoutReaderTest, AWidgetLineNamingACodeComponentOrAnEarlierLinePlacesThatComponent)
{
    TestWidget code_widget;
    kit.add("from_code", &code_widget, false);
    // from_code is placed by a Widget line naming its id and by a line using the id alone, and
    // twice is named on two lines; each ends up in the column once, hence two children.
    build("NL=k\n"
          "    VL=column\n"
          "        Widget=from_code colour=\"blue\"\n"
          "        Widget=twice colour=\"a\" size=2 H=4\n"
          "        Widget=twice colour=\"b\"\n"
          "        from_code size=3\n");
    auto* column = kit.get("column");
    EXPECT_EQ(code_widget.getParentComponent(), column);
    EXPECT_EQ(code_widget.colour, "blue");
    EXPECT_FLOAT_EQ(code_widget.size, 3.0f);

    auto* twice = get<TestWidget>("twice");
    ASSERT_NE(twice, nullptr);
    // The second line overwrites colour but leaves size from the first, while H falls back to its
    // default of 1 because that line sets none.
    EXPECT_EQ(twice->colour, "b");
    EXPECT_FLOAT_EQ(twice->size, 2.0f);
    EXPECT_FLOAT_EQ(twice->params.H, 1.0f);
    EXPECT_EQ(column->getNumChildComponents(), 2);
}

TEST_F(LayoutReaderTest, ReadsTheKitSpecialsAtLevelOneOnly)
{
    struct Case
    {
        const char* text;
        float ratio;
    };
    const Case cases[] = {
        { "NL=k\nASPECT_RATIO 1.4\n", 1.4f },
        { "NL=k\naspect_ratio 2\n", 2.0f },
        { "NL=k\nASPECT_RATIO\n", 0.0f },
        { "NL=k\n    ASPECT_RATIO 3\n", 1.0f },
    };
    for (auto& c : cases)
    {
        // The kit is reused across cases, so the ratio is reset to tell an unchanged value from a
        // read one: the indented case keeps 1, and a missing number reads as 0.
        kit.aspect_ratio = 1.0f;
        build(c.text);
        EXPECT_FLOAT_EQ(kit.aspect_ratio, c.ratio) << c.text;
    }
}

TEST_F(LayoutReaderTest, ClearsTheDebugOutlinesOnlyWhenRebuildingTheOwnersKit)
{
    auto& layout_reader = read("NL=k\nFLAG_OUTER_RECT\nflag_inner_rect\nNL=dialog\n");
    layout_reader.build_kit(kit);
    EXPECT_TRUE(FramePainter::debug_outer_rect);
    EXPECT_TRUE(FramePainter::debug_inner_rect);

    UiKit dialog("dialog");
    // Building the dialog kit, which the text also names, leaves the flags as they are.
    layout_reader.build_kit(dialog);
    EXPECT_TRUE(FramePainter::debug_outer_rect);

    auto& plain = read("NL=k\n");
    // Only a build of k from a text without the flags clears them.
    plain.build_kit(kit);
    EXPECT_FALSE(FramePainter::debug_outer_rect);
    EXPECT_FALSE(FramePainter::debug_inner_rect);
}

TEST_F(LayoutReaderTest, BuildsOnlyTheKitsOwnSectionAndForgetsAKitThatDies)
{
    // The second NL=k section is not built: only the first one's widget reaches the kit.
    auto& layout_reader = build("NL=k\n    Widget=a\nNL=other\n    Widget=b\nNL=k\n    Widget=c\n");
    EXPECT_NE(kit.get("a"), nullptr);
    EXPECT_EQ(kit.get("b"), nullptr);
    EXPECT_EQ(kit.get("c"), nullptr);
    {
        UiKit other("other");
        // Building another kit adds it to the reader's list; leaving this scope destroys it, and
        // the list has to drop it.
        layout_reader.build_kit(other);
        EXPECT_EQ(layout_reader.get_kits().size(), 2u);
    }
    ASSERT_EQ(layout_reader.get_kits().size(), 1u);
    EXPECT_EQ(layout_reader.get_kits()[0], &kit);
}

TEST_F(LayoutReaderTest, ALayoutTheKitLacksIsReportedAndTheLinesBelowItKeepTheirLevel)
{
    // child sits under a layout k cannot make, so it is made but left without a parent, while
    // after, back at the first level, still goes into the shell.
    build("NL=k\n    NL=missing W=2\n        Widget=child\n    Widget=after\n");
    EXPECT_GE(log.count("uikit missing failed"), 1);
    ASSERT_NE(kit.get("child"), nullptr);
    EXPECT_EQ(kit.get("child")->getParentComponent(), nullptr);
    EXPECT_EQ(kit.get("after")->getParentComponent(), &shell);
}

TEST_F(LayoutReaderTest, ReadsCrLfAndLfTextsAlike)
{
    // wide stands for W=3, so a CR LF text must both split its lines and expand the macro.
    auto text = juce::String("SET wide W=3\r\nNL=k\r\n    VL=v wide\r\n");
    build(text);
    EXPECT_FLOAT_EQ(kit.get_layoutable("v")->params.W, 3.0f);
    EXPECT_EQ(log.count("ERROR"), 0);
}
} // namespace layout_reader_tests_cpp
} // namespace vlmr
