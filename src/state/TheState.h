#pragma once

#include "foundation/LockWithCounter.h"
#include "foundation/Logging.h"
#include "foundation/MessageThreadRelay.h"
#include "foundation/Receiver.h"
#include "foundation/Signal.h"
#include "state/HostChangeNotice.h"
#include "state/PatchFile.h"
#include "state/StateLoader.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <map>
#include <memory>

namespace vlmr
{

class ParamRegistry;
class UserMessage;
class VlmrUndoManager;

// A new node of the given type whose object_id is a fresh random version-4 UUID
// written as 32 lower-case hexadecimal digits.
juce::ValueTree make_state_node(const juce::Identifier& type);

// Owner of the instance's state: it hangs PARTS under the host parameter tree,
// keeps a pristine DEFAULT_STATE copy of every part, forwards tree changes to the
// registered parts and listeners, and keeps the unsaved-changes flag (PARTS.dirty).
// Threads: message thread, except the tree callbacks of a plain framework parameter
// tree's flush, which runs on a host thread (or on the message thread under the
// host-tree lock; the model's own tree writes its values on the message thread only);
// those never take the state lock or touch the undo manager and only post
// `dirty_relay`, which marks the state dirty on the message thread.
// Saving for the host runs on the host's thread under the state lock; loads run on the
// message thread, or on a thread that holds the message manager's lock. Lock order: the
// state lock before the host-tree lock, never the reverse.
class TheState : public juce::ValueTree::Listener, public Receiver, public Logging
{
public:
    // An object that follows changes of the state tree, optionally only below
    // nodes of one type. Message thread only.
    class Listener
    {
    public:
        explicit Listener(juce::Identifier type_filter = {});
        virtual ~Listener();

        virtual void on_child_added(juce::ValueTree& parent, juce::ValueTree& child);
        virtual void on_child_removed(juce::ValueTree& parent, juce::ValueTree& child, int index);
        virtual void on_child_order_changed(juce::ValueTree& parent, int old_index, int new_index);
        virtual void on_property_changed(juce::ValueTree& tree, const juce::Identifier& property);
        virtual void on_state_loaded();
        virtual void on_before_save();
        virtual void on_before_state_load();
        // Whether a loaded state may overwrite this property of the part's tree.
        virtual bool accepts_property(juce::ValueTree& part_tree, const juce::Identifier& property);

        // True for every tree without a filter; else when the tree or one of its
        // ancestors has the filter's type.
        bool is_interested_in(const juce::ValueTree& tree) const;

        const juce::Identifier type_filter;
        Signal<> _on_dtor { "TheState::Listener::_on_dtor" };

        JUCE_DECLARE_NON_COPYABLE(Listener)
    };

    // An object that owns one child tree of PARTS.
    class Part : public Listener
    {
    public:
        explicit Part(const juce::Identifier& type_filter);

        // The very node that hangs under PARTS, not a copy.
        virtual juce::ValueTree get_tree() = 0;
        // Asked during a load whether the received subtree's children may replace the
        // part's children; the part may repair the received subtree first.
        virtual bool accept_tree(juce::ValueTree tree) = 0;
    };

    TheState(juce::AudioProcessor* processor, std::shared_ptr<LockWithCounter> lock,
             juce::AudioProcessorValueTreeState* host_state, VlmrUndoManager* undo_manager,
             std::shared_ptr<ParamRegistry> param_registry);
    ~TheState() override;

    void add_part(Part* part);
    void add_listener(Listener* listener);
    // Removes every registration of the listener.
    void remove_listener(Listener* listener);

    int get_num_parts() const;
    juce::ValueTree get_parts_tree() const { return parts_tree; }
    juce::ValueTree get_default_state() const { return default_state; }
    // The part registered last for trees of this type, or null.
    Part* find_part(const juce::Identifier& type) const;

    bool is_dirty() const;
    // Through the undo manager, so that undoing the open transaction restores the
    // flag. Runs on the message thread (or a thread holding its lock); a call from
    // elsewhere is posted there.
    void set_dirty(bool value);
    // Marks unsaved changes unless a load is running or settling.
    void mark_dirty();

    juce::String get_patch_name() const;
    // Cleans the name so it can serve as a file name and returns the cleaned name.
    juce::String set_patch_name(const juce::String& name, bool own_transaction);
    juce::String get_patch_filename() const;
    void set_patch_filename(const juce::String& full_path);

    // The state blob for the host. Any thread; `as_xml` is ignored, the blob is always XML.
    void get_plugin_state(juce::MemoryBlock& dest, bool as_xml);
    // Reads a blob and replaces the state with it; true when the replacement was started (it
    // may still be pending on the message thread). Any thread.
    bool set_plugin_state_from_data(const void* data, int size, bool as_xml, const juce::StringArray& keep);
    // The host's restore: reads the blob as set_plugin_state_from_data does, and the load (or the
    // refusal) also forgets the patch file that stepping starts from, on the message thread.
    // Any thread.
    bool restore_host_state(const void* data, int size, const juce::StringArray& keep);
    // Writes a patch file; on failure the file that was there stays as it was. Message thread.
    bool save_plugin_state_to_file(const juce::File& file);
    // Loads a patch file; true when it was read and accepted. Message thread.
    bool set_plugin_state_from_file(const juce::File& file, bool remember_file, const juce::StringArray& keep);

    // Replaces the whole state in one undo transaction. From another thread it is posted to
    // the message thread and the call returns once the posted load has run (or after a long
    // limit, should the message thread never get to it).
    void set_plugin_state(const juce::ValueTree& tree, const juce::String& transaction_name,
                          const juce::StringArray& keep);
    // Copies the properties that the part's default lists, as far as the part accepts them.
    void copy_part_properties(const juce::ValueTree& new_part, juce::ValueTree& part,
                              const juce::ValueTree& default_part);
    void copy_part_children(const juce::ValueTree& new_part, juce::ValueTree& part);
    // The id must name a host parameter; the value is real, not normalised.
    void set_host_param_value(const juce::String& id, float value);
    // Settles the unsaved-changes flag once the parts' reactions to a load are over.
    void finish_state_load(bool property_refused);
    // The settling itself, left out once the history has stepped back since the load.
    void settle_dirty_flag(bool property_refused);

    // Wiring by the model: the channel for user texts.
    void set_user_message(std::shared_ptr<UserMessage> channel);
    // The host's wishes, which the processor knows: where a load asked for off the message
    // thread runs (asked at each such load, on its thread; without a chooser it is posted) and
    // how long every load waits before it starts (0 by default).
    void set_off_thread_load_route(std::function<LoadRoute()> chooser);
    void set_wait_before_load_ms(int milliseconds);
    void set_patch_writer(PatchByteWriter writer);
    // Wiring by the processor: how the host hears that the state changed where no automatable
    // parameter shows it (parts, patch name, non-automatable parameters, a loaded patch, undo
    // and redo of those). Called on the message thread, at most once per user action; never for
    // the host's own restore nor for what follows from it.
    void set_host_change_callback(std::function<void()> tell_host);

    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded(juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved(juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void valueTreeChildOrderChanged(juce::ValueTree& parent, int old_index, int new_index) override;
    void valueTreeParentChanged(juce::ValueTree& tree) override;
    void valueTreeRedirected(juce::ValueTree& tree) override;

    // Path of the patch file last loaded to be remembered; the editor steps from it. Message
    // thread only (a host restore empties it there too).
    juce::String loaded_patch_file;

    Signal<bool> _on_unsaved_state_change { "TheState::_on_unsaved_state_change" };
    Signal<> _on_patch_name_changed;
    Signal<juce::File> _on_state_saved;
    Signal<> _on_patch_filename_changed;
    Signal<> _on_before_state_load;
    Signal<> _on_state_loaded;
    Signal<> _on_load_transaction_ended;
    Signal<> _on_before_save;
    Signal<juce::String, float> _on_unmatched_param;

private:
    template <typename Call>
    void forward(const juce::ValueTree& tree, Call&& call);
    void remove_part(Part* part);
    // Tree callbacks mark the state dirty through here: synchronously only for a
    // change inside PARTS on the message thread, where no host-tree lock can be held.
    void mark_dirty_after_change(const juce::ValueTree& changed);
    bool is_inside_parts(const juce::ValueTree& tree) const;
    // Asks for the host's notice when the change is one the host cannot see for itself.
    void notice_host_after_change(const juce::ValueTree& changed, const juce::Identifier& property = {});
    bool is_non_automatable_param(const juce::ValueTree& tree) const;
    bool is_undoing_or_redoing() const;
    // Posts the load; the returned event is signalled once the posted call has run or has been
    // dropped unrun. Null when nothing could be posted.
    std::shared_ptr<juce::WaitableEvent>
    post_state_load(const juce::ValueTree& tree, const juce::String& transaction_name, const juce::StringArray& keep);
    void replace_state(const juce::ValueTree& tree, const juce::String& transaction_name,
                       const juce::StringArray& keep);
    // The checked tree of a received blob, or an invalid tree once the refusal is reported.
    juce::ValueTree read_received_state(const void* data, int size);
    // Stepping starts from no patch file any more. On the message thread, where the editor steps;
    // a call from another thread is posted there.
    void forget_loaded_patch_file();
    // A copy of the host parameter tree with the parameters' current values. Any thread, under
    // the state lock.
    juce::ValueTree copy_state_with_values() const;
    void copy_parts(const juce::ValueTree& new_parts);
    void copy_host_params(const juce::ValueTree& tree, const juce::StringArray& keep);
    // Every registered listener, whatever its filter.
    void notify_all(const std::function<void(Listener&)>& call);
    void post_user_error(const juce::String& text) const;
    // Reports a save refused because the reader would refuse the file it makes.
    void refuse_unloadable_save(PatchFit fit, juce::int64 bytes, const juce::String& full_path);

    std::shared_ptr<LockWithCounter> lock;
    juce::AudioProcessorValueTreeState* host_state;
    juce::ValueTree parts_tree;
    VlmrUndoManager* undo_manager;
    juce::ValueTree default_state;
    juce::Array<Listener*> listeners;
    std::map<juce::String, Part*> parts_by_type;
    std::shared_ptr<ParamRegistry> param_registry;
    bool _any_property_not_updated = false;
    bool loading = false;
    int dirty_delay_count = 0;
    MessageThreadRelay dirty_relay;
    HostChangeNotice host_change_notice;
    std::shared_ptr<UserMessage> user_message;
    std::function<LoadRoute()> off_thread_load_route;
    int wait_before_load_ms = 0;
    PatchByteWriter patch_writer = write_bytes_durably;
    // Made at construction on the message thread, so that no other thread creates the
    // shared weak-reference record first.
    const juce::WeakReference<Receiver> self_reference;

    JUCE_DECLARE_NON_COPYABLE(TheState)
};

} // namespace vlmr
