/*
 * Tests ModulationRegistry. It watches the MOD children of the live MODS tree and keeps one record
 * per (source id, destination id) pair, with a depth that reads the node's value. Adds and
 * removals are announced through two signals. accept_tree filters an incoming MODS tree before a
 * load and then runs sanitizers. run_sanitizers repairs the live tree under the state lock.
 * make_offset_computer gathers the live sources routed into one destination. The fixture hooks
 * PairRecorders to both signals in its constructor.
 */
#include "ModStateRig.h"
#include "state/ModulationDepthParam.h"

#include <gtest/gtest.h>

namespace vlmr::test
{
namespace modulation_registry_tests_cpp
{

// Appends a routing of its own to every tree it repairs, and notes what it saw.
struct AppendingModSanitizer : ModulationRegistry::ISanitizer
{
    // Records the child count and the lock's holder count (-1 without a lock), then appends a
    // routing from src to "master_gain".
    void sanitize(ModulationRegistry&, juce::ValueTree tree) override
    {
        seen_children.push_back(tree.getNumChildren());
        lock_holders.push_back(lock != nullptr ? lock->get_holders() : -1);
        // "master_gain" is a known destination, so the appended routing survives the filter in
        // accept_tree.
        tree.appendChild(ModStateRig::make_mod(src, "master_gain", 1.0), nullptr);
    }

    juce::String src;
    std::shared_ptr<LockWithCounter> lock;
    std::vector<int> seen_children;
    std::vector<int> lock_holders;
};

class ModulationRegistryTest : public testing::Test
{
protected:
    ModulationRegistryTest()
    {
        // Hooked before any test body runs, so every announcement is recorded as
        // "source|destination".
        added.listen(rig.mods->_on_modulation_added);
        removed.listen(rig.mods->_on_modulation_removed);
    }

    ModStateRig rig;
    PairRecorder added, removed;
};

TEST_F(ModulationRegistryTest, RoutingsInTheLiveTreeAreRecordedWithTheirDepthAndAnnounced)
{
    // add_routing puts a MOD node into the live MODS tree and returns it, so the test can edit and
    // remove that node.
    auto mod = rig.add_routing("src-a", "master_gain", 0.5);

    const auto record = rig.mods->find_modulation("src-a", "master_gain");
    ASSERT_NE(record, nullptr);
    EXPECT_FLOAT_EQ(record->depth->get_value(), 0.5f);
    EXPECT_EQ(added.calls, std::vector<juce::String> { "src-a|master_gain" });

    // The depth follows the node, so edits reach the record without any signal.
    mod.setProperty(StateIds::value, -0.25, nullptr);
    EXPECT_FLOAT_EQ(record->depth->get_value(), -0.25f);

    rig.mods->get_tree().removeChild(mod, nullptr);
    EXPECT_EQ(rig.mods->find_modulation("src-a", "master_gain"), nullptr);
    EXPECT_EQ(removed.calls, std::vector<juce::String> { "src-a|master_gain" });
}

TEST_F(ModulationRegistryTest, ChildrenElsewhereInTheStateAreIgnored)
{
    auto source = rig.strip->get_tree();
    // A MOD node under the strip rather than the MODS tree is not a routing.
    source.appendChild(ModStateRig::make_mod("src-a", "master_gain", 0.5), nullptr);

    EXPECT_EQ(rig.mods->get_num_modulations(), 0);
    EXPECT_TRUE(added.calls.empty());
}

TEST_F(ModulationRegistryTest, AChildWithoutEndsIsRecordedAsInvalid)
{
    // A MOD node with no source or destination properties is recorded under "INVALID" for both.
    auto bare = make_state_node(StateIds::MOD);
    rig.mods->get_tree().appendChild(bare, nullptr);

    EXPECT_NE(rig.mods->find_modulation("INVALID", "INVALID"), nullptr);
    EXPECT_EQ(added.calls, std::vector<juce::String> { "INVALID|INVALID" });
    // The depth object writes the missing depth as 0.
    EXPECT_EQ(static_cast<double>(bare[StateIds::value]), 0.0);

    rig.mods->get_tree().removeChild(bare, nullptr);
    EXPECT_EQ(removed.calls, std::vector<juce::String> { "INVALID|INVALID" });
}

TEST_F(ModulationRegistryTest, OfTwoNodesWithOnePairTheLaterIsRecordedAndTheRemainingOneKeepsSounding)
{
    auto earlier = rig.add_routing("src-a", "master_gain", 0.2);
    // Both nodes name the same pair, so one record remains and it points at the node inserted
    // last.
    auto later = rig.add_routing("src-a", "master_gain", 0.6);
    ASSERT_EQ(rig.mods->get_num_modulations(), 1);
    EXPECT_EQ(rig.mods->find_modulation("src-a", "master_gain")->node, later);

    // Removing the node that was shadowed leaves the record alone.
    rig.mods->get_tree().removeChild(earlier, nullptr);
    EXPECT_EQ(rig.mods->find_modulation("src-a", "master_gain")->node, later);

    // Removing the recorded node hands the record to the one still in the tree.
    rig.mods->get_tree().addChild(earlier, 0, nullptr);
    EXPECT_EQ(rig.mods->find_modulation("src-a", "master_gain")->node, earlier);
    rig.mods->get_tree().removeChild(earlier, nullptr);
    const auto record = rig.mods->find_modulation("src-a", "master_gain");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->node, later);
    EXPECT_FLOAT_EQ(record->depth->get_value(), 0.6f);

    rig.mods->get_tree().removeChild(later, nullptr);
    EXPECT_EQ(rig.mods->get_num_modulations(), 0);
    // Three removals give three announcements, counting the shadowed node and the one whose record
    // moved to later.
    EXPECT_EQ(removed.calls.size(), 3u);
}

TEST_F(ModulationRegistryTest, UndoAndRedoOfARoutingAnnounceItAgain)
{
    // The transaction groups the add, so one undo removes it and one redo brings it back.
    rig.host.undo_manager.begin_transaction("add routing");
    rig.add_routing("src-a", "master_gain", 0.5, &rig.host.undo_manager);
    rig.host.undo_manager.end_transaction();

    ASSERT_TRUE(rig.host.undo_manager.undo());
    EXPECT_EQ(rig.mods->get_num_modulations(), 0);
    EXPECT_EQ(removed.calls, std::vector<juce::String> { "src-a|master_gain" });

    ASSERT_TRUE(rig.host.undo_manager.redo());
    EXPECT_NE(rig.mods->find_modulation("src-a", "master_gain"), nullptr);
    // One add from the original change and one from the redo.
    EXPECT_EQ(added.calls.size(), 2u);
}

TEST_F(ModulationRegistryTest, AcceptTreeRefusesAnotherTypeUntouched)
{
    // A strip tree is refused, and its child stays in place.
    juce::ValueTree other(StateIds::mod_strip);
    other.appendChild(ModStateRig::make_mod("src-a", "nowhere", 1.0), nullptr);

    EXPECT_FALSE(rig.mods->accept_tree(other));
    EXPECT_EQ(other.getNumChildren(), 1);
}

TEST_F(ModulationRegistryTest, AcceptTreeDropsRoutingsToUnknownDestinationsThenSanitizes)
{
    // A dynamic parameter that exists, and the object_id of one that was removed.
    rig.add_source();
    auto adsr = rig.source_registry->make_default_tree(StateIds::MAIN_ADSR.toString());
    rig.strip->get_tree().appendChild(adsr, nullptr);
    // Child 2 of the live ADSR is a dynamic parameter whose object id can be a destination; gone
    // is never added to the strip, so its parameter's id names nothing.
    const auto live_dyn_param = get_object_id(adsr.getChild(2));
    auto gone = rig.source_registry->make_default_tree(StateIds::MAIN_ADSR.toString());
    const auto removed_dyn_param = get_object_id(gone.getChild(0));

    auto sanitizer = std::make_shared<AppendingModSanitizer>();
    sanitizer->src = "sanitizer-src";
    rig.mods->add_sanitizer(sanitizer);

    juce::ValueTree incoming(StateIds::MODS);
    // Five routings: a fixed parameter, a removed dynamic parameter, a live one, an empty
    // destination and an unknown name, plus a bare MOD node after them.
    for (const auto& dest :
         { juce::String("wd_zoom"), removed_dyn_param, live_dyn_param, juce::String(), juce::String("no_such_param") })
        incoming.appendChild(ModStateRig::make_mod("src-a", dest, 0.5), nullptr);
    incoming.appendChild(make_state_node(StateIds::MOD), nullptr); // no destination at all

    ASSERT_TRUE(rig.mods->accept_tree(incoming));

    juce::StringArray kept;
    for (const auto& mod : incoming)
        kept.add(mod[StateIds::mod_dest_uuid].toString());
    // The two valid destinations stay in order, followed by the sanitizer's "master_gain"; the
    // other four nodes are dropped.
    EXPECT_EQ(kept, juce::StringArray("wd_zoom", live_dyn_param, "master_gain"));
    // The sanitizer saw the tree after the unknown destinations were gone.
    EXPECT_EQ(sanitizer->seen_children, std::vector<int> { 2 });
    // Nothing reached the live table: the load appends the children afterwards.
    EXPECT_EQ(rig.mods->get_num_modulations(), 0);
}

TEST_F(ModulationRegistryTest, RunSanitizersRepairsTheLiveTreeUnderTheStateLock)
{
    auto first = std::make_shared<AppendingModSanitizer>();
    first->src = "first";
    first->lock = rig.lock;
    auto second = std::make_shared<AppendingModSanitizer>();
    second->src = "second";
    second->lock = rig.lock;
    rig.mods->add_sanitizer(first);
    rig.mods->add_sanitizer(second);

    // Both sanitizers run on the live tree in the order added: first sees it empty, and second
    // sees the one routing first appended.
    rig.mods->run_sanitizers();

    EXPECT_EQ(first->lock_holders, std::vector<int> { 1 });
    EXPECT_EQ(second->seen_children, std::vector<int> { 1 });
    // Each routing appended to the live tree is announced in order.
    EXPECT_EQ(added.calls, (std::vector<juce::String> { "first|master_gain", "second|master_gain" }));
    EXPECT_EQ(rig.lock->get_holders(), 0);
}

TEST_F(ModulationRegistryTest, OffsetComputerHoldsTheLiveSourcesRoutedIntoTheDestination)
{
    // With no routings yet, the computer for a destination is empty.
    EXPECT_TRUE(rig.mods->make_offset_computer("master_gain")->empty());

    auto a = rig.add_source();
    auto b = rig.add_source();
    rig.add_routing(a->get_object_id(), "master_gain", 0.8);
    rig.add_routing(b->get_object_id(), "master_gain", -0.7);
    rig.add_routing(a->get_object_id(), "wd_zoom", 0.1);
    // The source id here has no live source, so this routing stays out of the computer.
    rig.add_routing("no-live-source", "master_gain", 1.0);

    const auto computer = rig.mods->make_offset_computer("master_gain");
    ASSERT_EQ(computer->size(), 2u);
    // The order of the sources is not assumed; each depth is checked by the identity of its
    // source.
    for (size_t i = 0; i < computer->size(); ++i)
    {
        const auto& source = computer->get_sources()[i];
        const float expected_depth = source == a ? 0.8f : -0.7f;
        EXPECT_TRUE(source == a || source == b);
        EXPECT_FLOAT_EQ(computer->get_depths()[i]->get_value(), expected_depth);
    }
    // Only a's routing targets "wd_zoom".
    EXPECT_EQ(rig.mods->make_offset_computer("wd_zoom")->size(), 1u);
    EXPECT_TRUE(rig.mods->make_offset_computer("crv_gain")->empty());
}

TEST_F(ModulationRegistryTest, RoutingsSurviveASaveAndALoadIntoAFreshInstance)
{
    auto a = rig.add_source();
    rig.add_routing(a->get_object_id(), "master_gain", 0.8);
    rig.add_routing(a->get_object_id(), "wd_zoom", -0.3);
    const auto saved = rig.save();

    ModStateRig fresh;
    // A stale routing that the load must remove and announce.
    fresh.add_routing("stale", "master_gain", 1.0);
    PairRecorder fresh_removed;
    fresh_removed.listen(fresh.mods->_on_modulation_removed);
    fresh.load(saved);

    EXPECT_EQ(fresh_removed.calls, std::vector<juce::String> { "stale|master_gain" });
    EXPECT_EQ(fresh.mods->get_num_modulations(), 2);
    EXPECT_FLOAT_EQ(fresh.mods->find_modulation(a->get_object_id(), "master_gain")->depth->get_value(), 0.8f);
    EXPECT_FLOAT_EQ(fresh.mods->find_modulation(a->get_object_id(), "wd_zoom")->depth->get_value(), -0.3f);
    // The strip came first, so the routings found their source.
    EXPECT_EQ(fresh.mods->make_offset_computer("master_gain")->size(), 1u);
    ASSERT_EQ(fresh.mods->get_tree().getNumChildren(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(fresh.mods->get_tree().getChild(i).isEquivalentTo(rig.mods->get_tree().getChild(i)));
}

} // namespace modulation_registry_tests_cpp
} // namespace vlmr::test
