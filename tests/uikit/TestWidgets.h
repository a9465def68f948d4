#pragma once

#include "uikit/Layoutable.h"
#include "uikit/Syncable.h"
#include "uikit/SyncableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace vlmr::test
{
// A plain layout-able component that tells when it dies.
struct Box : juce::Component, Layoutable
{
    explicit Box(bool* destroyed_flag = nullptr) : Layoutable(this), destroyed(destroyed_flag) {}
    ~Box() override
    {
        if (destroyed != nullptr)
            *destroyed = true;
    }

    bool* destroyed;
};

// A toggle as the button widgets are built: framework button, then Layoutable, then the
// Syncable part. Counts the click notifications its own listeners receive.
struct BoundToggle : juce::ToggleButton, Layoutable, SyncableButton
{
    BoundToggle() : Layoutable(this), SyncableButton(*this, *this)
    {
        setBounds(0, 0, 40, 20);
        setVisible(true); // a hidden button ignores the mouse
        onClick = [this] { ++clicks_heard; };
    }

    int clicks_heard = 0;
};

// A widget whose bind only records that it happened.
struct BindRecorder : juce::Component, Layoutable, Syncable
{
    BindRecorder(const juce::String& name, std::function<void(BindRecorder&)> on_bind_)
        : Layoutable(this),
          Syncable(static_cast<Layoutable&>(*this)),
          on_bind(std::move(on_bind_))
    {
        sync_to = name;
    }

    void bind(std::shared_ptr<PluginParam> param, VlmrUndoManager* undo) override
    {
        bound_to = param;
        bound_undo = undo;
        on_bind(*this);
    }

    std::function<void(BindRecorder&)> on_bind;
    std::shared_ptr<PluginParam> bound_to;
    VlmrUndoManager* bound_undo = nullptr;
};

// A left click at the button's centre, pressed and released, as the mouse delivers it.
inline void click(juce::Button& button)
{
    const auto centre = button.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::MouseEvent down(source, centre, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier),
                                juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &button, &button, now,
                                centre, now, 1, false);
    const juce::MouseEvent up(source, centre, juce::ModifierKeys(), juce::MouseInputSource::defaultPressure, 0.0f, 0.0f,
                              0.0f, 0.0f, &button, &button, now, centre, now, 1, false);
    juce::Component& target = button; // the button's handlers are protected; the component's are not
    target.mouseDown(down);
    target.mouseUp(up);
}
} // namespace vlmr::test
