/*
 * Exercises FileDropVLayout, a layout that paints an overlay while an accepted file drag is over
 * it. The fixture registers two test colours in the shared registry, points the layout at them and
 * adds two small children. Each test sets only the is_interested and on_files_dropped callbacks it
 * needs and calls the framework's drag callbacks directly. It then checks is_drop_active, the
 * children's visibility and one pixel of a snapshot.
 */
#include "editor/FileDropLayout.h"
#include "uikit/ColourRegistry.h"

#include <gtest/gtest.h>

namespace vlmr
{
namespace file_drop_layout_tests_cpp
{
class FileDropLayoutTest : public testing::Test
{
protected:
    // The colours are registered before the layout is given their names, so both the snapshot and
    // named() resolve to these two values.
    FileDropLayoutTest()
    {
        ColourRegistry::shared().set("drop_test_zone", 0xff203040);
        ColourRegistry::shared().set("drop_test_back", 0xff605040);
        layout.drop_zone_clr.name = "drop_test_zone";
        layout.back_clr.name = "drop_test_back";
        layout.text = "DROP AUDIO";
        layout.setBounds(0, 0, 200, 100);
        // Both children cover only the top-left 10x10 corner, which leaves the rest of the layout
        // free for the pixel test.
        for (auto* child : { &first, &second })
        {
            layout.addAndMakeVisible(*child);
            child->setBounds(0, 0, 10, 10);
        }
    }

    juce::Colour corner()
    {
        // Pixel (150, 90) lies inside the 200x100 bounds and outside both children, so it shows
        // only the layout's own background or overlay.
        return layout.createComponentSnapshot(layout.getLocalBounds(), false, 1.0f).getPixelAt(150, 90);
    }

    static juce::Colour named(const char* name) { return juce::Colour(ColourRegistry::shared().lookup(name)); }

    const juce::StringArray audio { "/tmp/kick.wav" };
    FileDropVLayout layout;
    juce::Component first, second;
    std::vector<juce::StringArray> dropped;
};

TEST_F(FileDropLayoutTest, WithoutAnInterestTestNoDragIsAccepted)
{
    // With is_interested unset, no drag is accepted, and entering neither activates the overlay
    // nor hides children.
    EXPECT_FALSE(layout.isInterestedInFileDrag(audio));
    layout.fileDragEnter(audio, 1, 1);
    EXPECT_FALSE(layout.is_drop_active());
    EXPECT_TRUE(first.isVisible());
}

TEST_F(FileDropLayoutTest, ARefusedDragLeavesTheChildrenAndTheLook)
{
    // Only paths ending in ".zip" are accepted, so the ".wav" drag is refused and nothing changes.
    layout.is_interested = [](const juce::StringArray& paths) { return paths[0].endsWith(".zip"); };
    layout.fileDragEnter(audio, 1, 1);
    EXPECT_FALSE(layout.is_drop_active());
    EXPECT_TRUE(first.isVisible() && second.isVisible());
    EXPECT_EQ(corner(), named("drop_test_back"));
}

TEST_F(FileDropLayoutTest, AnAcceptedDragShowsTheOverlayUntilItLeaves)
{
    layout.is_interested = [](const juce::StringArray&) { return true; };
    // After the drag leaves, only the children that the drag hid are shown again, so second must
    // stay hidden.
    second.setVisible(false); // hidden by code, not by the drag
    layout.fileDragEnter(audio, 1, 1);
    EXPECT_TRUE(layout.is_drop_active());
    EXPECT_FALSE(first.isVisible());
    EXPECT_EQ(corner(), named("drop_test_zone"));

    layout.fileDragExit(audio);
    EXPECT_FALSE(layout.is_drop_active());
    EXPECT_TRUE(first.isVisible());
    EXPECT_FALSE(second.isVisible());
    EXPECT_EQ(corner(), named("drop_test_back"));
}

TEST_F(FileDropLayoutTest, ADropHandsOverThePathsAndEndsTheOverlay)
{
    layout.is_interested = [](const juce::StringArray&) { return true; };
    layout.on_files_dropped = [this](const juce::StringArray& paths) { dropped.push_back(paths); };
    layout.fileDragEnter(audio, 1, 1);
    layout.filesDropped(audio, 1, 1);
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0], audio);
    EXPECT_FALSE(layout.is_drop_active());
    EXPECT_TRUE(first.isVisible());
}

TEST_F(FileDropLayoutTest, WithoutAHandlerADropIsIgnoredAndTheOverlayStaysUntilTheDragLeaves)
{
    layout.is_interested = [](const juce::StringArray&) { return true; };
    layout.fileDragEnter(audio, 1, 1);
    // With on_files_dropped unset, the drop does not end the overlay; only fileDragExit does.
    layout.filesDropped(audio, 1, 1);
    EXPECT_TRUE(layout.is_drop_active());
    layout.fileDragExit(audio);
    EXPECT_FALSE(layout.is_drop_active());
}

TEST_F(FileDropLayoutTest, TheOverlayTextNeverShrinksBelowTwoPixels)
{
    // A text_h of 0.1 on a height of 100 gives 10 pixels; on a height of 5 it would give 0.5,
    // which the floor raises to 2.
    layout.text_h = 0.1f;
    EXPECT_FLOAT_EQ(layout.overlay_text_height(), 10.0f);
    layout.setBounds(0, 0, 200, 5);
    EXPECT_FLOAT_EQ(layout.overlay_text_height(), 2.0f);
}

TEST_F(FileDropLayoutTest, TheLayoutTextSetsItsAttributes)
{
    // find_string_attribute and find_float_attribute return nullptr for a name that was never
    // registered, so a renamed field is caught here.
    for (auto name : { "drop_zone_clr", "text_clr", "text", "back_clr" })
        EXPECT_NE(layout.find_string_attribute(name), nullptr) << name;
    for (auto name : { "text_h", "n_lines" })
        EXPECT_NE(layout.find_float_attribute(name), nullptr) << name;
    EXPECT_EQ(layout.drop_zone_clr.name, "drop_test_zone");
    // A freshly built layout shows the defaults that the fixture's assignment overrides.
    EXPECT_EQ(FileDropVLayout().drop_zone_clr.name, "green");
    EXPECT_EQ(FileDropVLayout().text_clr.name, "shade9");
}
} // namespace file_drop_layout_tests_cpp
} // namespace vlmr
