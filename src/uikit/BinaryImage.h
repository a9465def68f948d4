#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vlmr
{
// An image decoded from a named embedded resource, and the name it came from.
// Decoding goes through the framework's image cache, so every BinaryImage of one resource
// shares one decoded image. Message thread only (the cache's release timer).
class BinaryImage
{
public:
    // Loads the named resource's image unless `name` is the name already loaded, in which
    // case nothing happens (so an empty name, at first, does nothing either). A name that
    // finds no resource, or a resource that does not decode as an image, writes the
    // process-level error line "Can't access binary image '<name>'" and leaves the image and
    // the name as they were: the caller keeps drawing what it drew. True when an image was
    // taken.
    bool load(const juce::String& name);

    // None until a load succeeded.
    const juce::Image& get_image() const noexcept { return image; }
    // The name of the image held; empty until a load succeeded.
    const juce::String& get_name() const noexcept { return name; }

private:
    juce::Image image;
    juce::String name;
};
} // namespace vlmr
