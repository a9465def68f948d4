/*
 * Builds the editor's root layout: it starts the shared poll clock and, unless the setting
 * disables it, attaches an OpenGL context that renders through this component. Each 100 ms poll
 * asks the foreground probe and lets RepaintTicker decide whether to repaint everything. paint
 * stores the panel colour in an atomic, which the render thread then clears with. The render
 * callbacks draw only after the configurator has judged the card supported.
 */
#include "uikit/OGL_Layout.h"

namespace vlmr
{
ForegroundProbe desktop_foreground_probe()
{
#if JUCE_LINUX
    // A component whose window is not showing counts as background.
    return [](const juce::Component& component) {
        const auto* window = component.getTopLevelComponent();
        return window != nullptr && window->isShowing();
    };
#else
    return [](const juce::Component&) { return juce::Process::isForegroundProcess(); };
#endif
}

bool OGL_Layout::RepaintTicker::tick(bool foreground)
{
    // Only the false-to-true edge counts, so a window that stays in front does not repaint on
    // every tick.
    const bool came_to_front = ! was_foreground && foreground;
    was_foreground = foreground;
    // Starting at -1, the first tick falls through and repaints. countdown then becomes 1000 / 100
    // = 10, so the next ten ticks report only the edge, and the one after forces a repaint: every
    // eleventh tick, 1.1 s.
    if (--countdown >= 0)
        return came_to_front;
    countdown = repaint_period_ms / tick_interval_ms;
    return true;
}

OGL_Layout::OGL_Layout(bool disabled, int log_channel, const LayoutParams& initial_params, ForegroundProbe probe)
    : Layoutable(this, initial_params),
      Logging(log_channel),
      opengl_disabled(disabled),
      panel_argb(panel_clr.get()),
      is_foreground(std::move(probe))
{
    if (opengl_disabled)
        log("open_gl disabled in plugin settings - no try to activate opengl.");
    // Polling starts whether or not a context is attached, so the periodic repaint runs in
    // software mode too.
    start_polling(tick_interval_ms);
    if (! opengl_disabled)
    {
        // This component is both the target the context attaches to and its renderer.
        configurator.attach(*this, *this);
        if (configurator.has_context())
        {
            log("OpenGL - trying to activate ... ");
            log("OpenGL - masterlayout has been set as renderer.");
        }
    }
    // Opaque, because paint fills every pixel with the panel colour.
    setOpaque(true);
    add_float_attribute("corner_size", corner_size);
}

OGL_Layout::~OGL_Layout()
{
    // The render thread paints this component and its children: it must stop before any of them goes.
    configurator.detach();
    stop_polling();
}

void OGL_Layout::resized()
{
    // A child deleted meanwhile yields null and is skipped; each remaining child gets the full
    // local bounds less its margins.
    for (auto& child : snapshot_children(*this))
        if (auto* placed_child = child.getComponent())
            set_bounds_with_margins(*placed_child, getLocalBounds());
}

void OGL_Layout::paint(juce::Graphics& g)
{
    // A change of panel colour reaches the OpenGL clear at the next paint.
    panel_argb = panel_clr.get();
    g.fillAll(juce::Colour(panel_argb.load()));
    if (draw_grip)
        paint_grip(g);
}

void OGL_Layout::paint_grip(juce::Graphics& g)
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    // Width 500 and corner_size 0.02 give c = 10 and line thickness t = 0.75, with diagonals at e
    // = 0, 0.3, 0.6 and 0.9.
    const float c = w * corner_size;
    const float x0 = w - c;
    const float y0 = h - c;
    const float t = 0.075f * c;
    for (float e = 0.0f; e < 1.0f; e += 0.3f)
    {
        g.setColour(grip_light_clr.colour());
        // Each light diagonal runs from past the bottom edge to past the right edge; the dark one
        // is shifted by t to sit beside it.
        g.drawLine(x0 + e * c, h + 1.0f, w + 1.0f, y0 + e * c, t);
        g.setColour(grip_dark_clr.colour());
        g.drawLine(x0 + e * c + t, h + 1.0f, w + 1.0f, y0 + e * c + t, t);
    }
}

void OGL_Layout::poll()
{
    if (ticker.tick(is_foreground(*this)))
        repaint();
}

void OGL_Layout::newOpenGLContextCreated()
{
    log("OpenGL - created context with supported shader language version: " +
        juce::String(juce::OpenGLShaderProgram::getLanguageVersion()));
    configurator.check_support();
    // Stays false after a removal, so renderOpenGL makes no GL calls on a context that is about to
    // be detached.
    opengl_supported = configurator.get_state() == OGLConfigurator::supported;
}

void OGL_Layout::renderOpenGL()
{
    if (! opengl_supported.load() || opengl_disabled)
        return;
    const juce::Colour clear(panel_argb.load());
    juce::gl::glClearColor(clear.getFloatRed(), clear.getFloatGreen(), clear.getFloatBlue(), clear.getFloatAlpha());
    // Clears with the colour the last paint stored.
    juce::gl::glClear(juce::gl::GL_COLOR_BUFFER_BIT | juce::gl::GL_DEPTH_BUFFER_BIT | juce::gl::GL_STENCIL_BUFFER_BIT);
}

void OGL_Layout::openGLContextClosing() {}
} // namespace vlmr
