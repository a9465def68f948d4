#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

namespace vlmr::fuzz
{

// The sample formats a wave part reads. A sample-file input's first byte picks the file
// name's extension, which decides the reader, and the rest is the file; the seed writer
// builds its seeds the same way.
inline const char* const sample_extensions[] { ".wav", ".aif", ".flac", ".ogg", ".mp3" };
constexpr int num_sample_formats = 5;

inline const char* extension_for_selector(std::uint8_t selector)
{
    return sample_extensions[selector % num_sample_formats];
}

} // namespace vlmr::fuzz
