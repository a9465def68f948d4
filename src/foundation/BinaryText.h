#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace vlmr
{

// The framework's text form of a block of bytes (MemoryBlock::toBase64Encoding), in which states
// carry their samples: the byte count in decimal, a '.', then six bits a character, least
// significant first, from the alphabet ".A-Za-z0-9+".
//
// Decodes the text as the framework's MemoryBlock::fromBase64Encoding does (characters outside
// its table are skipped, a short text leaves zeros), but a byte at a time rather than a bit at a
// time, straight from the blob's bytes. Refused, where the framework would allocate whatever the
// count claims (and throw on a negative one): a count that is not a plain decimal number of at
// most int's range, or one larger than the characters can fill. The text may hold no escaped
// character, which the framework never writes there.
// Stateless; any thread.
bool decode_binary_text(const char* text, std::size_t length, juce::MemoryBlock& dest);

} // namespace vlmr
