#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vlmr::test
{
// The plug-in's view in a window of the host, with the host talking to the bundle's factory,
// component, controller and view itself, as a DAW that lets the window manager size its frame
// does (Ardour among them): the view's window goes straight into the host's window, and the host
// sets the view's size without asking the view's size check first. The framework's own host
// always asks and wraps the view in an XEmbed socket, so it cannot show either.
class RawViewHost
{
public:
    // A window of that size at that place: temporary windows are the window manager's business
    // never, managed ones are framed, placed and focused by it as any application window.
    RawViewHost(juce::Rectangle<int> window_bounds, bool managed_window);
    // Detaches the view and releases the plug-in in the order a host does.
    ~RawViewHost();

    // Whether the bundle loaded and the view is attached to the window.
    bool is_open() const;
    juce::Component& window();

    // The size the view's size check makes of that one.
    juce::Rectangle<int> checked_size(int width, int height);
    // Sizes the window and sets the view's size to it, as a host whose frame the window manager
    // sized does, without asking the view first.
    bool set_view_size(int width, int height);
    // What the view last asked for, with the host granting each request and growing its window.
    int resize_requests() const;
    juce::Rectangle<int> last_requested_size() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts;
};
} // namespace vlmr::test
