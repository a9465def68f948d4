#pragma once

#include "uikit/Layoutable.h"
#include "uikit/NamedColour.h"
#include "uikit/PollTicker.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vlmr
{
class ModValueSource;

// A bar showing a modulation source's current output: from the left for a unipolar source,
// from the centre for a bipolar one. Polls every 33 ms and repaints only when the value moved.
// Message thread only; the source's value is read through its own thread-safe getter.
class ModSrcValueWidget : public juce::Component, public Layoutable, private PollTicker::Client
{
public:
    // source may be empty: the widget then shows nothing.
    explicit ModSrcValueWidget(std::shared_ptr<ModValueSource> source);
    ~ModSrcValueWidget() override;

    void paint(juce::Graphics& g) override;
    // One poll; the shared clock calls it at every tick.
    void poll() override;

    NamedColour bar_clr { "mod_src_value" };

private:
    // No source gives this value, so the first poll always paints.
    static constexpr float never_painted = -666.6f;

    std::shared_ptr<ModValueSource> source;
    float value = 0.0f;
    bool bipolar = false;
    float last_painted = never_painted;

    JUCE_DECLARE_NON_COPYABLE(ModSrcValueWidget)
};
} // namespace vlmr
