/*
 * Drives the tooltip line from a poll: each tick asks the probe for the component under the
 * pointer and copies its Layoutable tooltip into the line. The text stays as it is while the
 * pointer is over another top-level window, the line's window is not in the foreground, a mouse
 * button is held, or a modal component blocks the hovered one. paint decides from the
 * SHOW_TOOLTIPS setting whether the text is drawn at all.
 */
#include "widgets/ToolTipWidget.h"

#include "identifiers/SettingsKeys.h"

namespace vlmr
{
#if JUCE_LINUX
namespace tool_tip_widget_cpp
{
bool window_is_showing(const juce::Component& line)
{
    // A line without a top-level window counts as not in the foreground.
    const auto* window = line.getTopLevelComponent();
    return window != nullptr && window->isShowing();
}
} // namespace tool_tip_widget_cpp
#endif

PointerProbe PointerProbe::desktop()
{
    PointerProbe probe;
    probe.component_under_mouse = [] {
        return juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
    };
    probe.any_button_down = [] {
        return juce::Desktop::getInstance().getMainMouseSource().getCurrentModifiers().isAnyMouseButtonDown();
    };
#if JUCE_LINUX
    probe.is_foreground = tool_tip_widget_cpp::window_is_showing;
#else
    probe.is_foreground = [](const juce::Component&) { return juce::Process::isForegroundProcess(); };
#endif
    return probe;
}

ToolTipWidget::ToolTipWidget(juce::PropertiesFile& settings_file, PointerProbe pointer_probe)
    : TextLabel({}),
      settings(settings_file),
      probe(std::move(pointer_probe))
{
    // Polling starts here and stops in the destructor, so no tick reaches a destroyed line.
    start_polling(poll_interval_ms);
}

ToolTipWidget::~ToolTipWidget()
{
    stop_polling();
}

void ToolTipWidget::poll()
{
    update_from_pointer();
}

bool ToolTipWidget::shows(const juce::String& wanted) const
{
    // Compares with the text as set_text would store it: with only_uppercase set, a tooltip "Gain"
    // matches a shown "GAIN".
    return text == (upper_case() ? wanted.toUpperCase() : wanted);
}

bool ToolTipWidget::frozen(juce::Component& hovered) const
{
    // The window comparison comes first, so the foreground test runs only for the line's own
    // window.
    return hovered.getTopLevelComponent() != getTopLevelComponent() || ! probe.is_foreground(*this) ||
           probe.any_button_down();
}

void ToolTipWidget::update_from_pointer()
{
    auto* hovered = probe.component_under_mouse();
    // A pointer over no component clears the line at once, without the frozen checks.
    if (hovered == nullptr)
    {
        set_text({});
        return;
    }
    auto* layoutable = Layoutable::of(hovered);
    // The foreground test may ask the window system and wait for its answer: not while the line
    // already shows what it would show, which is every tick of a pointer at rest.
    if (shows(layoutable != nullptr ? layoutable->get_tooltip() : juce::String()) || frozen(*hovered))
        return;
    // A hovered component that is not a Layoutable clears the line once nothing freezes it.
    if (layoutable == nullptr)
    {
        set_text({});
        return;
    }
    // While a modal component blocks the hovered one, the previous text stays.
    if (! hovered->isCurrentlyBlockedByAnotherModalComponent())
        set_text(layoutable->get_tooltip());
}

bool ToolTipWidget::shows_tooltips() const
{
    return settings.getBoolValue(SettingsKeys::SHOW_TOOLTIPS, SettingsKeys::SHOW_TOOLTIPS_DEFAULT);
}

void ToolTipWidget::paint(juce::Graphics& g)
{
    const auto& shown = getText();
    if ((shown.isNotEmpty() && shows_tooltips()) || shown.toUpperCase().contains("TOOLTIPS"))
        paint_label(g);
}
} // namespace vlmr
