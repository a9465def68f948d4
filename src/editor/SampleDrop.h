#pragma once

#include <juce_core/juce_core.h>

namespace vlmr
{
class EngineSurface;

// Whether a dragged path may be offered to a wave part: an existing regular file whose extension
// is not ".zip" in any case (packs are dropped elsewhere). Folders, FIFOs, sockets and devices are
// refused before anything opens them: opening a FIFO would block the message thread until some
// other program writes to it. Any other file passes; whether it is audio shows when it loads.
bool is_sample_drop(const juce::String& path);

// Loads the first dropped path as the sample of wave part `part` (0 TRANSIENT, 1 BODY, 2 TAIL),
// one undo step "change wave source". False, and every part unchanged, for a path that
// is_sample_drop refuses, another part index or a file that does not load. Message thread.
bool load_dropped_sample(const EngineSurface& engine, const juce::StringArray& paths, int part);
} // namespace vlmr
