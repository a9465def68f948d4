/*
 * Tests ModSrcRegistry with the main ADSR and curve types registered against a CurveRig's curve
 * table. It checks the default trees and their fresh object ids, and complete_tree bringing a
 * tree's settings in line with its type while leaving other children alone. It also checks that
 * unregistered or wrongly cased types are refused without changes, and that create runs the
 * registered factory and on_created once. A later registration replaces the earlier entry, and
 * assign_new_object_ids renews the id of each node in a tree.
 */
#include "CurveRig.h"
#include "identifiers/StateIds.h"
#include "modulation/ModSrcRegistry.h"
#include "modulation/VoskCurveModSrc.h"
#include "state/ParamRegistry.h"
#include "state/TheState.h"

#include <gtest/gtest.h>

#include <set>

namespace vlmr::test
{
namespace mod_src_registry_tests_cpp
{

const juce::StringArray adsr_param_ids { "A", "D", "S", "R", "ratio_a", "ratio_dr", "adsr_amt" };

// Collects the type_id of each DYN_PARAM child in child order, skipping other children.
juce::StringArray dyn_param_types(const juce::ValueTree& tree)
{
    juce::StringArray types;
    for (const auto& child : tree)
        if (child.hasType(StateIds::DYN_PARAM))
            types.add(child[StateIds::type_id].toString());
    return types;
}

// Walks the tree depth first, the node before its children, so two walks of the same tree list ids
// in the same order.
void collect_ids(const juce::ValueTree& tree, std::vector<juce::String>& ids)
{
    ids.push_back(get_object_id(tree));
    for (const auto& child : tree)
        collect_ids(child, ids);
}

// Accepts exactly 32 lowercase hexadecimal characters, without dashes or braces.
bool is_uuid_text(const juce::String& text)
{
    return text.length() == 32 && text.containsOnly("0123456789abcdef");
}

// A source that records how it was made.
class RecordingSource : public IModSrc
{
public:
    // Keeps the type of the tree the factory was given, so a test can see which tree reached it.
    RecordingSource(const juce::ValueTree& tree, const juce::String& id, Synth& owner)
        : IModSrc(id, owner),
          tree_type(tree.getType().toString())
    {}

    void on_created() override { ++created_calls; }
    float get_voice_value(int) override { return 0.0f; }
    float get_value() override { return 0.0f; }

    const juce::String tree_type;
    int created_calls = 0;
};

class ModSrcRegistryTest : public testing::Test
{
protected:
    ModSrcRegistryTest()
    {
        register_main_adsr_src(registry);
        register_curve_src(registry, rig.curves);
    }

    CurveRig rig;
    ModSrcRegistry registry;
};

// Sixteen ids come from two trees of one root and seven settings each; all being distinct shows
// that each node gets its own id.
TEST_F(ModSrcRegistryTest, MainAdsrDefaultTreesHaveTheSevenSettingsAndFreshIds)
{
    const auto first = registry.make_default_tree("MAIN_ADSR");
    const auto second = registry.make_default_tree("MAIN_ADSR");
    for (const auto& tree : { first, second })
    {
        EXPECT_TRUE(tree.hasType(StateIds::MAIN_ADSR));
        EXPECT_EQ(tree.getNumChildren(), 7);
        EXPECT_EQ(dyn_param_types(tree), adsr_param_ids);
        for (const auto& child : tree)
            EXPECT_FALSE(child.hasProperty(StateIds::value)) << "the value object writes the default";
    }

    std::vector<juce::String> ids;
    collect_ids(first, ids);
    collect_ids(second, ids);
    EXPECT_EQ(ids.size(), 16u);
    EXPECT_EQ(std::set<juce::String>(ids.begin(), ids.end()).size(), 16u);
    for (const auto& id : ids)
        EXPECT_TRUE(is_uuid_text(id)) << id;
}

TEST_F(ModSrcRegistryTest, CurveDefaultTreeTargetsGainAndHasNoChildren)
{
    const auto tree = registry.make_default_tree("VOSK_CURVE");
    EXPECT_TRUE(tree.hasType(StateIds::VOSK_CURVE));
    EXPECT_EQ(tree[StateIds::CURVE_TARGET].toString(), "crv_gain");
    EXPECT_EQ(tree.getNumChildren(), 0);
    EXPECT_TRUE(is_uuid_text(get_object_id(tree)));
    EXPECT_NE(get_object_id(tree), get_object_id(registry.make_default_tree("VOSK_CURVE")));
}

// Worked case: the input has A twice, lacks S and adds LFO_RATE, eight settings in all. After
// completion there are seven, with one A, S added, LFO_RATE gone and EXTRA kept. Both lists are
// sorted because only membership is checked.
TEST_F(ModSrcRegistryTest, CompleteTreeMatchesTheTypesSettings)
{
    auto adsr = make_state_node(StateIds::MAIN_ADSR);
    for (const auto* type : { "A", "D", "R", "A", "ratio_a", "ratio_dr", "adsr_amt", "LFO_RATE" })
        add_dyn_param_node(adsr, type);
    adsr.appendChild(juce::ValueTree("EXTRA"), nullptr);

    ASSERT_TRUE(registry.complete_tree(adsr));
    auto types = dyn_param_types(adsr);
    EXPECT_EQ(types.size(), 7);
    types.sort(false);
    auto expected = adsr_param_ids;
    expected.sort(false);
    EXPECT_EQ(types, expected) << "each setting once, S added, the stranger gone";
    EXPECT_TRUE(adsr.getChildWithName("EXTRA").isValid()) << "other children are left alone";

    auto curve = registry.make_default_tree("VOSK_CURVE");
    add_dyn_param_node(curve, "A");
    add_dyn_param_node(curve, "crv_gain");
    // A curve tree carries no settings, so even a DYN_PARAM typed crv_gain is removed.
    ASSERT_TRUE(registry.complete_tree(curve));
    EXPECT_EQ(curve.getNumChildren(), 0);
}

// The deep copy taken before lets the test prove that the refused completion left the tree exactly
// as it was.
TEST_F(ModSrcRegistryTest, UnregisteredTypesAreRefusedWithoutChanges)
{
    auto lfo = make_state_node(StateIds::LFO);
    add_dyn_param_node(lfo, "A");
    const auto before = lfo.createCopy();

    EXPECT_FALSE(registry.is_registered("LFO"));
    EXPECT_FALSE(registry.is_registered("main_adsr")) << "types compare exactly";
    EXPECT_FALSE(registry.complete_tree(lfo));
    EXPECT_TRUE(lfo.isEquivalentTo(before));
    EXPECT_FALSE(registry.make_default_tree("LFO").isValid());
    EXPECT_EQ(registry.create(lfo, rig.synth.synth), nullptr);

    EXPECT_TRUE(registry.is_registered("MAIN_ADSR"));
    EXPECT_TRUE(registry.is_registered("VOSK_CURVE"));
}

// The sample counter stays null because this source was only created, never added to a provider.
TEST_F(ModSrcRegistryTest, CreateBuildsTheSourceOfTheTreeAndTellsItOnce)
{
    int creations = 0;
    registry.register_type(make_state_node("TEST_SRC"),
                           [&](const juce::ValueTree& tree, const juce::String& id, Synth& synth) {
                               ++creations;
                               return std::make_unique<RecordingSource>(tree, id, synth);
                           });
    const auto tree = registry.make_default_tree("TEST_SRC");

    const auto source = std::static_pointer_cast<RecordingSource>(registry.create(tree, rig.synth.synth));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(creations, 1);
    EXPECT_EQ(source->get_object_id(), get_object_id(tree));
    EXPECT_EQ(source->tree_type, "TEST_SRC");
    EXPECT_EQ(&source->get_synth(), &rig.synth.synth);
    EXPECT_EQ(source->created_calls, 1);
    EXPECT_EQ(source->get_sample_counter(), nullptr);

    const auto curve_tree = registry.make_default_tree("VOSK_CURVE");
    const auto curve = registry.create(curve_tree, rig.synth.synth);
    ASSERT_NE(std::dynamic_pointer_cast<VoskCurveModSrc>(curve), nullptr);
    EXPECT_EQ(curve->get_object_id(), get_object_id(curve_tree));
}

// The new prototype has no CURVE_TARGET, so default trees now follow it instead of the curve
// registration.
TEST_F(ModSrcRegistryTest, ALaterRegistrationReplacesTheEntry)
{
    registry.register_type(make_state_node(StateIds::VOSK_CURVE),
                           [](const juce::ValueTree& tree, const juce::String& id, Synth& synth) {
                               return std::make_unique<RecordingSource>(tree, id, synth);
                           });
    const auto tree = registry.make_default_tree("VOSK_CURVE");
    EXPECT_FALSE(tree.hasProperty(StateIds::CURVE_TARGET));
    EXPECT_NE(std::dynamic_pointer_cast<RecordingSource>(registry.create(tree, rig.synth.synth)), nullptr);
}

// The grandchild is made as a plain ValueTree, yet after the call it too holds a fresh
// 32-character id that differs from before.
TEST(AssignNewObjectIds, RenewsEveryIdBelowTheRoot)
{
    auto root = make_state_node("ROOT");
    auto child = make_state_node("CHILD");
    child.appendChild(juce::ValueTree("GRANDCHILD"), nullptr);
    root.appendChild(child, nullptr);
    std::vector<juce::String> before;
    collect_ids(root, before);

    assign_new_object_ids(root);
    std::vector<juce::String> after;
    collect_ids(root, after);
    ASSERT_EQ(after.size(), 3u);
    for (size_t i = 0; i < after.size(); ++i)
    {
        EXPECT_TRUE(is_uuid_text(after[i])) << i;
        EXPECT_NE(after[i], before[i]) << i;
    }
}

} // namespace mod_src_registry_tests_cpp
} // namespace vlmr::test
