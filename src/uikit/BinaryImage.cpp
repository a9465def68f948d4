/*
 * Loads a named embedded resource as an image through the framework's image cache; a failed lookup
 * or decode keeps the previous image and name.
 */
#include "uikit/BinaryImage.h"

#include "foundation/LogFile.h"
#include "uikit/Resources.h"

namespace vlmr
{
bool BinaryImage::load(const juce::String& new_name)
{
    if (new_name == name)
        return false;

    const auto resource = EmbeddedResources::get_named(new_name.toRawUTF8());
    auto decoded =
        resource.data != nullptr ? juce::ImageCache::getFromMemory(resource.data, resource.size) : juce::Image();
    if (! decoded.isValid())
    {
        log_static_error("Can't access binary image '" + new_name + "'");
        return false;
    }
    image = std::move(decoded);
    name = new_name;
    return true;
}
} // namespace vlmr
