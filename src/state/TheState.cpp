#include "state/TheState.h"

#include "foundation/FileNames.h"
#include "foundation/UserMessage.h"
#include "identifiers/StateIds.h"
#include "state/ParameterValueCopy.h"
#include "state/StateBlob.h"
#include "state/StateLoader.h"
#include "state/VlmrUndoManager.h"

#include <limits>

namespace vlmr
{

namespace the_state_cpp
{

const juce::String default_patch_name = "PRESET";

// The processor's own Logging carries the instance serial that all of the
// instance's lines share.
int channel_of(const juce::AudioProcessor* processor)
{
    if (const auto* logging = dynamic_cast<const Logging*>(processor))
        return logging->get_channel();
    return -1;
}

// A thread that holds the message manager's lock (a validator host's load) counts as the
// message thread: nothing else touches the tree meanwhile.
bool runs_on_message_thread()
{
    return may_touch_message_thread_state();
}

} // namespace the_state_cpp

juce::ValueTree make_state_node(const juce::Identifier& type)
{
    juce::ValueTree node(type);
    node.setProperty(StateIds::object_id, juce::Uuid().toString(), nullptr);
    return node;
}

//==============================================================================
TheState::Listener::Listener(juce::Identifier filter) : type_filter(std::move(filter)) {}

TheState::Listener::~Listener()
{
    _on_dtor.emit();
}

void TheState::Listener::on_child_added(juce::ValueTree&, juce::ValueTree&) {}
void TheState::Listener::on_child_removed(juce::ValueTree&, juce::ValueTree&, int) {}
void TheState::Listener::on_child_order_changed(juce::ValueTree&, int, int) {}
void TheState::Listener::on_property_changed(juce::ValueTree&, const juce::Identifier&) {}
void TheState::Listener::on_state_loaded() {}
void TheState::Listener::on_before_save() {}
void TheState::Listener::on_before_state_load() {}

bool TheState::Listener::accepts_property(juce::ValueTree&, const juce::Identifier&)
{
    return true;
}

bool TheState::Listener::is_interested_in(const juce::ValueTree& tree) const
{
    if (type_filter.isNull())
        return true;
    for (auto node = tree; node.isValid(); node = node.getParent())
        if (node.hasType(type_filter))
            return true;
    return false;
}

TheState::Part::Part(const juce::Identifier& filter) : Listener(filter) {}

//==============================================================================
TheState::TheState(juce::AudioProcessor* processor_, std::shared_ptr<LockWithCounter> lock_,
                   juce::AudioProcessorValueTreeState* host_state_, VlmrUndoManager* undo_manager_,
                   std::shared_ptr<ParamRegistry> param_registry_)
    : Logging(the_state_cpp::channel_of(processor_)),
      lock(std::move(lock_)),
      host_state(host_state_),
      parts_tree(make_state_node(StateIds::PARTS)),
      undo_manager(undo_manager_),
      default_state(StateIds::DEFAULT_STATE),
      param_registry(std::move(param_registry_)),
      dirty_relay([this] { mark_dirty(); }),
      self_reference(this)
{
    jassert(lock != nullptr && host_state != nullptr);
    parts_tree.setProperty(StateIds::dirty, false, nullptr);
    host_state->state.appendChild(parts_tree, nullptr);
    host_state->state.addListener(this);
    if (undo_manager != nullptr)
        undo_manager->_on_new_transaction.connect(*this,
                                                  [this](const juce::String&) { host_change_notice.new_action(); });
}

TheState::~TheState()
{
    unlink_all();
    // PARTS stays in the tree, but the tree must not call back into a destroyed owner
    // should anything still change it.
    host_state->state.removeListener(this);
}

void TheState::add_part(Part* part)
{
    jassert(part != nullptr);
    auto tree = part->get_tree();
    {
        const LockWithCounter::ScopedLock guard(*lock);
        parts_tree.appendChild(tree, nullptr);
        default_state.appendChild(tree.createCopy(), nullptr);
        listeners.add(part);
        parts_by_type[tree.getType().toString()] = part;
    }
    // A part that goes before the state would leave dangling pointers behind.
    part->_on_dtor.connect(*this, [this, part] { remove_part(part); });
}

void TheState::add_listener(Listener* listener)
{
    jassert(listener != nullptr);
    listeners.add(listener);
    listener->_on_dtor.connect(*this, [this, listener] { remove_listener(listener); });
}

void TheState::remove_listener(Listener* listener)
{
    listeners.removeAllInstancesOf(listener);
}

void TheState::remove_part(Part* part)
{
    remove_listener(part);
    for (auto entry = parts_by_type.begin(); entry != parts_by_type.end();)
        entry = entry->second == part ? parts_by_type.erase(entry) : std::next(entry);
}

int TheState::get_num_parts() const
{
    return parts_tree.getNumChildren();
}

TheState::Part* TheState::find_part(const juce::Identifier& type) const
{
    const auto entry = parts_by_type.find(type.toString());
    return entry == parts_by_type.end() ? nullptr : entry->second;
}

//==============================================================================
bool TheState::is_dirty() const
{
    return parts_tree.getProperty(StateIds::dirty, false);
}

void TheState::set_dirty(bool value)
{
    if (! the_state_cpp::runs_on_message_thread())
    {
        juce::WeakReference<Receiver> weak_self(this);
        juce::MessageManager::callAsync([weak_self, value] {
            if (auto* self = weak_self.get())
                static_cast<TheState*>(self)->set_dirty(value);
        });
        return;
    }

    if (is_dirty() == value)
        return;

    const LockWithCounter::ScopedLock guard(*lock);
    if (is_dirty() != value)
        parts_tree.setProperty(StateIds::dirty, value, undo_manager);
}

void TheState::mark_dirty()
{
    // During undo and redo the framework refuses new actions; the transaction being
    // undone carries its own flag change.
    if (loading || dirty_delay_count != 0 || is_undoing_or_redoing())
        return;
    set_dirty(true);
}

void TheState::mark_dirty_after_change(const juce::ValueTree& changed)
{
    // Off the message thread, or possibly under the host-tree lock (the framework
    // writes PARAM nodes while it holds it): taking the state lock here would invert
    // the lock order against a save, so the flag is set later on the message thread.
    if (! the_state_cpp::runs_on_message_thread())
    {
        dirty_relay.post();
        return;
    }
    if (loading || dirty_delay_count != 0 || is_undoing_or_redoing() || is_dirty())
        return;
    if (is_inside_parts(changed))
        set_dirty(true);
    else
        dirty_relay.post();
}

void TheState::notice_host_after_change(const juce::ValueTree& changed, const juce::Identifier& property)
{
    // Off the message thread only a plain framework tree's late copy of parameter values
    // writes, and those changes were made earlier. A load's own changes and its parts' delayed reactions (while
    // it settles) are no user action: a patch the user loads tells the host once, by itself; an
    // undo or a redo in that time is the user's. The patch file's path is not restored from the
    // host's state.
    if (! the_state_cpp::runs_on_message_thread() || loading || property == StateIds::PATCH_FILENAME)
        return;
    const bool by_undo_or_redo = is_undoing_or_redoing();
    if (dirty_delay_count != 0 && ! by_undo_or_redo)
        return;
    if (is_inside_parts(changed) || is_non_automatable_param(changed))
        host_change_notice.changed(by_undo_or_redo);
}

bool TheState::is_non_automatable_param(const juce::ValueTree& tree) const
{
    if (! tree.hasType(StateIds::PARAM))
        return false;
    // The host records every change of an automatable parameter itself.
    const auto* parameter = host_state->getParameter(tree.getProperty(StateIds::id).toString());
    return parameter != nullptr && ! parameter->isAutomatable();
}

bool TheState::is_inside_parts(const juce::ValueTree& tree) const
{
    return tree == parts_tree || tree.isAChildOf(parts_tree);
}

bool TheState::is_undoing_or_redoing() const
{
    return undo_manager != nullptr && undo_manager->isPerformingUndoRedo();
}

//==============================================================================
juce::String TheState::get_patch_name() const
{
    return parts_tree.getProperty(StateIds::PATCH_NAME, the_state_cpp::default_patch_name).toString();
}

juce::String TheState::set_patch_name(const juce::String& name, bool own_transaction)
{
    auto cleaned = remove_illegal_filename_chars(name, the_state_cpp::default_patch_name);
    if (cleaned == get_patch_name())
        return cleaned;

    const bool opens_transaction = own_transaction && undo_manager != nullptr;
    if (opens_transaction)
        undo_manager->begin_transaction("change patchname");
    {
        const LockWithCounter::ScopedLock guard(*lock);
        parts_tree.setProperty(StateIds::PATCH_NAME, cleaned, undo_manager);
    }
    if (opens_transaction)
        undo_manager->end_transaction();
    return cleaned;
}

juce::String TheState::get_patch_filename() const
{
    return parts_tree.getProperty(StateIds::PATCH_FILENAME, juce::String()).toString();
}

void TheState::set_patch_filename(const juce::String& full_path)
{
    const LockWithCounter::ScopedLock guard(*lock);
    parts_tree.setProperty(StateIds::PATCH_FILENAME, full_path, undo_manager);
}

//==============================================================================
template <typename Call>
void TheState::forward(const juce::ValueTree& tree, Call&& call)
{
    // A listener may go while an earlier one is notified; it is then skipped.
    const auto snapshot = listeners;
    for (auto* listener : snapshot)
        if (listeners.contains(listener) && listener->is_interested_in(tree))
            call(*listener);
}

void TheState::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree.getParent() == parts_tree)
    {
        if (! default_state.getChild(parts_tree.indexOf(tree)).hasProperty(property))
            log_error("TheState::valueTreePropertyChanged called with property that has no default value.");
        forward(tree, [&](Listener& listener) { listener.on_property_changed(tree, property); });
    }

    if (tree == parts_tree && property == StateIds::dirty)
    {
        const bool now_dirty = is_dirty();
        log("unsaved state property changed to " + juce::String(now_dirty ? "true" : "false"));
        _on_unsaved_state_change.emit(now_dirty);
    }
    else
    {
        mark_dirty_after_change(tree);
        notice_host_after_change(tree, property);
    }

    if (tree == parts_tree)
    {
        if (property == StateIds::PATCH_NAME)
            _on_patch_name_changed.emit();
        else if (property == StateIds::PATCH_FILENAME)
            _on_patch_filename_changed.emit();
    }
}

void TheState::valueTreeChildAdded(juce::ValueTree& parent, juce::ValueTree& child)
{
    // Parts are registered, never loaded: registering one is no user change.
    if (parent == parts_tree)
        return;
    forward(parent, [&](Listener& listener) { listener.on_child_added(parent, child); });
    mark_dirty_after_change(parent);
    notice_host_after_change(parent);
}

void TheState::valueTreeChildRemoved(juce::ValueTree& parent, juce::ValueTree& child, int index)
{
    forward(parent, [&](Listener& listener) { listener.on_child_removed(parent, child, index); });
    mark_dirty_after_change(parent);
    notice_host_after_change(parent);
}

void TheState::valueTreeChildOrderChanged(juce::ValueTree& parent, int old_index, int new_index)
{
    mark_dirty_after_change(parent);
    notice_host_after_change(parent);
    forward(parent, [&](Listener& listener) { listener.on_child_order_changed(parent, old_index, new_index); });
}

void TheState::valueTreeParentChanged(juce::ValueTree& tree)
{
    mark_dirty_after_change(tree);
}

void TheState::valueTreeRedirected(juce::ValueTree& tree)
{
    mark_dirty_after_change(tree);
}

//==============================================================================
void TheState::get_plugin_state(juce::MemoryBlock& dest, bool)
{
    _on_before_save.emit();
    notify_all([](Listener& listener) { listener.on_before_save(); });

    const LockWithCounter::ScopedLock guard(*lock);
    write_state_blob(copy_state_with_values(), dest);
}

juce::ValueTree TheState::copy_state_with_values() const
{
    // The live tree takes parameter values only through the undo history, on the message thread;
    // a copy may take them on any thread.
    auto copy = host_state->state.createCopy();
    write_parameter_values_into_copy(*host_state, copy);
    return copy;
}

bool TheState::set_plugin_state_from_data(const void* data, int size, bool, const juce::StringArray& keep)
{
    const auto tree = read_received_state(data, size);
    if (! tree.isValid())
        return false;
    set_plugin_state(tree, "switch sound", keep);
    return true;
}

bool TheState::restore_host_state(const void* data, int size, const juce::StringArray& keep)
{
    // From another thread both this and the load are posted, and run in this order.
    forget_loaded_patch_file();
    const auto tree = read_received_state(data, size);
    if (! tree.isValid())
        return false;
    set_plugin_state(tree, "switch sound", keep);
    return true;
}

void TheState::forget_loaded_patch_file()
{
    if (the_state_cpp::runs_on_message_thread())
    {
        loaded_patch_file = {};
        return;
    }
    // The editor steps from the path on the message thread. Should nothing run there any more,
    // nothing steps either.
    juce::MessageManager::callAsync([weak = self_reference] {
        if (auto* receiver = weak.get())
            static_cast<TheState*>(receiver)->loaded_patch_file = {};
    });
}

juce::ValueTree TheState::read_received_state(const void* data, int size)
{
    auto tree = read_state_blob(data, size);
    if (! tree.isValid())
    {
        log_error("can't load plugin state as it is empty");
        post_user_error("Can't load - invalid format!");
        return {};
    }

    const auto root_type = host_state->state.getType();
    if (! has_root_tag(tree, root_type))
    {
        log_error("con't load plugin state as it has wrong type - no tag '" + root_type.toString() + "'");
        post_user_error("Can't load - invalid format");
        return {};
    }

    auto new_parts = tree.getChildWithName(StateIds::PARTS);
    if (! new_parts.isValid())
    {
        log_error("can't load plugin state as the format is incorrect.");
        return {};
    }

    // A state from the host names no patch file.
    new_parts.setProperty(StateIds::PATCH_FILENAME, juce::String(), nullptr);
    return tree;
}

bool TheState::set_plugin_state_from_file(const juce::File& file, bool remember_file, const juce::StringArray& keep)
{
    if (is_oversized_patch_file(file))
    {
        const auto reason = oversize_reason(file.getSize());
        log_error("can't load patch file as it is too large (" + reason + "): " + file.getFullPathName());
        post_user_error("Can't load - patch too large (" + reason + "): " + file.getFullPathName());
        return false;
    }
    juce::MemoryBlock bytes;
    if (! read_patch_file(file, bytes) || bytes.getSize() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return false;

    const LockWithCounter::ScopedLock guard(*lock);
    if (! set_plugin_state_from_data(bytes.getData(), static_cast<int>(bytes.getSize()), true, keep))
        return false;
    if (remember_file)
        loaded_patch_file = file.getFullPathName();
    set_patch_filename(file.getFullPathName());
    log("set_plugin_state_from_file");
    host_change_notice.changed(false);
    return true;
}

bool TheState::save_plugin_state_to_file(const juce::File& file)
{
    _on_before_save.emit();
    notify_all([](Listener& listener) { listener.on_before_save(); });

    const auto parent = file.getParentDirectory();
    if (! parent.isDirectory())
        parent.createDirectory();

    const auto& full_path = file.getFullPathName();
    const auto patch_name = patch_name_from_path(full_path);
    {
        const LockWithCounter::ScopedLock guard(*lock);
        // Parameter edits not yet in the history join the open step now, so that the saved file
        // and the tree agree and the history undoes what the file holds.
        if (undo_manager != nullptr)
            record_parameter_values(*host_state, *undo_manager);
        // The name goes into the copy first and into the live tree only once the file is
        // written, so that a failed save leaves the state as it was.
        auto copy = copy_state_with_values();
        auto copied_parts = copy.getChildWithName(StateIds::PARTS);
        copied_parts.setProperty(StateIds::PATCH_NAME,
                                 remove_illegal_filename_chars(patch_name, the_state_cpp::default_patch_name), nullptr);
        copied_parts.removeProperty(StateIds::PATCH_FILENAME, nullptr);

        juce::MemoryBlock blob;
        write_state_blob(copy, blob);
        // A file the loader would refuse is no saved patch.
        if (const auto fit = patch_fit(blob); fit != PatchFit::fits)
        {
            refuse_unloadable_save(fit, static_cast<juce::int64>(blob.getSize()), full_path);
            return false;
        }
        const auto written = replace_file_safely(file, blob, patch_writer);
        if (written.failed())
        {
            log_error("Can't save current state - failed to open " + full_path);
            log_error(written.getErrorMessage());
            if (user_message != nullptr)
                user_message->post_error("Save failed - no permission to access the file " + full_path);
            return false;
        }

        set_patch_name(patch_name, false);
        const auto success = "Successfully wrote current state as '" + file.getFileName() + "'";
        log(success);
        if (user_message != nullptr)
            user_message->post_info(success);
        set_patch_filename(full_path);
        log("saved state");
        // The parameter values just written into the tree were changes made before the save;
        // their pending dirty marks must land before the flag is cleared, not after.
        if (juce::MessageManager::existsAndIsCurrentThread())
            MessageThreadRelay::deliver_pending();
        set_dirty(false);
    }
    _on_state_saved.emit(file);
    return true;
}

void TheState::refuse_unloadable_save(PatchFit fit, juce::int64 bytes, const juce::String& full_path)
{
    // Long samples at high rates make a patch large; names and paths written as escapes (a patch
    // read with them unescaped) or a tree bloated by hand can pass the reader's other limits.
    const auto reason = fit == PatchFit::too_large
                            ? oversize_reason(bytes) + "; its samples are too long for their sample rate"
                            : juce::String("its names, paths or curves pass what the patch reader takes");
    log_error("Can't save current state - patch too large (" + reason + "): " + full_path);
    post_user_error("Save failed - patch too large (" + reason + "): " + full_path);
}

//==============================================================================
void TheState::set_user_message(std::shared_ptr<UserMessage> message_channel)
{
    user_message = std::move(message_channel);
}

void TheState::set_off_thread_load_route(std::function<LoadRoute()> chooser)
{
    off_thread_load_route = std::move(chooser);
}

void TheState::set_wait_before_load_ms(int milliseconds)
{
    wait_before_load_ms = milliseconds;
}

void TheState::set_patch_writer(PatchByteWriter writer)
{
    patch_writer = writer ? std::move(writer) : PatchByteWriter(write_bytes_durably);
}

void TheState::set_host_change_callback(std::function<void()> tell_host)
{
    host_change_notice.set_callback(std::move(tell_host));
}

void TheState::notify_all(const std::function<void(Listener&)>& call)
{
    // A listener may go while an earlier one is notified; it is then skipped.
    const auto snapshot = listeners;
    for (auto* listener : snapshot)
        if (listeners.contains(listener))
            call(*listener);
}

void TheState::post_user_error(const juce::String& text) const
{
    if (user_message != nullptr)
        user_message->post_error(text);
}

} // namespace vlmr
