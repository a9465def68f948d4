/*
 * Checks that ResizeGrip::size_for_drag turns a grip drag on a 1120 x 800 layout into an editor
 * size. The size keeps the aspect when one is given, and stays within both the room left on screen
 * and the fixed limits.
 */
#include "editor/ResizeGrip.h"

#include <gtest/gtest.h>

namespace vlmr
{
namespace resize_grip_tests_cpp
{
// One table row: a label, the drag offset, the room the screen leaves, the aspect (0 for free) and
// the size the drag must give.
struct GripDrag
{
    const char* what;
    juce::Point<int> drag;
    juce::Point<int> room;
    float aspect;
    juce::Point<int> size;
};

// The editor's limits on a 1920 x 1080 user area: 150 x 400 up to 1920 x 1056.
ResizeGrip::Limits limits_with_room(juce::Point<int> room)
{
    ResizeGrip::Limits limits;
    limits.min_width = 150;
    limits.min_height = 400;
    limits.max_width = 1920;
    limits.max_height = 1056;
    limits.room = room;
    return limits;
}

// From a layout of 1120 x 800 at the aspect 1.4.
TEST(ResizeGrip, ADragSizesTheEditorAtTheAspectWithinTheRoomAndTheLimits)
{
    // Worked numbers: 140 right and 10 down gives width 1260, and 1260 / 1.4 is height 900. Far
    // past the corner, the height stops at max_height 1056, and 1056 x 1.4 = 1478.4 loses its
    // fraction to give 1478. With 1000 of room the width stops there and the height is 714. Pulled
    // far back, min_height 400 holds and the width is 400 x 1.4 = 560.
    const GripDrag cases[] = {
        { "a small drag", { 5, 5 }, { 1920, 1080 }, 1.4f, { 1127, 805 } },
        { "the axis pulled further wins", { 140, 10 }, { 1920, 1080 }, 1.4f, { 1260, 900 } },
        { "far past a screen's corner from its top", { 2000, 2000 }, { 1920, 1080 }, 1.4f, { 1478, 1056 } },
        { "far, from 60 pixels down", { 2000, 2000 }, { 1920, 1020 }, 1.4f, { 1428, 1020 } },
        { "far, with little room to the right", { 2000, 2000 }, { 1000, 1080 }, 1.4f, { 1000, 714 } },
        { "far back", { -2000, -2000 }, { 1920, 1080 }, 1.4f, { 560, 400 } },
        { "no room at all: the smallest editor", { 100, 100 }, { 10, 10 }, 1.4f, { 560, 400 } },
        { "too little room below: the smallest editor", { 300, 300 }, { 1920, 300 }, 1.4f, { 560, 400 } },
        { "too little room to the right, pulled in: the smallest", { -50, -50 }, { 400, 1080 }, 1.4f, { 560, 400 } },
        { "free aspect", { 300, -100 }, { 1920, 1080 }, 0.0f, { 1420, 700 } },
        { "free aspect beyond the room", { 3000, 3000 }, { 1500, 900 }, 0.0f, { 1500, 900 } },
    };
    // Each row gets fresh limits with only its room changed, and its label is printed when it
    // fails.
    for (const auto& c : cases)
        EXPECT_EQ(ResizeGrip::size_for_drag({ 1120, 800 }, c.drag, c.aspect, limits_with_room(c.room)), c.size)
            << c.what;
}
} // namespace resize_grip_tests_cpp
} // namespace vlmr
