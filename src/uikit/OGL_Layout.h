#pragma once

#include "foundation/Logging.h"
#include "uikit/Layoutable.h"
#include "uikit/NamedColour.h"
#include "uikit/OGLConfigurator.h"
#include "uikit/PollTicker.h"

#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <functional>

namespace vlmr
{
// Whether the window holding a component is the one the user works in. On Linux the framework's
// foreground-process test stays false for an editor embedded in a host's window (and under Xvfb),
// so there it is true while the component's window is showing.
using ForegroundProbe = std::function<bool(const juce::Component&)>;
ForegroundProbe desktop_foreground_probe();

// The root container of the editor: every row of the layout text sits inside it. It paints the
// panel background and the resize grip, and forces a repaint of the whole editor when the host
// window comes back to the front and every 1.1 s besides, whether OpenGL draws or not: a host
// that hides and shows its window can leave stale pixels, on an OpenGL surface or in a window
// the host composes, that no expose event repairs. That repaint is all an idle editor paints.
// It is the drag-and-drop container of the editor and, unless the settings disable it, draws the
// editor through OpenGL. Message thread, except the three OpenGLRenderer callbacks, which run on
// the render thread and read only `panel_argb` and the flags.
class OGL_Layout : public juce::Component,
                   public Layoutable,
                   public juce::OpenGLRenderer,
                   public juce::DragAndDropContainer,
                   private PollTicker::Client,
                   public Logging
{
public:
    // The repaint rule of the timer, apart from the component so that it can be checked alone.
    class RepaintTicker
    {
    public:
        // One tick; true when the layout should be repainted now: when the window has come to the
        // front, and on the first tick and every eleventh after it.
        bool tick(bool foreground);

    private:
        bool was_foreground = false;
        int countdown = -1;
    };

    // Every third tick of the editors' clock: the foreground test may wait for the window
    // system's answer.
    static constexpr int tick_interval_ms = 100;
    static constexpr int repaint_period_ms = 1000;

    // opengl_disabled is the editor's setting; log_channel the editor's instance.
    OGL_Layout(bool opengl_disabled, int log_channel, const LayoutParams& initial_params = {},
               ForegroundProbe probe = desktop_foreground_probe());
    ~OGL_Layout() override;

    void resized() override;
    void paint(juce::Graphics& g) override;

    void newOpenGLContextCreated() override;
    void renderOpenGL() override;
    void openGLContextClosing() override;

    // Takes the OpenGL context away; the editor calls it before it destroys any component the
    // context draws.
    void detach_opengl() { configurator.detach(); }

    OGLConfigurator& get_configurator() noexcept { return configurator; }
    bool is_opengl_supported() const noexcept { return opengl_supported.load(); }

    NamedColour panel_clr { "panel_back_clr" };
    NamedColour grip_light_clr { "resize_grab_light" };
    NamedColour grip_dark_clr { "resize_grab_dark" };
    // Grip size as a fraction of the width.
    float corner_size = 0.02f;
    bool draw_grip = true;

private:
    void poll() override;
    void paint_grip(juce::Graphics& g);

    const bool opengl_disabled;
    std::atomic<bool> opengl_supported { false };
    // The panel colour as the render thread clears with it; refreshed by every paint.
    std::atomic<juce::uint32> panel_argb;
    ForegroundProbe is_foreground;
    RepaintTicker ticker;
    OGLConfigurator configurator;

    JUCE_DECLARE_NON_COPYABLE(OGL_Layout)
};
} // namespace vlmr
