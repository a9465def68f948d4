#pragma once

#include "engine/SamplePlayback.h"
#include "foundation/LockWithCounter.h"
#include "foundation/Logging.h"
#include "foundation/Receiver.h"
#include "foundation/SharedSlot.h"
#include "foundation/Signal.h"
#include "foundation/ValueTreeSignals.h"
#include "identifiers/WaveIds.h"
#include "state/TheState.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace vlmr
{

struct LoadedSource;
class VlmrUndoManager;

// One of the kick's three layers: owns the WAVE_n subtree, whose single
// "wave_src" child carries the samples themselves, so a patch sounds the same
// when its sample files are gone. Every change of that child publishes a new
// SamplePlayback.
// Threads: message thread only. The renderer reads the playback on the message
// thread too (get_playback); the slot's spin flag guards the exchange and the
// release pool keeps a replaced playback alive while a render still holds it.
class WaveState : public TheState::Part, public Receiver, public Logging
{
public:
    // Logs on the undo manager's instance channel (none without one).
    WaveState(const juce::Identifier& part_id, std::shared_ptr<LockWithCounter> state_lock,
              VlmrUndoManager* undo_manager);
    ~WaveState() override;

    juce::ValueTree get_tree() override { return tree; }
    // Whether a loaded WAVE_n tree has the expected form; logs nothing.
    bool accept_tree(juce::ValueTree offered) override { return check_tree(offered); }
    bool check_tree(const juce::ValueTree& offered) const;

    // The newest playback; never empty once constructed.
    std::shared_ptr<const SamplePlayback> get_playback() const { return playback.get_latest(); }

    // Loads a file as the new source, undoable as "change wave source". False,
    // and the part unchanged, when the file cannot be read.
    bool load_file(const juce::String& path);
    // Makes the file the new source outside the undo history, where a state is built rather
    // than edited: a file that cannot be read still replaces the source, by a silent one that
    // keeps the path. False when the file cannot be read.
    bool set_source_outside_history(const juce::String& path);

    // "file_path" as stored, "" without a source.
    juce::String get_file_path() const;
    // The accessors below read "file_path" through translate_mac_path.
    bool source_file_exists() const;
    // The translated path when it is absolute here, else only its name.
    juce::String get_source_path() const;
    juce::File get_source_file() const;
    juce::String get_source_name() const;

    const juce::Identifier id;

private:
    // Replaces the source node in one step of `undo` (none when null).
    void replace_source(const juce::String& path, const LoadedSource& loaded, VlmrUndoManager* undo);
    void source_added(juce::ValueTree& parent, juce::ValueTree& child);
    // The playback of a "wave_src" node; invalid data gives the empty one and an error line.
    std::shared_ptr<const SamplePlayback> read_playback(const juce::ValueTree& source) const;
    juce::String translated_path() const;

    juce::ValueTree tree;
    VlmrUndoManager* const undo_manager;
    const std::shared_ptr<LockWithCounter> lock;
    ValueTreeSignals tree_signals { tree };

public:
    // After each new playback is published.
    Signal<> _on_source_changed;

private:
    SharedSlot<const SamplePlayback> playback;

    JUCE_DECLARE_NON_COPYABLE(WaveState)
};

} // namespace vlmr
