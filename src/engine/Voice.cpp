/*
 * Keeps a voice's list position and its envelope's copy equal.
 */
#include "engine/Voice.h"

namespace vlmr
{

Voice::Voice(Synth& owner) : synth(owner) {}

void Voice::set_index(int new_index) noexcept
{
    index = new_index;
    envelope.voice_index = new_index;
}

} // namespace vlmr
