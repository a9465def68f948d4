/*
 * Checks LevelDisplay, which draws a PeakMeter's level as a row of LEDs. Each LED is a bar in the
 * first half of its pitch, followed by a transparent gap. LEDs above the 0 dB mark form a hot zone
 * with their own colours, and when the meter reports clipping the lit LEDs take clip colours. The
 * fixture stores test colours under registry names and lays the display out at 500 x 10. The tests
 * then write the meter's level and clipped fields directly and sample one pixel per LED and per
 * gap. Two further tests check that the display's timer repaints only after the level has changed,
 * and never without a meter.
 */
#include "widgets/LevelDisplay.h"

#include "support/MessagePump.h"
#include "support/RepaintCounter.h"
#include "uikit/ColourRegistry.h"

#include <gtest/gtest.h>

#include <vector>

namespace vlmr
{
namespace level_display_tests_cpp
{
// Distinct opaque colours, so each sampled pixel shows which state an LED was drawn in.
constexpr juce::uint32 active_colour = 0xff00ff00;
constexpr juce::uint32 inactive = 0xff0000ff;
constexpr juce::uint32 hot = 0xff808000;
constexpr juce::uint32 clipped = 0xffff0000;
constexpr juce::uint32 hot_clipped = 0xffff00ff;
constexpr juce::uint32 transparent = 0x00000000;

// 500 pixels for 50 LEDs: a pitch of 10, each LED 5 pixels wide.
struct LevelDisplayTest : testing::Test
{
    LevelDisplayTest()
    {
        auto& registry = ColourRegistry::shared();
        registry.set("lvl_active", active_colour);
        registry.set("lvl_inactive", inactive);
        registry.set("lvl_hot", hot);
        registry.set("lvl_clipped", clipped);
        registry.set("lvl_hot_clipped", hot_clipped);
        display.active_clr.name = "lvl_active";
        display.inactive_clr.name = "lvl_inactive";
        display.hot_clr.name = "lvl_hot";
        display.clipped_clr.name = "lvl_clipped";
        display.hot_clipped_clr.name = "lvl_hot_clipped";
        display.setBounds(0, 0, 500, 10);
    }

    juce::Image snapshot() { return display.createComponentSnapshot(display.getLocalBounds(), false, 1.0f); }

    // The colour inside LED i's bar and in the gap after it.
    static juce::uint32 led_at(const juce::Image& image, int i, float pitch = 10.0f)
    {
        // The samples sit a quarter and three quarters of the way into LED i's pitch, on the
        // middle row. At a pitch of 10, LED 3 is sampled at x 32 and its gap at x 37.
        return image.getPixelAt(static_cast<int>(static_cast<float>(i) * pitch + pitch * 0.25f), 5).getARGB();
    }
    static juce::uint32 gap_after(const juce::Image& image, int i, float pitch = 10.0f)
    {
        return image.getPixelAt(static_cast<int>(static_cast<float>(i) * pitch + pitch * 0.75f), 5).getARGB();
    }

    // The display shares the meter, so writing the meter's fields changes what the next snapshot
    // shows.
    std::shared_ptr<PeakMeter> meter = std::make_shared<PeakMeter>(1.0f);
    LevelDisplay display { meter };
};

struct LedCase
{
    const char* name;
    float peak;
    bool clipping;
    int lit; // LEDs 0 .. lit - 1 are lit
};

// With a 60 dB range the 0 dB mark lies at 60/72 of 50 LEDs: LEDs 42 to 49 are hot.
constexpr int first_hot = 42;

// The expected counts follow the 72 dB span over 50 LEDs, with 1.0 reading 3 dB. A level of 1.5 is
// about 6.5 dB, so (60 + 6.5) / 72 * 50 is about 46.2, and 47 LEDs light. A level of 4.0 goes past
// the top and lights all 50.
TEST_F(LevelDisplayTest, LightsLedsUpToTheLevelWithTheHotZoneAndClipColours)
{
    const LedCase cases[] = {
        { "silence", 0.0f, false, 0 },
        { "0 dBFS reads +3 dB", 1.0f, false, 44 },
        { "clipping at 1.5", 1.5f, true, 47 },
        { "far over the top", 4.0f, true, 50 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        meter->level = c.peak;
        meter->clipped = c.clipping;
        const auto image = snapshot();
        for (int i = 0; i < 50; ++i)
        {
            const bool is_hot = i >= first_hot;
            const bool is_lit = i < c.lit;
            juce::uint32 expected = is_hot ? hot : inactive;
            // An unlit LED in the hot zone still shows the hot colour. Clipping changes only the
            // lit LEDs.
            if (is_lit)
                expected = is_hot ? (c.clipping ? hot_clipped : hot) : (c.clipping ? clipped : active_colour);
            ASSERT_EQ(led_at(image, i), expected) << "LED " << i;
            ASSERT_EQ(gap_after(image, i), transparent) << "gap after LED " << i;
        }
    }
}

TEST_F(LevelDisplayTest, AFractionalLedCountDrawsWholeLedsAtTheFractionalPitch)
{
    // 10.9 LEDs over 109 pixels gives a pitch of exactly 10. Ten whole LEDs are drawn, and the
    // partial eleventh slot, sampled at x 102, stays empty.
    display.n_leds = 10.9f;
    display.setBounds(0, 0, 109, 10); // pitch exactly 10
    meter->level = 4.0f;
    const auto image = snapshot();
    EXPECT_EQ(led_at(image, 9), hot);
    EXPECT_EQ(gap_after(image, 9), transparent);
    EXPECT_EQ(led_at(image, 10), transparent) << "no eleventh LED";
}

TEST_F(LevelDisplayTest, AttributesAreRegisteredUnderTheirLayoutNames)
{
    *display.find_float_attribute("n_leds") = 5.0f;
    *display.find_string_attribute("inactive_clr") = "lvl_active";
    // Five LEDs on 500 pixels gives a pitch of 100. LED 0 is unlit here, so it shows inactive_clr,
    // which now names the active colour.
    const auto image = snapshot();
    EXPECT_EQ(led_at(image, 0, 100.0f), active_colour);
    for (const char* name : { "active_clr", "hot_clr", "clipped_clr", "hot_clipped_clr" })
        EXPECT_NE(display.find_string_attribute(name), nullptr) << name;
}

TEST(LevelDisplay, WithoutAMeterDrawsOnlyItsFrame)
{
    ColourRegistry::shared().set("lvl_frame", 0xff123456);
    LevelDisplay display(nullptr);
    // A fill frame covers the whole area, so both ends show the frame colour.
    display.frame.frame_type = "fill";
    display.frame.frame_clr.name = "lvl_frame";
    display.setBounds(0, 0, 500, 10);
    const auto image = display.createComponentSnapshot(display.getLocalBounds(), false, 1.0f);
    EXPECT_EQ(image.getPixelAt(2, 5).getARGB(), 0xff123456u);
    EXPECT_EQ(image.getPixelAt(497, 5).getARGB(), 0xff123456u);
}

TEST(LevelDisplay, RepaintsOnItsTimerOnlyWhenTheLevelMovedSinceItsLastPaint)
{
    auto meter = std::make_shared<PeakMeter>(1.0f);
    LevelDisplay display(meter);
    display.setBounds(0, 0, 200, 20);
    int repaints = 0;
    // The counter, installed as the cached component image, counts every repaint the display asks
    // for.
    display.setCachedComponentImage(new test::RepaintCounter(display, repaints));
    display.setVisible(true);
    repaints = 0; // showing asks for one
    EXPECT_TRUE(test::pump_until([&] { return repaints > 0; }, 1000)) << "nothing painted yet";

    juce::Image image(juce::Image::ARGB, 200, 20, true);
    juce::Graphics g(image);
    // A paint records the level that was drawn. Without it, the check that follows could not tell
    // an idle meter from one whose change has not been painted yet.
    display.paint(g);
    repaints = 0;
    test::pump_messages(150);
    EXPECT_EQ(repaints, 0) << "an idle meter costs no repaint";

    // A new level must lead to a repaint on a later timer tick.
    meter->level = 0.5f;
    EXPECT_TRUE(test::pump_until([&] { return repaints > 0; }, 1000));
}

TEST(LevelDisplay, WithoutAMeterTheTimerNeverRepaints)
{
    LevelDisplay display(nullptr);
    display.setBounds(0, 0, 200, 20);
    int repaints = 0;
    display.setCachedComponentImage(new test::RepaintCounter(display, repaints));
    display.setVisible(true);
    repaints = 0; // showing asks for one
    test::pump_messages(150);
    EXPECT_EQ(repaints, 0);
}
} // namespace level_display_tests_cpp
} // namespace vlmr
