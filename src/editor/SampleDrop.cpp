/*
 * Checks whether a dropped path may be a sample, then loads the first path into a wave part
 * through the engine.
 */
#include "editor/SampleDrop.h"

#include "content/FileUtils.h"
#include "engine/EngineSurface.h"
#include "engine/WaveState.h"

namespace vlmr
{
bool is_sample_drop(const juce::String& path)
{
    return is_regular_file(path) && juce::File(path).getFileExtension().toUpperCase() != ".ZIP";
}

bool load_dropped_sample(const EngineSurface& engine, const juce::StringArray& paths, int part)
{
    if (paths.isEmpty() || ! is_sample_drop(paths[0]))
        return false;
    // A null wave part, as for an unknown index, gives false and loads nothing.
    const auto wave = engine.wave_part(part);
    return wave != nullptr && wave->load_file(paths[0]);
}
} // namespace vlmr
