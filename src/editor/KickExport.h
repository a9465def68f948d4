#pragma once

#include "editor/ExternalDrag.h"
#include "engine/EngineSurface.h"

#include <juce_core/juce_core.h>

// The newest rendered kick as a WAV file the user drags into a host or a sampler: mono, 24 bit,
// at the rate it was rendered at, peak-normalised and without its silent end, named after the
// patch. Message thread (the kick renderer publishes there too, so the kick cannot change
// under the export).
namespace vlmr
{

struct KickExportResult
{
    juce::File file;    // written, closed and read back; empty when nothing was written
    juce::String error; // for the user's message line; empty unless writing failed
};

// The kick's samples as they go into the file: NaN and infinities become 0 (the WAV writer
// would turn them into full-scale clicks), the loudest sample becomes magnitude 1.0 and the
// exact zeros at the end go. Empty when nothing but zeros remains.
juce::Array<float> prepare_kick_for_export(const juce::Array<float>& kick);

// The first free name of patch + "_.wav", patch + "_2.wav", patch + "_3.wav" ... in the folder.
// The patch name is cleaned first, since a loaded patch may carry any text as its name.
juce::File next_rendered_kick_file(const juce::File& folder, const juce::String& patch_name);

// Writes the kick into the folder (created when missing). Nothing is written for a kick that
// is empty or silent, or has no rate. A failed write leaves no partial file behind.
KickExportResult write_rendered_kick(const RenderedKick& kick, const juce::String& patch_name,
                                     const juce::File& folder);

// What pressing the product logo does: the engine's newest kick into rendered_kicks_dir(), and,
// once the file is complete and closed, a drag of it.
KickExportResult export_rendered_kick(const EngineSurface& engine, const juce::String& patch_name, ExternalDrag& drag);

} // namespace vlmr
