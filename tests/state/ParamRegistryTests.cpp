/*
 * Tests for the registry that maps parameter keys to value objects: host parameters keyed by their
 * definition ids, and per-source settings keyed by the object_id of their DYN_PARAM nodes. The
 * fixture wires a registry as a listener of a TheState with one part, so adding or removing nodes
 * in that part's tree adds or drops entries, including through undo. Further cases check lookups,
 * a reset of the host parameters, the block and voice clocks that refresh modulation, the
 * modulated values, the lifetime of retired maps in the release pool, and the DYN_PARAM tree
 * helpers.
 */
#include "HostParameterFixture.h"
#include "identifiers/InvalidParamId.h"
#include "identifiers/StateIds.h"
#include "state/FixedDepth.h"
#include "state/ParamRegistry.h"
#include "state/TheState.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace vlmr::test
{
namespace param_registry_tests_cpp
{

// One setting per type id, in the order the sources, the registry counts and the collected type
// ids are checked against.
const juce::StringArray adsr_types { "A", "D", "S", "R", "ratio_a", "ratio_dr", "adsr_amt" };

// Builds a MAIN_ADSR node holding seven DYN_PARAM children, one per entry of adsr_types. Appending
// it under the strip adds seven entries to the registry.
juce::ValueTree make_adsr_source()
{
    auto source = make_state_node(StateIds::MAIN_ADSR);
    for (const auto& type : adsr_types)
        add_dyn_param_node(source, type);
    return source;
}

// Unlike a bare juce::ValueTree, this node carries an object_id, and the registry keys its entry
// by that id; type_id picks the definition.
juce::ValueTree make_dyn_param(const juce::String& type)
{
    auto node = make_state_node(StateIds::DYN_PARAM);
    node.setProperty(StateIds::type_id, type, nullptr);
    return node;
}

// Owns the mod_strip tree, where modulation sources and their settings live.
struct StripPart : TheState::Part
{
    StripPart() : Part(StateIds::mod_strip) {}
    juce::ValueTree get_tree() override { return tree; }
    // Accepts any tree, so handing the state a tree never fails here.
    bool accept_tree(juce::ValueTree) override { return true; }

    juce::ValueTree tree { make_state_node(StateIds::mod_strip) };
};

// The number of host parameters a fresh registry must hold before any source is added.
int count_host_definitions()
{
    int count = 0;
    for (const auto& def : get_param_def_registry().all())
        count += def.is_host ? 1 : 0;
    return count;
}

// One instance's registry, listening to its state as the model wires it.
class ParamRegistryTest : public testing::Test
{
protected:
    // The part is added before the registry starts listening, so later changes to strip.tree reach
    // the registry as child additions and removals.
    ParamRegistryTest()
    {
        state.add_part(&strip);
        state.add_listener(registry.get());
    }

    // The entry count of the registry's current map, host parameters and settings together.
    size_t size() const { return registry->get_params()->size(); }

    // Declared first so it is destroyed last, after the registry that retires its maps into the
    // pool.
    ReleasePool::Handle pool;
    HostParameterRig host;
    VlmrUndoManager& undo = host.undo_manager;
    // Takes the host's parameter tree, so its host entries share value objects with the host
    // parameters.
    std::shared_ptr<ParamRegistry> registry =
        std::make_shared<ParamRegistry>(host.processor.host_state, &host.undo_manager, FakeValueSource::num_voices);
    TheState state { nullptr, std::make_shared<LockWithCounter>(), &host.processor.host_state, &undo, registry };
    StripPart strip;
    // Computed once, after the registry is built; every size check below is relative to it.
    const size_t host_count = static_cast<size_t>(count_host_definitions());
};

TEST_F(ParamRegistryTest, EveryHostParameterIsFoundByItsId)
{
    // Fixes the definition table's host count, so a change to that table shows up here first.
    ASSERT_EQ(host_count, 36u);
    EXPECT_EQ(size(), host_count);
    for (const auto& def : get_param_def_registry().all())
    {
        if (! def.is_host)
            continue;
        // Host entries are keyed by the definition id, and both the entry and its value object
        // report that key.
        const auto entry = registry->get_param(def.id);
        ASSERT_NE(entry, nullptr) << def.id;
        EXPECT_EQ(entry->def.id, def.id);
        EXPECT_EQ(entry->value->key, def.id);
        EXPECT_TRUE(registry->contains(def.id));
    }
    // Same value object, same host parameter: moving one moves the other.
    auto& parameter = host.processor.parameter("master_gain");
    // Moving the host parameter must show up in the registry at once, with no message pumping in
    // between.
    parameter.setValueNotifyingHost(0.75f);
    EXPECT_NEAR(registry->get_param("master_gain")->get_value01(), 0.75f, 1e-6f);
}

TEST_F(ParamRegistryTest, UnknownKeysYieldEmptyHandlesAndAddNothing)
{
    // Lookups are case-sensitive, the empty key matches nothing, and a type id such as "A" is not
    // a key, since settings are keyed by object_id.
    for (const juce::String key : { "no_such_param", "", "MASTER_GAIN", "A" })
    {
        EXPECT_EQ(registry->get_param(key), nullptr) << key;
        EXPECT_FALSE(registry->contains(key)) << key;
    }
    // The lookups above must not insert empty entries.
    EXPECT_EQ(size(), host_count);
}

TEST_F(ParamRegistryTest, SourceSettingsFollowTheTreeThroughRemovalAndUndo)
{
    auto source = make_adsr_source();
    undo.begin_transaction("add source");
    // Recorded with undo, so the later undo can restore the whole subtree.
    strip.tree.appendChild(source, &undo);

    // 36 host entries plus the 7 settings of the ADSR source.
    ASSERT_EQ(size(), host_count + 7);
    std::map<juce::String, std::shared_ptr<PluginParam>> first_entries;
    for (const auto& node : source)
    {
        const auto key = get_object_id(node);
        const auto entry = registry->get_param(key);
        ASSERT_NE(entry, nullptr) << node.toXmlString();
        EXPECT_EQ(entry->def.id, node[StateIds::type_id].toString());
        EXPECT_EQ(entry->value->key, key);
        // The value object wrote the definition's default into the node.
        EXPECT_FLOAT_EQ(static_cast<float>(node[StateIds::value]), entry->def.default_value());
        first_entries[key] = entry;
    }
    // Written into the node, so the value survives the removal and comes back with the undo.
    registry->get_dyn_param(source, "A")->value->set_value01(0.25f);

    undo.begin_transaction("remove source");
    strip.tree.removeChild(source, &undo);
    // Removing the source drops all seven of its entries again, leaving only the host entries.
    EXPECT_EQ(size(), host_count);
    for (const auto& [key, entry] : first_entries)
        EXPECT_FALSE(registry->contains(key));

    ASSERT_TRUE(undo.undo());
    ASSERT_EQ(size(), host_count + 7);
    for (const auto& [key, old_entry] : first_entries)
    {
        const auto entry = registry->get_param(key);
        ASSERT_NE(entry, nullptr);
        // The restored settings get fresh entries rather than the entries that were retired.
        EXPECT_NE(entry, old_entry) << "an undone removal binds new value objects";
    }
    // The new value object reads the 0.25 stored in the restored node instead of writing the
    // default again.
    EXPECT_NEAR(registry->get_dyn_param(source, "A")->get_value01(), 0.25f, 1e-5f);
}

TEST_F(ParamRegistryTest, SettingsNestedDeeperInAnAddedTreeAreFoundToo)
{
    auto source = make_state_node(StateIds::MAIN_ADSR);
    juce::ValueTree group("GROUP");
    source.appendChild(group, nullptr);
    auto nested = make_dyn_param("amt");
    group.appendChild(nested, nullptr);

    strip.tree.appendChild(source, nullptr);
    // The whole added subtree is searched, so a setting two levels down inside GROUP is registered
    // and later dropped with its source.
    EXPECT_TRUE(registry->contains(get_object_id(nested)));
    strip.tree.removeChild(source, nullptr);
    EXPECT_FALSE(registry->contains(get_object_id(nested)));
}

TEST_F(ParamRegistryTest, NodesWithoutUsableIdentityGetNoEntry)
{
    // No object_id at all.
    juce::ValueTree anonymous(StateIds::DYN_PARAM);
    anonymous.setProperty(StateIds::type_id, "A", nullptr);
    // A DYN_PARAM node without an object_id has no key, so the count stays at the host entries.
    strip.tree.appendChild(anonymous, nullptr);
    EXPECT_EQ(size(), host_count);

    // A second node with an object_id that is already registered shares the first entry,
    // and removing either drops it.
    auto original = make_dyn_param("A");
    auto twin = make_dyn_param("D");
    // The twin takes the original's object_id but a different type id.
    twin.setProperty(StateIds::object_id, get_object_id(original), nullptr);
    strip.tree.appendChild(original, nullptr);
    const auto entry = registry->get_param(get_object_id(original));
    strip.tree.appendChild(twin, nullptr);
    EXPECT_EQ(registry->get_param(get_object_id(original)), entry);
    EXPECT_EQ(entry->def.id, "A");
    // The twin is not bound to a value object of its own, so no value is written into it, unlike
    // the original node.
    EXPECT_FALSE(twin.hasProperty(StateIds::value));

    strip.tree.removeChild(twin, nullptr);
    // The shared key goes with the twin, although the original node is still in the tree.
    EXPECT_FALSE(registry->contains(get_object_id(original)));
}

TEST_F(ParamRegistryTest, AnUnknownTypeGetsTheHarmlessInvalidDefinition)
{
    // An unknown type id still gets an entry, with the invalid definition: range 0 to 1 and value
    // 0.5, as the checks below require.
    auto node = make_dyn_param("no_such_type");
    strip.tree.appendChild(node, nullptr);
    const auto entry = registry->get_param(get_object_id(node));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->def.id, INVALID_PARAM_ID);
    EXPECT_EQ(entry->value->get_range().start, 0.0f);
    EXPECT_EQ(entry->value->get_range().end, 1.0f);
    EXPECT_FLOAT_EQ(entry->value->get_value01(), 0.5f);
}

TEST_F(ParamRegistryTest, DynParamLookUpsSearchDirectChildrenOnly)
{
    auto source = make_adsr_source();
    juce::ValueTree group("GROUP");
    group.appendChild(make_dyn_param("amt"), nullptr);
    source.appendChild(group, nullptr);
    strip.tree.appendChild(source, nullptr);

    const auto attack = registry->get_dyn_param(source, "A");
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->value->key, find_dyn_param_key(source, "A"));
    // get_dyn_param and find_dyn_param_key look only at the direct children of the given tree, so
    // "amt" inside GROUP yields null and an empty key.
    EXPECT_EQ(registry->get_dyn_param(source, "amt"), nullptr);
    EXPECT_EQ(find_dyn_param_key(source, "amt"), "");
    EXPECT_EQ(registry->get_dyn_param(source, "a"), nullptr); // type ids are case-sensitive

    // A registered key wins whatever tree is passed; other names fall back to the tree.
    const auto gain = registry->get_param("master_gain");
    // find_param tries the registry key first, so master_gain is found with any tree, even an
    // invalid one; only other names go through a type-id lookup among the tree's children, which
    // an invalid tree cannot answer.
    EXPECT_EQ(registry->find_param(source, "master_gain"), gain);
    EXPECT_EQ(registry->find_param(juce::ValueTree(), "master_gain"), gain);
    EXPECT_EQ(registry->find_param(source, "A"), attack);
    EXPECT_EQ(registry->find_param(juce::ValueTree(), "A"), nullptr);
}

// Records what the host sees of each host parameter: gestures and value changes.
struct HostEventLog : juce::AudioProcessorParameter::Listener
{
    // Logs 'v' for a value change, 'b' for a gesture start and 'e' for its end, with the
    // parameter's index.
    void parameterValueChanged(int index, float) override { events.push_back({ index, 'v' }); }
    void parameterGestureChanged(int index, bool starting) override
    {
        events.push_back({ index, starting ? 'b' : 'e' });
    }
    std::vector<std::pair<int, char>> events;
};

TEST_F(ParamRegistryTest, ResetReturnsHostParametersToDefaultsInsideOneGestureEach)
{
    auto source = make_adsr_source();
    strip.tree.appendChild(source, nullptr);
    const auto attack = registry->get_dyn_param(source, "A");
    // A setting moved away from its default; the reset below must leave it there.
    attack->value->set_value01(0.9f);

    const auto entries = registry->get_params();
    std::map<juce::String, float> moved_to;
    for (const auto& [key, entry] : *entries)
    {
        if (! entry->def.is_host)
            continue;
        // Picks a target on the far side of 0.5 from the default, so every host parameter ends up
        // away from its default.
        const float target = entry->value->get_default_value01() < 0.5f ? 0.9f : 0.1f;
        entry->value->set_value01(target);
        // Records the value as read back, which may differ from the target once the range snaps
        // it.
        moved_to[key] = entry->get_value01();
    }

    HostEventLog log;
    // Attached after the moves, so only the reset's events are logged.
    for (auto* parameter : host.processor.getParameters())
        parameter->addListener(&log);
    // The listed key is left out of the reset.
    registry->reset_host_params({ "master_gain" });
    for (auto* parameter : host.processor.getParameters())
        parameter->removeListener(&log);

    std::map<int, std::string> per_parameter;
    for (auto [index, event] : log.events)
        per_parameter[index] += event;
    for (const auto& [key, entry] : *entries)
    {
        if (! entry->def.is_host)
            continue;
        const int index = host.processor.host_state.getParameter(key)->getParameterIndex();
        if (key == "master_gain")
        {
            EXPECT_NEAR(entry->get_value01(), moved_to[key], 1e-6f);
            // The excluded parameter keeps its moved value and sees no event at all.
            EXPECT_EQ(per_parameter.count(index), 0u);
        }
        else
        {
            EXPECT_NEAR(entry->get_value01(), entry->value->get_default_value01(), 1e-5f) << key;
            // Every other host parameter sees exactly one gesture start, one value change and one
            // gesture end, in that order.
            EXPECT_EQ(per_parameter[index], "bve") << key;
        }
    }
    // Each gesture closes before the next opens.
    for (size_t i = 0; i + 1 < log.events.size(); ++i)
    {
        if (log.events[i].second == 'e')
        {
            EXPECT_EQ(log.events[i + 1].second, 'b');
        }
    }
    // Settings are not host parameters, so the reset leaves the attack at 0.9.
    EXPECT_NEAR(attack->get_value01(), 0.9f, 1e-5f);
}

// Counts the refreshes of one routed parameter through the reads of its source.
class ModulationClockTest : public ParamRegistryTest
{
protected:
    ModulationClockTest()
    {
        auto routing = std::make_shared<ModValueOffsetComputer>();
        routing->add(source, std::make_shared<FixedDepth>(1.0f));
        // Gives master_gain one routing from this source at depth 1, so ticking the registry reads
        // the source through it.
        registry->get_param("master_gain")->mod_offset.set_computer(routing);
    }

    // Starts at 0.5; the counters on the source show how often the clocks read it.
    std::shared_ptr<FakeValueSource> source = make_source();

private:
    static std::shared_ptr<FakeValueSource> make_source()
    {
        auto made = std::make_shared<FakeValueSource>();
        made->value = 0.5f;
        return made;
    }
};

// One block sequence with the reads expected for each block: 1 where the block refreshes, 0 where
// it does not.
struct ClockCase
{
    const char* name;
    std::vector<int> blocks;
    std::vector<int> refreshes; // 1 where the block refreshes
};

class ModulationClock : public ModulationClockTest, public testing::WithParamInterface<ClockCase>
{};

TEST_P(ModulationClock, GlobalRefreshEvery512SamplesFirstBlockAtOnce)
{
    std::vector<int> seen;
    for (int n : GetParam().blocks)
    {
        const int before = source->value_reads;
        // Each block adds its sample count; the change in the read counter shows whether this
        // block refreshed.
        registry->tick_block(n);
        seen.push_back(source->value_reads - before);
    }
    EXPECT_EQ(seen, GetParam().refreshes);
    // The block clock reads only the global value, never a voice value.
    EXPECT_EQ(source->voice_value_reads, 0);
}

TEST_P(ModulationClock, EachVoiceRefreshesOnItsOwnCount)
{
    std::vector<int> seen;
    for (int n : GetParam().blocks)
    {
        const int before = source->voice_value_reads;
        // Voice 4 is ticked through the same sequence and must refresh exactly where the block
        // clock does.
        registry->tick_voice(4, n);
        seen.push_back(source->voice_value_reads - before);
    }
    EXPECT_EQ(seen, GetParam().refreshes);

    // Another voice's count is its own: its first block refreshes at once.
    const int before = source->voice_value_reads;
    registry->tick_voice(5, 1);
    EXPECT_EQ(source->voice_value_reads - before, 1);
    // Voice ticks never read the global value.
    EXPECT_EQ(source->value_reads, 0);
}

// Traced from the cases: the first block refreshes whatever its length, and a refresh follows once
// 512 samples have gathered since the last one. With 100-sample blocks the seventh block brings
// 600 and refreshes. A 600-sample block refreshes, but the 88 samples past 512 are not carried, so
// 511 more fall short and the last single sample makes 512.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModulationClock,
    testing::Values(ClockCase { "HalfBlocks", { 256, 256, 256 }, { 1, 0, 1 } },
                    ClockCase { "FullBlocks", { 512, 512, 512 }, { 1, 1, 1 } },
                    ClockCase { "ShortBlocks", { 100, 100, 100, 100, 100, 100, 100 }, { 1, 0, 0, 0, 0, 0, 1 } },
                    ClockCase { "OvershootIsDropped", { 600, 511, 1 }, { 1, 0, 1 } }),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(ModulationClockTest, VoiceUpdatesWriteOnlyThatVoicesOffset)
{
    // With depth 1 the offset of voice 2 equals the source's voice value, 0.75.
    source->voice_values[2] = 0.75f;
    registry->update_voice_modulation(2);
    const auto gain = registry->get_param("master_gain");
    EXPECT_FLOAT_EQ(gain->mod_offset.voice_offset(2), 0.75f);
    EXPECT_EQ(gain->mod_offset.voice_offset(3), 0.0f);
    // A voice update touches neither the other voices nor the global offset.
    EXPECT_EQ(gain->mod_offset.global_offset(), 0.0f);
}

struct ModulatedCase
{
    const char* name;
    const char* param;
    float value01;
    float offset;
};

class ModulatedValue : public ModulationClockTest, public testing::WithParamInterface<ModulatedCase>
{};

TEST_P(ModulatedValue, AddsTheOffsetInTheNormalisedRangeAndClamps)
{
    const auto& c = GetParam();
    auto node = make_dyn_param("S"); // 0..1, linear
    strip.tree.appendChild(node, nullptr);
    // The "S" case looks up the setting by its node's object_id; other cases look up a host
    // parameter by its id.
    const auto entry =
        juce::String(c.param) == "S" ? registry->get_param(get_object_id(node)) : registry->get_param(c.param);
    ASSERT_NE(entry, nullptr);

    entry->value->set_value01(c.value01);
    const float unmodulated01 = entry->get_value01();
    auto routing = std::make_shared<ModValueOffsetComputer>();
    routing->add(source, std::make_shared<FixedDepth>(c.offset));
    // Replaces any earlier routing of the entry, including the fixture's routing on master_gain,
    // so only this depth applies.
    entry->mod_offset.set_computer(routing);
    source->value = 1.0f;
    source->voice_values[9] = 1.0f;
    registry->tick_block(1);
    // One sample is enough, since the first block of each clock refreshes at once.
    registry->tick_voice(9, 1);

    const auto& range = entry->value->get_range();
    // The offset is added in the normalised range and clamped before the range converts back, so
    // for the "S" case 0.8 + 0.5 clamps to 1 and gives the top, 0.8 - 1.0 clamps to 0, and 0.25 +
    // 0.5 gives 0.75.
    const float expected =
        range.snapToLegalValue(range.convertFrom0to1(juce::jlimit(0.0f, 1.0f, unmodulated01 + c.offset)));
    EXPECT_FLOAT_EQ(entry->get_modulated_value(), expected);
    EXPECT_FLOAT_EQ(entry->get_modulated_value(9), expected);
    // Voice 8 was never ticked, so its modulated value is the plain value.
    EXPECT_FLOAT_EQ(entry->get_modulated_value(8), entry->get_value()); // voice 8 has no offset
    EXPECT_FLOAT_EQ(entry->get_value01(), unmodulated01);               // modulation never writes
}

// The last case adds 0.3 + 0.4 = 0.7 in master_gain's normalised range, so its range, not plain
// addition, decides the resulting value.
INSTANTIATE_TEST_SUITE_P(Cases, ModulatedValue,
                         testing::Values(ModulatedCase { "UpToTheTop", "S", 0.8f, 0.5f },
                                         ModulatedCase { "DownToTheBottom", "S", 0.8f, -1.0f },
                                         ModulatedCase { "InsideTheRange", "S", 0.25f, 0.5f },
                                         ModulatedCase { "SkewedHostRange", "master_gain", 0.3f, 0.4f }),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(ModulationClockTest, ModulatedValuesOfTheEdgeCasesAreExact)
{
    auto node = make_dyn_param("S");
    strip.tree.appendChild(node, nullptr);
    const auto entry = registry->get_param(get_object_id(node));
    entry->value->set_value01(0.8f);
    // Depths that push 0.8 past each end of the linear 0 to 1 range, where the clamp must yield
    // exactly 1 and 0.
    for (auto [depth, expected] : { std::pair { 0.5f, 1.0f }, std::pair { -1.0f, 0.0f } })
    {
        auto routing = std::make_shared<ModValueOffsetComputer>();
        routing->add(source, std::make_shared<FixedDepth>(depth));
        entry->mod_offset.set_computer(routing);
        source->value = 1.0f;
        // Computes the global offset directly instead of through the block clock.
        entry->mod_offset.update_global();
        EXPECT_EQ(entry->get_modulated_value(), expected);
    }
}

TEST_F(ParamRegistryTest, HasModulationFollowsTheNewestRoutings)
{
    const auto gain = registry->get_param("master_gain");
    EXPECT_FALSE(gain->has_modulation());
    auto routing = std::make_shared<ModValueOffsetComputer>();
    routing->add(std::make_shared<FakeValueSource>(), std::make_shared<FixedDepth>(0.5f));
    gain->mod_offset.set_computer(routing);
    EXPECT_TRUE(gain->has_modulation());
    // The routing belongs to master_gain alone; other parameters stay unmodulated.
    EXPECT_FALSE(registry->get_param("wave_1_gain")->has_modulation());
}

//==============================================================================
// Retired maps wait in the process-wide release pool, which another instance may keep alive
// long after this one is gone: their host parameters must let go of this instance's parameter
// tree with the registry, or the pool's sweep reaches into freed parameters.
TEST(ParamRegistryLifetime, HostParametersLetGoOfTheParameterTreeWithTheRegistry)
{
    // Keeps the shared pool alive after this test's host and registry are gone, the way another
    // instance would.
    ReleasePool::Handle other_instance_pool;
    auto host = std::make_unique<HostParameterRig>();
    auto registry =
        std::make_shared<ParamRegistry>(host->processor.host_state, &host->undo_manager, FakeValueSource::num_voices);
    juce::ValueTree source(StateIds::MAIN_ADSR);
    auto setting = make_dyn_param("A");
    source.appendChild(setting, nullptr);
    // Called directly; the tree belongs to no state here.
    registry->on_child_added(source, setting); // retires the first map into the pool

    auto gain = registry->get_param("master_gain");
    Receiver receiver;
    int emits = 0;
    // Counts changes that reach the value object's signal from its host parameter.
    gain->value->_on_value01_changed.connect(receiver, [&emits](float) { ++emits; });
    registry.reset();
    // After the registry is gone, moving the host parameter must no longer reach the value object
    // still held through gain.
    host->processor.parameter("master_gain").setValueNotifyingHost(0.9f);
    EXPECT_EQ(emits, 0);

    gain.reset();
    host.reset();
    // The sweep runs after the parameter tree is freed; the test passes if it does not touch that
    // tree.
    other_instance_pool->timerCallback();
}

TEST(DynParamNodes, SyncKeepsTheLastDuplicateDropsStrangersAndAppendsWhatIsMissing)
{
    auto tree = make_state_node(StateIds::MAIN_ADSR);
    add_dyn_param_node(tree, "A");
    add_dyn_param_node(tree, "A");
    add_dyn_param_node(tree, "X");
    const auto second_a = get_object_id(tree.getChild(1));
    juce::ValueTree other("OTHER"); // not a setting: left alone
    // Children before the sync: A, a second A, X, OTHER; the template holds A and D.
    tree.appendChild(other, nullptr);

    auto template_tree = make_state_node(StateIds::MAIN_ADSR);
    add_dyn_param_node(template_tree, "A");
    add_dyn_param_node(template_tree, "D");

    // Keeps the last A, drops X because the template has no X, leaves OTHER alone as it is no
    // setting, and appends a fresh D.
    sync_dyn_params(tree, template_tree);

    ASSERT_EQ(tree.getNumChildren(), 3);
    EXPECT_EQ(get_object_id(tree.getChild(0)), second_a);
    EXPECT_EQ(tree.getChild(1), other);
    EXPECT_EQ(tree.getChild(2)[StateIds::type_id].toString(), "D");
    EXPECT_FALSE(tree.getChild(2).hasProperty(StateIds::value));
    // The appended D gets no value yet, only a new 32-character object_id.
    EXPECT_EQ(get_object_id(tree.getChild(2)).length(), 32);
}

TEST(DynParamNodes, SyncOfAMatchingTreeChangesNothing)
{
    auto tree = make_adsr_source();
    const auto before = tree.createCopy();
    sync_dyn_params(tree, make_adsr_source());
    // When the types already match, the sync adds, drops and reorders nothing.
    EXPECT_TRUE(tree.isEquivalentTo(before));
}

TEST(DynParamNodes, TypeIdsAreCollectedInTreeOrderAtAnyDepth)
{
    auto root = make_state_node(StateIds::mod_strip);
    auto adsr = make_adsr_source();
    root.appendChild(adsr, nullptr);
    juce::ValueTree group("GROUP");
    juce::ValueTree missing_type(StateIds::DYN_PARAM);
    group.appendChild(missing_type, nullptr);
    group.appendChild(make_dyn_param("amt"), nullptr);
    root.appendChild(group, nullptr);

    auto expected = adsr_types;
    // Depth-first tree order; a DYN_PARAM without a type_id contributes an empty string.
    expected.addArray(juce::StringArray { "", "amt" });
    EXPECT_EQ(collect_dyn_param_type_ids(root), expected);
    // The given node itself is included when it is a DYN_PARAM.
    EXPECT_EQ(collect_dyn_param_type_ids(missing_type), juce::StringArray { "" });
}

} // namespace param_registry_tests_cpp
} // namespace vlmr::test
