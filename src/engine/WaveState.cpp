/*
 * Builds a "wave_src" node carrying a path, the sample data and its source rate, then swaps it
 * into the part's tree under the shared state lock, as one undo transaction when an undo manager
 * is given. The tree's child-added signal turns each new node into a SamplePlayback, publishes it
 * through the slot and emits _on_source_changed. The path accessors read the stored "file_path"
 * through translate_mac_path and tell absolute paths from bare names.
 */
#include "engine/WaveState.h"

#include "engine/PathTranslation.h"
#include "engine/SampleFile.h"
#include "state/VlmrUndoManager.h"

namespace vlmr
{

namespace wave_state_cpp
{
// Without an undo manager the logging channel is -1.
int channel_of(const VlmrUndoManager* undo_manager)
{
    return undo_manager != nullptr ? undo_manager->get_channel() : -1;
}

// At most the samples a kick can reach (SampleFile::max_seconds), so that a
// patch with an endless sample costs no more than a file would.
juce::var first_samples_of(const juce::MemoryBlock& bytes, int max_samples)
{
    // Copies only the first max_samples floats; read_playback calls this only when the block holds
    // more floats than that.
    return juce::var(juce::MemoryBlock(bytes.getData(), sizeof(float) * static_cast<size_t>(max_samples)));
}
} // namespace wave_state_cpp

WaveState::WaveState(const juce::Identifier& part_id, std::shared_ptr<LockWithCounter> state_lock,
                     VlmrUndoManager* undo)
    : TheState::Part(part_id),
      Logging(wave_state_cpp::channel_of(undo)),
      id(part_id),
      tree(part_id),
      undo_manager(undo),
      lock(std::move(state_lock))
{
    // Connected before the first source is set, so that source's addition already publishes a
    // playback and get_playback is never empty afterwards.
    tree_signals._on_child_added.connect(*this, &WaveState::source_added);
    // Runs whatever the load of an empty path yields, giving the part a first source outside the
    // history.
    set_source_outside_history({});
}

WaveState::~WaveState() = default;

bool WaveState::check_tree(const juce::ValueTree& offered) const
{
    if (! offered.hasType(id) || offered.getNumChildren() != 1)
        return false;
    const auto source = offered.getChild(0);
    return source.hasType(WaveIds::wave_src) && source.hasProperty(WaveIds::wave_data) &&
           source.hasProperty(WaveIds::file_path) && source.hasProperty(WaveIds::src_sample_rate);
}

bool WaveState::load_file(const juce::String& path)
{
    const auto loaded = load_wave_source(path);
    // A failed load leaves the tree untouched.
    if (loaded.loaded)
        replace_source(path, loaded, undo_manager);
    return loaded.loaded;
}

bool WaveState::set_source_outside_history(const juce::String& path)
{
    const auto loaded = load_wave_source(path);
    // Unlike load_file, the source is replaced even when loading failed, and the path is kept.
    replace_source(path, loaded, nullptr);
    return loaded.loaded;
}

void WaveState::replace_source(const juce::String& path, const LoadedSource& loaded, VlmrUndoManager* undo)
{
    juce::ValueTree source(WaveIds::wave_src);
    source.setProperty(WaveIds::file_path, path, nullptr);
    source.setProperty(WaveIds::wave_data, loaded.data, nullptr);
    source.setProperty(WaveIds::src_sample_rate, loaded.rate, nullptr);

    // Saving and loading take the same lock, so they never see the part between
    // removing the old source and adding the new one.
    const LockWithCounter::ScopedLock guard(*lock);
    if (undo != nullptr)
        undo->begin_transaction("change wave source");
    // Removal and addition fall into the same transaction, so a single undo restores the previous
    // source.
    if (tree.getNumChildren() > 0)
        tree.removeChild(0, undo);
    tree.addChild(source, 0, undo);
    if (undo != nullptr)
        undo->end_transaction();
}

void WaveState::source_added(juce::ValueTree& parent, juce::ValueTree& child)
{
    // Additions under any node other than the part itself are ignored.
    if (! parent.hasType(id))
        return;
    auto next = read_playback(child);
    if (playback.get_latest() != nullptr)
        playback.store(std::move(next));
    else
        playback.store_and_adopt(std::move(next)); // the first playback is current at once
    _on_source_changed.emit();
}

std::shared_ptr<const SamplePlayback> WaveState::read_playback(const juce::ValueTree& source) const
{
    const auto empty = [] { return std::make_shared<const SamplePlayback>(); };
    const auto& data = source[WaveIds::wave_data];
    const double rate = source[WaveIds::src_sample_rate];
    const auto* bytes = data.getBinaryData();
    const auto problem = [this](const juce::String& what) {
        log_error("WaveState " + id.toString() + ": " + what + "; the part stays silent.");
    };

    // The byte count must be a whole number of floats: 40 bytes give 10 samples, 42 bytes are
    // rejected.
    if (bytes == nullptr || bytes->getSize() % sizeof(float) != 0)
    {
        problem("wave_data is not float data");
        return empty();
    }
    // Written negated so that a NaN rate fails the check too.
    if (! (rate >= SamplePlayback::min_rate && rate <= SamplePlayback::max_rate))
    {
        problem("src_sample_rate " + juce::String(rate) + " is no sample rate");
        return empty();
    }

    const auto count = bytes->getSize() / sizeof(float);
    const int max_samples = SampleFile::max_samples_at(rate);
    auto result =
        count > static_cast<size_t>(max_samples)
            ? std::make_shared<const SamplePlayback>(wave_state_cpp::first_samples_of(*bytes, max_samples), rate)
            : std::make_shared<const SamplePlayback>(data, rate);
    // The truncated playback is kept; the message only reports that the tail was dropped.
    if (count > static_cast<size_t>(max_samples))
        log_error("WaveState " + id.toString() + ": the sample is longer than any kick can play; only its first " +
                  juce::String(SampleFile::max_seconds) + " s are used.");
    // A playback of length 0 from non-empty data means SamplePlayback refused the values; the
    // error is logged and that silent playback is still returned.
    if (count > 0 && result->get_length() == 0)
        problem("wave_data holds values that are not finite or far beyond full scale");
    return result;
}

juce::String WaveState::get_file_path() const
{
    return tree.getNumChildren() > 0 ? tree.getChild(0)[WaveIds::file_path].toString() : juce::String();
}

juce::String WaveState::translated_path() const
{
    return translate_mac_path(get_file_path()).translated;
}

bool WaveState::source_file_exists() const
{
    const auto path = translated_path();
    return juce::File::isAbsolutePath(path) && juce::File(path).existsAsFile();
}

juce::String WaveState::get_source_path() const
{
    const auto path = translated_path();
    // Relative or foreign paths are reduced to their name for display.
    return juce::File::isAbsolutePath(path) ? path : source_name_of(path);
}

juce::File WaveState::get_source_file() const
{
    const auto path = translated_path();
    // A path that is not absolute here gives the default File.
    return juce::File::isAbsolutePath(path) ? juce::File(path) : juce::File();
}

juce::String WaveState::get_source_name() const
{
    return source_name_of(translated_path());
}

} // namespace vlmr
