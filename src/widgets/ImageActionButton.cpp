/*
 * Shows a bitmap as a button and hands image, opacities and overlay colour to the framework only
 * when they differ from what it last handed. The constructor registers the layout attributes and
 * hands the images once. paint and resized check again, so values that the layout sets later still
 * appear.
 */
#include "widgets/ImageActionButton.h"

#include "widgets/ButtonLook.h"

namespace vlmr
{
ImageActionButton::ImageActionButton(juce::Image image_to_show, float normal, float over, float down)
    : Layoutable(this),
      SyncableButton(*this, *this),
      opacity_normal(normal),
      opacity_over(over),
      opacity_down(down),
      image(std::move(image_to_show))
{
    add_float_attribute("opacity_normal", opacity_normal);
    add_float_attribute("opacity_over", opacity_over);
    add_float_attribute("opacity_down", opacity_down);
    add_string_attribute("off_clr", off_clr.name);
    add_string_attribute("on_clr", on_clr.name);
    add_string_attribute("tooltip_off", tooltip_off);
    update_images();
}

void ImageActionButton::update_images()
{
    const Handed wanted { off_clr.get(), opacity_normal, opacity_over, opacity_down };
    // The stored opacities start at -1, so the constructor's first call always hands the images.
    if (getNormalImage() == image && wanted == handed)
        return;
    const juce::Colour overlay_colour(wanted.overlay);
    // The same overlay tints all three states, and a zero alpha threshold makes the whole bounds
    // clickable.
    setImages(false, true, true, image, opacity_normal, overlay_colour, image, opacity_over, overlay_colour, image,
              opacity_down, overlay_colour, 0.0f);
    handed = wanted;
}

juce::String ImageActionButton::get_tooltip()
{
    return toggled_tooltip(getToggleState(), Layoutable::get_tooltip(), tooltip_off);
}

void ImageActionButton::paint(juce::Graphics& g)
{
    // Checked before each paint, so a changed off_clr or opacity shows without a relayout.
    update_images();
    paint_frame(g, *this);
    juce::ImageButton::paint(g);
}

void ImageActionButton::resized()
{
    juce::ImageButton::resized();
    update_images();
}
} // namespace vlmr
