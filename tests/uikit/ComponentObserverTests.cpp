/*
 * Tests for ComponentObserver, which turns a component's mouse, hover, visibility, enablement and
 * parent callbacks into signals and into the pressed and hovered properties. Each test connects an
 * EventLog to the signals, drives the observer's juce callbacks directly or changes the component,
 * and compares the logged order with the expected one. The cases fix the order of a click chain
 * for each button and show that a slot deleting the widget cuts the chain short. They also show
 * that hover repeats while the property does not, that debug names are reported, and that an
 * observer made without a component emits nothing.
 */
#include "UiTestSupport.h"

#include "uikit/ComponentObserver.h"

#include <gtest/gtest.h>

#include <memory>

namespace vlmr
{
namespace component_observer_tests_cpp
{
using test::EventLog;
using test::make_mouse_event;
using test::PlainWidget;
using Entries = std::vector<std::string>;

// Records every mouse signal of one observer under its member name.
void record_mouse_signals(ComponentObserver& o, EventLog& log)
{
    // Every slot captures the log by reference, so the log must outlive any mouse call made on o.
    o._on_mouse_down.connect(log, [&log] { log.add("_on_mouse_down"); });
    o._on_right_mouse_down.connect(log, [&log] { log.add("_on_right_mouse_down"); });
    o.mouse_down.connect(log, [&log](const juce::MouseEvent&) { log.add("mouse_down"); });
    o.mouse_up.connect(log, [&log](const juce::MouseEvent&) { log.add("mouse_up"); });
    o._on_mouse_up.connect(log, [&log] { log.add("_on_mouse_up"); });
    o._on_left_mouse_up.connect(log, [&log] { log.add("_on_left_mouse_up"); });
    o._on_right_mouse_up.connect(log, [&log] { log.add("_on_right_mouse_up"); });
    o.mouse_drag.connect(log, [&log](const juce::MouseEvent&) { log.add("mouse_drag"); });
    o._on_mouse_drag.connect(log, [&log] { log.add("_on_mouse_drag"); });
    // The pressed property's _on_change passes the new value, which is logged as pressed or
    // released.
    o.pressed._on_change.connect(log, [&log](bool now) { log.add(now ? "pressed" : "released"); });
}

TEST(ComponentObserver, ClickChainsFollowTheButton)
{
    struct Case
    {
        juce::ModifierKeys::Flags button;
        Entries expected;
    };
    // In a left click, _on_mouse_down fires first, then mouse_down with the event, and then
    // pressed turns true. A drag gives mouse_drag, then _on_mouse_drag. Release gives mouse_up and
    // _on_mouse_up, then released, and last the button-specific up signal. A right click also
    // fires _on_right_mouse_down right after _on_mouse_down.
    const Case cases[] = {
        { juce::ModifierKeys::leftButtonModifier,
          { "_on_mouse_down", "mouse_down", "pressed", "mouse_drag", "_on_mouse_drag", "mouse_up", "_on_mouse_up",
            "released", "_on_left_mouse_up" } },
        { juce::ModifierKeys::rightButtonModifier,
          { "_on_mouse_down", "_on_right_mouse_down", "mouse_down", "pressed", "mouse_drag", "_on_mouse_drag",
            "mouse_up", "_on_mouse_up", "released", "_on_right_mouse_up" } },
    };
    for (const auto& c : cases)
    {
        PlainWidget widget;
        auto& observer = widget.get_observer();
        EventLog log;
        record_mouse_signals(observer, log);

        const auto down = make_mouse_event(widget, c.button);
        observer.mouseDown(down);
        EXPECT_TRUE(observer.pressed.get());
        observer.mouseDrag(down);
        // The up event carries no button flags, yet the chain still ends in the up signal for the
        // button pressed at down, so the observer must keep that button from mouseDown.
        observer.mouseUp(make_mouse_event(widget, juce::ModifierKeys()));

        EXPECT_EQ(log.entries, c.expected) << "button " << c.button;
        EXPECT_FALSE(observer.pressed.get());
    }
}

// A slot may close a dialog from a click: the rest of the chain must neither run
// nor touch the deleted widget (the sanitizer build turns a touch into a failure).
TEST(ComponentObserver, ASlotThatDeletesTheWidgetEndsTheChain)
{
    struct Case
    {
        const char* deleting_slot;
        bool right_button;
        Entries expected;
    };
    // In each case the log stops at the deleting slot. The first case uses the right button to
    // show that _on_right_mouse_down, which would come next, is skipped. The released case also
    // loses _on_left_mouse_up.
    const Case cases[] = {
        { "_on_mouse_down", true, { "_on_mouse_down" } },
        { "mouse_down", false, { "_on_mouse_down", "mouse_down" } },
        { "pressed", false, { "_on_mouse_down", "mouse_down", "pressed" } },
        { "released", false, { "_on_mouse_down", "mouse_down", "pressed", "mouse_up", "_on_mouse_up", "released" } },
    };
    for (const auto& c : cases)
    {
        auto widget = std::make_unique<PlainWidget>();
        auto& observer = widget->get_observer();
        EventLog log;
        record_mouse_signals(observer, log);
        const std::string deleting_slot = c.deleting_slot;
        // These slots are connected after record_mouse_signals, so at each point the logging slot
        // runs before the widget is deleted; that is why the deleting slot's own entry is the last
        // one logged.
        auto delete_at = [&](const std::string& point) {
            if (point == deleting_slot)
                widget.reset();
        };
        observer._on_mouse_down.connect(log, [&] { delete_at("_on_mouse_down"); });
        observer.mouse_down.connect(log, [&](const juce::MouseEvent&) { delete_at("mouse_down"); });
        observer.pressed._on_change.connect(log, [&](bool now) { delete_at(now ? "pressed" : "released"); });

        const auto mods =
            c.right_button ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
        // The events come from a separate component, so building them never touches a widget that
        // may already be gone.
        juce::Component dummy;
        observer.mouseDown(make_mouse_event(dummy, mods));
        // mouseUp is sent only if the widget survived mouseDown.
        if (widget != nullptr)
            widget->get_observer().mouseUp(make_mouse_event(dummy, juce::ModifierKeys()));

        EXPECT_EQ(widget, nullptr) << c.deleting_slot;
        EXPECT_EQ(log.entries, c.expected) << c.deleting_slot;
    }
}

TEST(ComponentObserver, HoverSignalRepeatsButThePropertyChangesOnlyOnChange)
{
    PlainWidget widget;
    auto& observer = widget.get_observer();
    EventLog log;
    // hovered notifies only when its value changes, while _on_hover_changed fires on every enter
    // and exit. The second mouseEnter therefore logs hover true alone.
    observer.hovered._on_change.connect(log, [&log](bool now) { log.add(now ? "hovered" : "left"); });
    observer._on_hover_changed.connect(log, [&log](bool now) { log.add(now ? "hover true" : "hover false"); });

    const auto e = make_mouse_event(widget, juce::ModifierKeys());
    observer.mouseEnter(e);
    observer.mouseEnter(e);
    observer.mouseExit(e);

    EXPECT_EQ(log.entries, (Entries { "hovered", "hover true", "hover true", "left", "hover false" }));
    EXPECT_FALSE(observer.hovered.get());
}

TEST(ComponentObserver, ReportsVisibilityEnablementAndParent)
{
    juce::Component parent;
    auto widget = std::make_unique<PlainWidget>();
    auto& observer = widget->get_observer();
    EventLog log;
    observer._on_visibility_changed.connect(log, [&log](bool v) { log.add(v ? "visible" : "hidden"); });
    observer._on_enablement_changed.connect(log, [&log](bool e) { log.add(e ? "enabled" : "disabled"); });
    observer._on_parent_changed.connect(log, [&log, &parent](juce::Component* p) {
        log.add(p == &parent ? "in parent" : p == nullptr ? "no parent" : "other parent");
    });

    parent.setVisible(false);
    // The expected log shows visible before in parent for this one call.
    parent.addAndMakeVisible(*widget);
    // The widget's own flag counts, not whether it is showing: the parent is hidden.
    widget->setVisible(false);
    widget->setEnabled(false);
    widget->setEnabled(true);
    // Removing the child passes a null parent, which is logged as no parent.
    parent.removeChildComponent(widget.get());

    EXPECT_EQ(log.entries, (Entries { "visible", "in parent", "hidden", "disabled", "enabled", "no parent" }));
}

TEST(ComponentObserver, SignalsCarryTheirDebugNames)
{
    ComponentObserver o(nullptr);
    // Each signal is paired with the exact text get_debug_name() must return; comparing them as
    // juce::String checks the content, not the pointer.
    const std::pair<const SignalBase*, const char*> expected[] = {
        { &o._on_visibility_changed, "ComponentObserver::_on_visibility_changed" },
        { &o._on_enablement_changed, "ComponentObserver::_on_enablement_changed" },
        { &o._on_hover_changed, "w/o debug name" },
        { &o._on_mouse_down, "ComponentObserver::_on_mouse_down" },
        { &o._on_mouse_up, "ComponentObserver::_on_mouse_up" },
        { &o._on_left_mouse_up, "ComponentObserver::_on_left_mouse_up" },
        { &o._on_mouse_drag, "ComponentObserver::_on_mouse_drag" },
        { &o._on_right_mouse_down, "ComponentObserver::_on_right_mouse_down" },
        { &o._on_right_mouse_up, "ComponentObserver::_on_right_mouse_down" },
        { &o.mouse_down, "ComponentObserver::mouse_down" },
        { &o.mouse_up, "ComponentObserver::mouse_up" },
        { &o.mouse_drag, "ComponentObserver::mouse_drag" },
        { &o._on_parent_changed, "ComponentObserver::_on_parent_changed" },
    };
    for (const auto& [signal, name] : expected)
        EXPECT_EQ(signal->get_debug_name(), juce::String(name));
}

TEST(ComponentObserver, WithoutAComponentItStaysSilent)
{
    juce::Component elsewhere;
    // The events come from another component; with no component, the observer must neither emit
    // nor set hovered, even on mouseEnter.
    ComponentObserver o(nullptr);
    EventLog log;
    record_mouse_signals(o, log);
    o.mouseDown(make_mouse_event(elsewhere));
    o.mouseUp(make_mouse_event(elsewhere));
    o.mouseEnter(make_mouse_event(elsewhere));
    EXPECT_TRUE(log.entries.empty());
    EXPECT_FALSE(o.hovered.get());
}
} // namespace component_observer_tests_cpp
} // namespace vlmr
