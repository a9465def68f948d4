#pragma once

#include "uikit/Layoutable.h"
#include "uikit/NamedColour.h"
#include "uikit/SyncableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vlmr
{
// A bitmap as a button (the logos): the state shows as the image's opacity, and one overlay
// colour tints it in every state. Message thread only.
class ImageActionButton : public juce::ImageButton, public Layoutable, public SyncableButton
{
public:
    ImageActionButton(juce::Image image, float opacity_normal, float opacity_over, float opacity_down);

    // Hands the image, its opacities and the overlay colour to the framework when any changed.
    virtual void update_images();

    juce::String get_tooltip() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    float opacity_normal;
    float opacity_over;
    float opacity_down;
    NamedColour off_clr { "invisible" };
    // Read by layout texts that name both colours of a button; an image has no "on" look.
    NamedColour on_clr { "invisible" };
    juce::String tooltip_off;

private:
    // What the framework was last given. The opacities count too: the layout text sets them
    // after construction, and comparing only image and colour would never show them.
    struct Handed
    {
        juce::uint32 overlay = 0;
        float normal = -1.0f, over = -1.0f, down = -1.0f;
        bool operator==(const Handed& o) const noexcept
        {
            return overlay == o.overlay && normal == o.normal && over == o.over && down == o.down;
        }
    };

    juce::Image image;
    Handed handed;

    JUCE_DECLARE_NON_COPYABLE(ImageActionButton)
};
} // namespace vlmr
