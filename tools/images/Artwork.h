#pragma once

#include <juce_graphics/juce_graphics.h>

// The bitmaps among the embedded resources, drawn with JUCE's software renderer. Each has a
// transparent background and is drawn in the light greys and accents of the named colours, to
// sit on the dark editor; lettering is set in the editor's own font (Barlow), which the caller
// loads from the same file that the library embeds. Sizes follow from the lettering.
namespace vlmr::images
{
// "vlmr_logo.png", the maker's logo: a V in a ring and the name VELMORA.
juce::Image draw_maker_logo(const juce::Typeface::Ptr& font);
// "kavro_logo.png", the brand logo: the kick emblem with the word mark BRIMVALE and the
// line KICK SYNTHESISER under it.
juce::Image draw_brand_logo(const juce::Typeface::Ptr& font);
// "vosk_logo.png", the product logo: the kick emblem on a dark translucent disc.
juce::Image draw_product_logo();
// "vosk_text.png": the product's name, Brimvale.
juce::Image draw_product_text(const juce::Typeface::Ptr& font);

enum class ButtonIcon
{
    import_file,
    export_file,
    save_as
};
// "Import.png", "Export.png", "Save_As.png": a button face with its symbol and its label.
juce::Image draw_action_button(const juce::Typeface::Ptr& font, const juce::String& label, ButtonIcon icon);
} // namespace vlmr::images
