#pragma once

#include "uikit/PollTicker.h"
#include "widgets/TextLabel.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

namespace vlmr
{
// What the tooltip line asks of the desktop. Replaceable, because the answers depend on the
// platform and on real windows: the framework's foreground-process test stays false for an
// editor embedded in a host's window on Linux (and under Xvfb), which would freeze the line.
struct PointerProbe
{
    std::function<juce::Component*()> component_under_mouse;
    std::function<bool()> any_button_down;
    // Whether the window holding the line is the one the user works in.
    std::function<bool(const juce::Component& line)> is_foreground;

    // The main mouse source, and on Linux a foreground test that is true while the line's
    // window is showing; elsewhere the framework's foreground-process test.
    static PointerProbe desktop();
};

// A fixed line that shows the tooltip of the widget under the mouse, in place of floating
// tooltip windows. With SHOW_TOOLTIPS off it stays blank, except for texts that name
// "TOOLTIPS", so that the switch that turns them on again still explains itself.
// Message thread only; polls every 100 ms on the editors' shared clock.
class ToolTipWidget : public TextLabel, private PollTicker::Client
{
public:
    static constexpr int poll_interval_ms = 100;

    // settings is not owned and must outlive the line.
    explicit ToolTipWidget(juce::PropertiesFile& settings, PointerProbe probe = PointerProbe::desktop());
    ~ToolTipWidget() override;

    void paint(juce::Graphics& g) override;
    // One poll.
    void update_from_pointer();

private:
    void poll() override;
    bool shows_tooltips() const;
    bool frozen(juce::Component& hovered) const;
    bool shows(const juce::String& wanted) const;

    juce::PropertiesFile& settings;
    PointerProbe probe;

    JUCE_DECLARE_NON_COPYABLE(ToolTipWidget)
};
} // namespace vlmr
