#pragma once

#include "uikit/NamedColour.h"

#include <juce_graphics/juce_graphics.h>

namespace vlmr
{
// The frame a widget or layout draws over its area after its own background,
// configured by layout attributes. Colours are looked up by name at every paint,
// so a changed colour name shows at the next repaint. Message thread (or the
// OpenGL render thread while the message thread is locked).
struct FramePainter
{
    // Outlines every frame painter's area for layout debugging: outer in green,
    // inner in yellow. Process-wide; the layout reader sets them from its
    // FLAG_OUTER_RECT and FLAG_INNER_RECT lines and clears them before it
    // rebuilds the editor's own kit.
    static inline bool debug_outer_rect = false;
    static inline bool debug_inner_rect = false;

    // "oval", "inner", "flat", "round", "fill" or "block", compared exactly;
    // anything else draws nothing.
    juce::String frame_type;
    NamedColour frame_clr { "shade4" };
    // The block style's band at the bottom: its height as a fraction of the
    // frame's height, its opacity, and whether it is drawn (above 0.5).
    float header_h = 0.0f;
    float header_alpha = 0.5f;
    float with_header = 0.0f;
    NamedColour frame_back_clr { "invisible" };
    float frame_thick = 1.0f;
    // Factor on the corner size of the oval and block styles.
    float round_corners = 1.0f;

    void paint(juce::Graphics& g, juce::Rectangle<float> area);

private:
    void paint_style(juce::Graphics& g, juce::Rectangle<float> area);
    void paint_block(juce::Graphics& g, juce::Rectangle<float> area);
    juce::Colour header_colour();
};

// A sunken outline: a two-pixel inner edge on all four sides and a one-pixel
// outer highlight on the bottom and right.
void draw_inset_frame(juce::Graphics& g, juce::Rectangle<float> r, juce::Colour outer, juce::Colour inner);
} // namespace vlmr
