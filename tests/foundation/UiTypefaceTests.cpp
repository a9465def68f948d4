/*
 * Checks that the embedded UI font loads as a typeface named Barlow and gives text a positive
 * width.
 */
#include "foundation/UiTypeface.h"

#include <gtest/gtest.h>

namespace vlmr
{
namespace ui_typeface_tests_cpp
{

TEST(UiTypeface, EmbeddedFontGivesTheBarlowTypeface)
{
    const auto typeface = create_ui_typeface();
    ASSERT_NE(typeface, nullptr);
    EXPECT_EQ(typeface->getName(), "Barlow");
    EXPECT_GT(typeface->getStringWidth("Brimvale"), 0.0f);
}

} // namespace ui_typeface_tests_cpp
} // namespace vlmr
