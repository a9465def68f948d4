#include "uikit/Resources.h"

#include <BinaryData.h>

namespace vlmr::EmbeddedResources
{
EmbeddedResource get_named(const char* name)
{
    if (name == nullptr || *name == 0)
        return {};

    // The generated look-up goes by a hash of the name alone; checking the name
    // first keeps a misspelt name from returning another resource that happens
    // to share its hash.
    if (BinaryData::getNamedResourceOriginalFilename(name) == nullptr)
        return {};

    EmbeddedResource resource;
    resource.data = BinaryData::getNamedResource(name, resource.size);
    if (resource.data == nullptr)
        resource.size = 0;
    return resource;
}
} // namespace vlmr::EmbeddedResources
