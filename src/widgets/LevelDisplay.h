#pragma once

#include "foundation/PeakMeter.h"
#include "uikit/Layoutable.h"
#include "uikit/NamedColour.h"
#include "uikit/PollTicker.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vlmr
{

// The editor's output meter: a row of LED bars following the processor's peak
// meter, with a hot zone above 0 dB and clip colours while the output clips.
// Message thread only; the meter's level and clip flag are atomics the audio
// thread writes, read here on the editors' shared clock and in paint.
class LevelDisplay : public juce::Component, public Layoutable, private PollTicker::Client
{
public:
    // meter may be empty: the display then draws only its frame.
    explicit LevelDisplay(std::shared_ptr<PeakMeter> meter);
    ~LevelDisplay() override;

    void paint(juce::Graphics& g) override;

    // Truncated to an integer count when drawing; the pitch uses the float.
    float n_leds = 50.0f;
    NamedColour active_clr { "shade7" };
    NamedColour inactive_clr { "shade3" };
    NamedColour hot_clr { "shade4" };
    NamedColour clipped_clr { "red" };
    NamedColour hot_clipped_clr { "alarm_red" };

private:
    void poll() override;
    void paint_leds(juce::Graphics& g);
    juce::Colour led_colour(bool lit, bool hot, bool clipped);

    std::shared_ptr<PeakMeter> meter;
    float drawn_level = -1.0f;
};
} // namespace vlmr
