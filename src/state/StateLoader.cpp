// TheState's state replacement: the thread hop, the swap of every part's contents and host
// parameter inside one undo transaction, and the settling of the unsaved-changes flag.

#include "state/StateLoader.h"

#include "foundation/DeferredCall.h"
#include "foundation/DelayedCall.h"
#include "foundation/UserMessage.h"
#include "identifiers/StateIds.h"
#include "state/ParamRegistry.h"
#include "state/ParameterValueCopy.h"
#include "state/TheState.h"
#include "state/VlmrUndoManager.h"

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace vlmr
{

namespace state_loader_cpp
{
// The parts' delayed reactions to a load (asynchronous updates, re-published data) arrive
// within this time and must not count as user changes.
constexpr int dirty_settle_delay_ms = 500;
// A host that plays right after restoring a state must hear that state, so an off-thread caller
// waits for the posted load itself rather than for a fixed time. The limit only keeps a host from
// hanging should the message thread never get to the load (for instance while it waits on the
// host).
constexpr int posted_load_limit_ms = 10000;

juce::String bool_text(bool value)
{
    return value ? "true" : "false";
}

void wait_from(juce::uint32 start_ms, int wait_ms)
{
    juce::Time::waitForMillisecondCounter(start_ms + static_cast<juce::uint32>(juce::jmax(0, wait_ms)));
}
} // namespace state_loader_cpp

bool may_touch_message_thread_state()
{
    const auto* message_manager = juce::MessageManager::getInstanceWithoutCreating();
    return message_manager != nullptr && message_manager->currentThreadHasLockedMessageManager();
}

MessageThreadGuard::MessageThreadGuard()
{
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        held = lock.tryEnter();
}

MessageThreadGuard::~MessageThreadGuard()
{
    if (held)
        lock.exit();
}

//==============================================================================
void TheState::set_plugin_state(const juce::ValueTree& tree, const juce::String& transaction_name,
                                const juce::StringArray& keep)
{
    auto route = LoadRoute::in_place;
    if (! may_touch_message_thread_state())
        route = off_thread_load_route != nullptr ? off_thread_load_route() : LoadRoute::post_to_message_thread;
    if (route == LoadRoute::post_to_message_thread)
    {
        if (const auto loaded = post_state_load(tree, transaction_name, keep))
        {
            loaded->wait(state_loader_cpp::posted_load_limit_ms);
            return;
        }
        // Nobody runs the message loop any more, so nothing competes for the tree.
        route = LoadRoute::in_place_holding_message_lock;
    }

    if (wait_before_load_ms > 0)
        state_loader_cpp::wait_from(juce::Time::getMillisecondCounter(), wait_before_load_ms);

    // Taken after the wait, so that the message thread is held up only by the load itself.
    std::optional<MessageThreadGuard> message_thread_guard;
    if (route == LoadRoute::in_place_holding_message_lock)
        message_thread_guard.emplace();
    replace_state(tree, transaction_name, keep);
}

std::shared_ptr<juce::WaitableEvent> TheState::post_state_load(const juce::ValueTree& tree,
                                                               const juce::String& transaction_name,
                                                               const juce::StringArray& keep)
{
    auto loaded = std::make_shared<juce::WaitableEvent>(true);
    // Signals when the posted call is destroyed, which is right after it ran, or unrun when the
    // message loop drops it on shutdown: either way the caller need not wait any longer.
    auto done = std::make_shared<DeferredCall>([loaded] { loaded->signal(); });
    const bool posted = juce::MessageManager::callAsync([weak = self_reference, tree, transaction_name, keep, done] {
        if (auto* receiver = weak.get())
            static_cast<TheState*>(receiver)->set_plugin_state(tree, transaction_name, keep);
    });
    return posted ? loaded : nullptr;
}

void TheState::replace_state(const juce::ValueTree& tree, const juce::String& transaction_name,
                             const juce::StringArray& keep)
{
    log("TheState::set_plugin_state starts ...");
    notify_all([](Listener& listener) { listener.on_before_state_load(); });
    _on_before_state_load.emit();

    const DeferredCall closing([this] {
        notify_all([](Listener& listener) { listener.on_state_loaded(); });
        _on_state_loaded.emit();
        loading = false;
        log("TheState::set_plugin_state ended.");
    });

    const LockWithCounter::ScopedLock guard(*lock);
    std::optional<DeferredCall> transaction_end;
    if (undo_manager != nullptr)
    {
        undo_manager->begin_transaction(transaction_name);
        transaction_end.emplace([this] {
            _on_load_transaction_ended.emit();
            undo_manager->end_transaction();
        });
    }
    log("before copying new state");

    const auto new_parts = tree.getChildWithName(StateIds::PARTS);
    if (! new_parts.isValid())
    {
        log_error("can't set new plugin state - format error");
        post_user_error("Can't load - invalid format!");
        return;
    }

    set_dirty(false);
    loading = true;
    for (int i = parts_tree.getNumChildren(); --i >= 0;)
    {
        auto part_tree = parts_tree.getChild(i);
        while (part_tree.getNumChildren() > 0)
            part_tree.removeChild(part_tree.getNumChildren() - 1, undo_manager);
    }

    set_patch_name(new_parts.getProperty(StateIds::PATCH_NAME, "PRESET").toString(), false);
    set_patch_filename(new_parts.getProperty(StateIds::PATCH_FILENAME, juce::String()).toString());
    copy_parts(new_parts);

    if (param_registry != nullptr)
        param_registry->reset_host_params(keep);
    copy_host_params(tree, keep);
    finish_state_load(_any_property_not_updated);
}

void TheState::copy_parts(const juce::ValueTree& new_parts)
{
    _any_property_not_updated = false;
    for (int i = 0; i < get_num_parts(); ++i)
    {
        auto part_tree = parts_tree.getChild(i);
        const auto new_part = new_parts.getChildWithName(part_tree.getType());
        if (! new_part.isValid())
            continue;
        copy_part_properties(new_part, part_tree, default_state.getChild(i));
        // The part may repair the received subtree; its repairs are what gets copied.
        auto* part = find_part(part_tree.getType());
        if (part != nullptr && part->accept_tree(new_part))
            copy_part_children(new_part, part_tree);
    }
}

void TheState::copy_part_properties(const juce::ValueTree& new_part, juce::ValueTree& part,
                                    const juce::ValueTree& default_part)
{
    auto* owner = find_part(part.getType());
    for (int i = 0; i < default_part.getNumProperties(); ++i)
    {
        const auto name = default_part.getPropertyName(i);
        if (owner != nullptr && ! owner->accepts_property(part, name))
        {
            log("property not updated: " + name.toString());
            _any_property_not_updated = true;
            continue;
        }
        part.setProperty(name, new_part.getProperty(name, default_part.getProperty(name)), undo_manager);
    }
}

void TheState::copy_part_children(const juce::ValueTree& new_part, juce::ValueTree& part)
{
    for (const auto& child : new_part)
        part.appendChild(child.createCopy(), undo_manager);
}

void TheState::copy_host_params(const juce::ValueTree& tree, const juce::StringArray& keep)
{
    std::vector<std::pair<juce::String, float>> unmatched;
    for (const auto& child : tree)
    {
        if (! child.hasType(StateIds::PARAM))
            continue;
        const auto id = child.getProperty(StateIds::id, juce::String()).toString();
        const auto value = static_cast<float>(static_cast<double>(child.getProperty(StateIds::value, 0.0)));
        if (keep.contains(id))
            continue;
        if (host_state->getParameter(id) != nullptr)
            set_host_param_value(id, value);
        else
            unmatched.emplace_back(id, value);
    }

    // Writes the new values into the PARAM nodes now, inside the open transaction, whose undo
    // then sets the parameters back as well.
    if (undo_manager != nullptr)
        record_parameter_values(*host_state, *undo_manager);

    for (const auto& [id, value] : unmatched)
        _on_unmatched_param.emit(id, value);
}

void TheState::set_host_param_value(const juce::String& id, float value)
{
    auto* parameter = host_state->getParameter(id);
    jassert(parameter != nullptr);
    // A corrupt or hand-edited state may say "nan" or "inf": the parameter would pass it on to
    // the audio and into every later save, so it keeps the value it has.
    if (parameter == nullptr || ! std::isfinite(value))
        return;
    const auto& range = parameter->getNormalisableRange();
    parameter->setValueNotifyingHost(range.convertTo0to1(range.snapToLegalValue(value)));
}

void TheState::finish_state_load(bool property_refused)
{
    using namespace state_loader_cpp;
    log("_any_property_not_updated 1: " + bool_text(property_refused));

    juce::MessageManager::callAsync([weak = self_reference, property_refused] {
        if (auto* receiver = weak.get())
        {
            auto& self = *static_cast<TheState*>(receiver);
            self.log("_any_property_not_updated 2: " + bool_text(property_refused));
            self.settle_dirty_flag(property_refused);
        }
    });

    ++dirty_delay_count;
    call_after_delay(dirty_settle_delay_ms, [weak = self_reference, property_refused] {
        if (auto* receiver = weak.get())
        {
            auto& self = *static_cast<TheState*>(receiver);
            --self.dirty_delay_count;
            self.log("dirty flag counter after delay reached " + juce::String(self.dirty_delay_count));
            self.settle_dirty_flag(property_refused);
        }
    });
}

void TheState::settle_dirty_flag(bool property_refused)
{
    // An undo since the load has put back the flag of the step it undid, and the redo waits at
    // the top of the history: a flag written now would be a new step that drops the redo.
    if (undo_manager != nullptr && undo_manager->canRedo())
        return;
    set_dirty(property_refused);
}

} // namespace vlmr
