#include "widgets/LevelDisplay.h"

namespace vlmr
{
LevelDisplay::LevelDisplay(std::shared_ptr<PeakMeter> peak_meter) : Layoutable(this), meter(std::move(peak_meter))
{
    add_float_attribute("n_leds", n_leds);
    add_string_attribute("active_clr", active_clr.name);
    add_string_attribute("inactive_clr", inactive_clr.name);
    add_string_attribute("hot_clr", hot_clr.name);
    add_string_attribute("clipped_clr", clipped_clr.name);
    add_string_attribute("hot_clipped_clr", hot_clipped_clr.name);
    start_polling();
}

LevelDisplay::~LevelDisplay()
{
    stop_polling();
}

// A repaint only when the level moved: a silent meter costs a comparison a tick.
void LevelDisplay::poll()
{
    if (meter != nullptr && meter->get_level01() != drawn_level)
        repaint();
}

void LevelDisplay::paint(juce::Graphics& g)
{
    if (meter != nullptr)
        paint_leds(g);
    paint_frame(g, *this);
}

void LevelDisplay::paint_leds(juce::Graphics& g)
{
    const float pitch = static_cast<float>(getWidth()) / n_leds;
    const float height = static_cast<float>(getHeight());
    drawn_level = meter->get_level01();
    const bool clipped = meter->clipped.load();
    const int n = static_cast<int>(n_leds);
    // Both marks in LED units, so that LED i is hot or lit by comparing i alone.
    const float hot_from = static_cast<float>(n) * meter->zero_db_position();
    const float lit_below = static_cast<float>(n) * drawn_level;
    for (int i = 0; i < n; ++i)
    {
        const auto led = static_cast<float>(i);
        g.setColour(led_colour(lit_below > led, led >= hot_from, clipped));
        // Half a pitch of bar, half a pitch of gap.
        g.fillRect(led * pitch, 0.0f, pitch * 0.5f, height);
    }
}

juce::Colour LevelDisplay::led_colour(bool lit, bool hot, bool clipped)
{
    if (hot)
        return lit && clipped ? hot_clipped_clr.colour() : hot_clr.colour();
    if (! lit)
        return inactive_clr.colour();
    return clipped ? clipped_clr.colour() : active_clr.colour();
}
} // namespace vlmr
