#pragma once

#include "ModTestRig.h"
#include "identifiers/StateIds.h"
#include "modulation/ModSrcRegistry.h"
#include "modulation/ModStripState.h"
#include "modulation/ModulationRegistry.h"
#include "modulation/ModulationUpdater.h"
#include "state/HostParameterFixture.h"
#include "state/ParamRegistry.h"
#include "state/TheState.h"

#include <functional>
#include <memory>
#include <vector>

namespace vlmr::test
{

// A source type for tests: its sources are FakeSources, so a test can set their values.
inline const juce::Identifier TEST_SRC { "TEST_SRC" };

// One instance's state with its modulation parts, wired as the model wires them: parameters,
// state owner, routing table, updater and strip, the strip's signals feeding the provider.
// Sanitizers are added by the tests that need them.
struct ModStateRig
{
    ModStateRig()
    {
        for (int i = 0; i < num_voices; ++i)
            synth.add_voice(new BareVoice(synth));

        register_main_adsr_src(*source_registry);
        source_registry->register_type(make_state_node(TEST_SRC),
                                       [](const juce::ValueTree&, const juce::String& id, Synth& owner) {
                                           return std::make_unique<FakeSource>(id, owner);
                                       });

        state->add_listener(params.get());
        state->add_part(strip.get());
        state->add_part(mods.get());
        strip->_on_fx_inserted.connect(
            wiring, [this](juce::ValueTree& tree, int) { provider->add(source_registry->create(tree, synth)); });
        strip->_on_fx_removed.connect(wiring,
                                      [this](juce::ValueTree& tree, int) { provider->remove(get_object_id(tree)); });
    }

    // The pool may outlive this rig, yet the parameters it still holds must go before the host
    // parameters they listen to: everything that holds them goes first, then the pool frees them.
    ~ModStateRig()
    {
        wiring.unlink_all();
        strip.reset();
        updater.reset();
        mods.reset();
        state.reset();
        synth.params.reset();
        synth.mod_sources.reset();
        params.reset();
        provider.reset();
        // Each sweep frees what only the pool held; freeing a map lets its routing lists go
        // in the next one.
        for (int sweep = 0; sweep < 4; ++sweep)
            pool->timerCallback();
    }

    // Appends a source tree of the type to the live strip and returns its live source.
    std::shared_ptr<FakeSource> add_source(float global_value = 0.0f)
    {
        auto tree = source_registry->make_default_tree(TEST_SRC.toString());
        strip->get_tree().appendChild(tree, nullptr);
        auto source = std::static_pointer_cast<FakeSource>(provider->find(get_object_id(tree)));
        source->value = global_value;
        return source;
    }

    // Appends a routing to the live MODS tree and returns its node.
    juce::ValueTree add_routing(const juce::String& src, const juce::String& dest, double depth,
                                juce::UndoManager* undo = nullptr)
    {
        auto mod = make_mod(src, dest, depth);
        mods->get_tree().appendChild(mod, undo);
        return mod;
    }

    static juce::ValueTree make_mod(const juce::String& src, const juce::String& dest, double depth)
    {
        auto mod = make_state_node(StateIds::MOD);
        mod.setProperty(StateIds::mod_src_uuid, src, nullptr);
        mod.setProperty(StateIds::mod_dest_uuid, dest, nullptr);
        mod.setProperty(StateIds::type_id, "mod_depth", nullptr);
        mod.setProperty(StateIds::value, depth, nullptr);
        return mod;
    }

    // The whole state as it is saved.
    juce::String save() const { return host.processor.host_state.state.toXmlString(); }

    // Replaces the strip and the routings with those of a saved state the way a state load
    // does: every part is emptied from the last to the first, then each part, strip first,
    // repairs its incoming subtree and, if it accepts it, takes its children.
    void load(const juce::ValueTree& saved_root)
    {
        const auto incoming_parts = saved_root.getChildWithName(StateIds::PARTS);
        const std::vector<TheState::Part*> parts { strip.get(), mods.get() };
        for (auto part = parts.rbegin(); part != parts.rend(); ++part)
        {
            auto tree = (*part)->get_tree();
            for (int i = tree.getNumChildren(); --i >= 0;)
                tree.removeChild(i, nullptr);
        }
        for (auto* part : parts)
        {
            auto tree = part->get_tree();
            auto incoming = incoming_parts.getChildWithName(tree.getType()).createCopy();
            if (! part->accept_tree(incoming))
                continue;
            while (incoming.getNumChildren() > 0)
            {
                auto child = incoming.getChild(0);
                incoming.removeChild(0, nullptr);
                tree.appendChild(child, nullptr);
            }
        }
    }

    void load(const juce::String& saved_xml) { load(juce::ValueTree::fromXml(saved_xml)); }

    static constexpr int num_voices = SynthRig::num_voices;

    ReleasePool::Handle pool;
    HostParameterRig host;
    std::shared_ptr<ModSrcProvider> provider = std::make_shared<ModSrcProvider>();
    std::shared_ptr<LockWithCounter> lock = std::make_shared<LockWithCounter>();
    std::shared_ptr<ParamRegistry> params =
        std::make_shared<ParamRegistry>(host.processor.host_state, &host.undo_manager, num_voices);
    Synth synth { num_voices, provider, params };
    std::unique_ptr<TheState> state =
        std::make_unique<TheState>(nullptr, lock, &host.processor.host_state, &host.undo_manager, params);
    std::shared_ptr<ModSrcRegistry> source_registry = std::make_shared<ModSrcRegistry>();
    std::shared_ptr<ModulationRegistry> mods =
        std::make_shared<ModulationRegistry>(lock, &host.undo_manager, params, provider);
    std::unique_ptr<ModulationUpdater> updater = std::make_unique<ModulationUpdater>(params, mods);
    std::shared_ptr<ModStripState> strip =
        std::make_shared<ModStripState>(StateIds::mod_strip, lock, &host.undo_manager, source_registry, mods);
    Receiver wiring;
};

// Records every emit of a two-argument signal as text pairs.
struct PairRecorder : Receiver
{
    template <typename A, typename B>
    void listen(Signal<A, B>& signal)
    {
        signal.connect(*this, [this](A a, B b) { calls.push_back(describe(a) + "|" + describe(b)); });
    }

    static juce::String describe(const juce::String& text) { return text; }
    static juce::String describe(int number) { return juce::String(number); }
    static juce::String describe(const juce::ValueTree& tree) { return get_object_id(tree); }

    std::vector<juce::String> calls;
};

} // namespace vlmr::test
