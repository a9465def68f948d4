#pragma once

namespace vlmr
{
// Bytes compiled into the library; they live as long as the library does.
struct EmbeddedResource
{
    const char* data = nullptr;
    int size = 0;
};

namespace EmbeddedResources
{
// The resource named "stem_extension" after its file (the font barlowreg.ttf
// is "barlowreg_ttf"); { nullptr, 0 } for a null, empty or unknown name.
EmbeddedResource get_named(const char* name);
} // namespace EmbeddedResources
} // namespace vlmr
