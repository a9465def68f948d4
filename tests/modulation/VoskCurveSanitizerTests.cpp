/*
 * Tests for the two curve sanitizers. The strip sanitizer keeps one curve source per curve in the
 * strip, and the mods sanitizer keeps, for each curve, a "mod_depth" routing of depth 1 from its
 * source to the parameter with the curve's key. The fixture registers the curve source type and
 * attaches both sanitizers to the live strip and mods states. The mods sanitizer looks up source
 * ids in the live strip, so the strip must be filled, by run_sanitizers or set_live_strip, before
 * the mods are sanitized. Tests either sanitize a detached tree and compare it with a copy taken
 * before, or run start-up, load and modulation and check the live objects.
 */
#include "CurveRig.h"
#include "ModStateRig.h"
#include "identifiers/StateIds.h"
#include "modulation/VoskCurveModSanitizer.h"
#include "modulation/VoskCurveModSrc.h"
#include "modulation/VoskCurveSanitizer.h"
#include "state/PluginParam.h"

#include <gtest/gtest.h>

namespace vlmr::test
{
namespace vosk_curve_sanitizer_tests_cpp
{

// The order in which the model's curve table lists its curves.
const juce::StringArray table_order { "crv_sat", "crv_reso", "crv_gain", "crv_pitch", "crv_dirt", "crv_cutoff" };

juce::String target_of(const juce::ValueTree& tree)
{
    return tree[StateIds::CURVE_TARGET].toString();
}

// Lists each strip child's target in child order, so comparing with table_order checks both
// presence and order.
juce::StringArray targets_of(const juce::ValueTree& strip_tree)
{
    juce::StringArray targets;
    for (const auto& child : strip_tree)
        targets.add(target_of(child));
    return targets;
}

// Returns the first child naming the target, or an invalid tree when none does.
juce::ValueTree source_tree_for(const juce::ValueTree& strip_tree, const juce::String& target)
{
    for (const auto& child : strip_tree)
        if (target_of(child) == target)
            return child;
    return {};
}

class VoskCurveSanitizerTest : public testing::Test
{
protected:
    // The sanitizers are only attached here. Each test decides when to run them or calls sanitize
    // directly.
    VoskCurveSanitizerTest()
    {
        register_curve_src(*state.source_registry, curves.curves);
        state.strip->add_sanitizer(strip_sanitizer);
        state.mods->add_sanitizer(mods_sanitizer);
    }

    // Built the way the registry builds any default source, then pointed at one curve.
    juce::ValueTree curve_source(const juce::String& target)
    {
        auto tree = state.source_registry->make_default_tree("VOSK_CURVE");
        tree.setProperty(StateIds::CURVE_TARGET, target, nullptr);
        return tree;
    }

    // A strip tree with one curve source per curve, in the given order.
    juce::ValueTree strip_with(const juce::StringArray& targets)
    {
        auto tree = make_state_node(StateIds::mod_strip);
        for (const auto& target : targets)
            tree.appendChild(curve_source(target), nullptr);
        return tree;
    }

    // Fills the live strip, as a load would, without the strip's own sanitizer.
    void set_live_strip(const juce::StringArray& targets)
    {
        // Each child leaves the temporary tree before it is appended, because a JUCE tree node can
        // have only one parent.
        auto tree = strip_with(targets);
        while (tree.getNumChildren() > 0)
        {
            auto child = tree.getChild(0);
            tree.removeChild(0, nullptr);
            state.strip->get_tree().appendChild(child, nullptr);
        }
    }

    // The ids are read from the live strip, so they only exist after set_live_strip or
    // run_sanitizers.
    juce::String live_source_id(const juce::String& target)
    {
        return get_object_id(source_tree_for(state.strip->get_tree(), target));
    }

    CurveRig curves;
    ModStateRig state;
    // Both sanitizers get the address of the rig's curve table. curves is declared first, so it is
    // built before them and destroyed after them.
    std::shared_ptr<VoskCurveSanitizer> strip_sanitizer = std::make_shared<VoskCurveSanitizer>(&curves.curves);
    std::shared_ptr<VoskCurveModSanitizer> mods_sanitizer =
        std::make_shared<VoskCurveModSanitizer>(&curves.curves, state.strip);
};

TEST_F(VoskCurveSanitizerTest, StartUpGivesEveryCurveASourceAndARoutingInTableOrder)
{
    // The strip runs first so that the mods sanitizer finds a source id for every curve.
    state.strip->run_sanitizers();
    state.mods->run_sanitizers();

    const auto strip_tree = state.strip->get_tree();
    // Sources are added in the curve table's order, which is neither alphabetical nor the order of
    // any other list here.
    EXPECT_EQ(targets_of(strip_tree), table_order);
    for (const auto& source : strip_tree)
        EXPECT_TRUE(source.hasType(StateIds::VOSK_CURVE));

    const auto mods_tree = state.mods->get_tree();
    ASSERT_EQ(mods_tree.getNumChildren(), 6);
    for (int i = 0; i < 6; ++i)
    {
        const auto mod = mods_tree.getChild(i);
        const auto& key = table_order[i];
        SCOPED_TRACE(key);
        EXPECT_TRUE(mod.hasType(StateIds::MOD));
        // The routing's properties must appear in exactly this order, not merely be present.
        const juce::Identifier expected_order[] { StateIds::object_id, StateIds::mod_src_uuid, StateIds::mod_dest_uuid,
                                                  StateIds::type_id, StateIds::value };
        ASSERT_EQ(mod.getNumProperties(), 5);
        for (int p = 0; p < 5; ++p)
            EXPECT_EQ(mod.getPropertyName(p), expected_order[p]);
        // Each new routing gets a 32-character object id.
        EXPECT_EQ(get_object_id(mod).length(), 32);
        EXPECT_EQ(mod[StateIds::mod_src_uuid].toString(), live_source_id(key));
        EXPECT_EQ(mod[StateIds::mod_dest_uuid].toString(), key);
        EXPECT_EQ(mod[StateIds::type_id].toString(), "mod_depth");
        // The depth is stored as a double, so even the value 1 must read as isDouble.
        EXPECT_TRUE(mod[StateIds::value].isDouble());
        EXPECT_EQ(static_cast<double>(mod[StateIds::value]), 1.0);
        // The wiring turned both into live objects.
        EXPECT_NE(state.provider->find(live_source_id(key)), nullptr);
        EXPECT_NE(state.mods->find_modulation(live_source_id(key), key), nullptr);
    }
}

TEST_F(VoskCurveSanitizerTest, AStripWithEveryCurveSourceIsLeftAlone)
{
    // A different order and a foreign source at index 2 still count as complete: the sanitizer
    // neither sorts curve sources nor touches other sources.
    auto tree = strip_with({ "crv_gain", "crv_pitch", "crv_sat", "crv_dirt", "crv_reso", "crv_cutoff" });
    tree.addChild(state.source_registry->make_default_tree("MAIN_ADSR"), 2, nullptr);
    const auto before = tree.createCopy();
    strip_sanitizer->sanitize(*state.strip, tree);
    EXPECT_TRUE(tree.isEquivalentTo(before));
}

TEST_F(VoskCurveSanitizerTest, AMissingCurveSourceIsAppendedLast)
{
    // crv_pitch is missing and an envelope source sits first. Every existing child must keep its
    // place and content.
    auto tree = strip_with({ "crv_gain", "crv_sat", "crv_dirt", "crv_reso", "crv_cutoff" });
    tree.addChild(state.source_registry->make_default_tree("MAIN_ADSR"), 0, nullptr);
    const auto before = tree.createCopy();

    strip_sanitizer->sanitize(*state.strip, tree);
    ASSERT_EQ(tree.getNumChildren(), before.getNumChildren() + 1);
    for (int i = 0; i < before.getNumChildren(); ++i)
        EXPECT_TRUE(tree.getChild(i).isEquivalentTo(before.getChild(i))) << i;
    // The added source is the missing pitch curve's, with a fresh 32-character id and no children.
    const auto added = tree.getChild(tree.getNumChildren() - 1);
    EXPECT_TRUE(added.hasType(StateIds::VOSK_CURVE));
    EXPECT_EQ(target_of(added), "crv_pitch");
    EXPECT_EQ(get_object_id(added).length(), 32);
    EXPECT_EQ(added.getNumChildren(), 0);
}

TEST_F(VoskCurveSanitizerTest, AnyChildNamingTheCurveCountsAsItsSource)
{
    auto tree = strip_with({ "crv_sat", "crv_reso", "crv_gain", "crv_dirt", "crv_cutoff" });
    // Only the CURVE_TARGET property decides, not the node's type, so this SOMETHING_ELSE node
    // naming crv_pitch stops a second pitch source from being added.
    juce::ValueTree odd("SOMETHING_ELSE");
    odd.setProperty(StateIds::CURVE_TARGET, "crv_pitch", nullptr);
    tree.appendChild(odd, nullptr);
    strip_sanitizer->sanitize(*state.strip, tree);
    EXPECT_EQ(tree.getNumChildren(), 6);
}

TEST_F(VoskCurveSanitizerTest, RoutingsAreMendedAddedAndOtherRoutingsKept)
{
    // The live strip holds every curve source, so the mods sanitizer has a real id for each curve.
    set_live_strip(table_order);
    const auto gain_src = live_source_id("crv_gain");
    const auto pitch_src = live_source_id("crv_pitch");

    auto mods = make_state_node(StateIds::MODS);
    // Three routings: the gain curve's own at depth 0.3, the pitch source routed to another
    // parameter, and a routing to crv_sat from an id that no live source has.
    const auto weak_gain = ModStateRig::make_mod(gain_src, "crv_gain", 0.3);
    const auto cross_route = ModStateRig::make_mod(pitch_src, "master_gain", 0.5);
    const auto stale_source = ModStateRig::make_mod("0123456789abcdef0123456789abcdef", "crv_sat", -0.2);
    for (const auto& mod : { weak_gain, cross_route, stale_source })
        mods.appendChild(mod, nullptr);
    const auto cross_before = cross_route.createCopy();
    const auto stale_before = stale_source.createCopy();

    mods_sanitizer->sanitize(*state.mods, mods);

    // The gain routing is mended in place: its depth rises to 1 and it keeps index 0 instead of
    // being replaced.
    EXPECT_EQ(static_cast<double>(weak_gain[StateIds::value]), 1.0);
    EXPECT_EQ(mods.indexOf(weak_gain), 0);
    EXPECT_TRUE(cross_route.isEquivalentTo(cross_before)) << "a curve source routed elsewhere stays as it is";
    // The stale routing names an id the strip lacks, so it does not count as crv_sat's routing. It
    // stays unchanged, and crv_sat gets a new routing.
    EXPECT_TRUE(stale_source.isEquivalentTo(stale_before));
    // The three kept routings plus five new ones, one for every curve but gain, whose routing was
    // mended.
    ASSERT_EQ(mods.getNumChildren(), 3 + 5);
    juce::StringArray appended;
    for (int i = 3; i < mods.getNumChildren(); ++i)
    {
        const auto mod = mods.getChild(i);
        appended.add(mod[StateIds::mod_dest_uuid].toString());
        EXPECT_EQ(mod[StateIds::mod_src_uuid].toString(), live_source_id(appended[appended.size() - 1]));
        EXPECT_EQ(static_cast<double>(mod[StateIds::value]), 1.0);
    }
    // New routings follow table order and skip the curve that already had one.
    EXPECT_EQ(appended, juce::StringArray({ "crv_sat", "crv_reso", "crv_pitch", "crv_dirt", "crv_cutoff" }));
}

TEST_F(VoskCurveSanitizerTest, ACurveWithoutSourceGetsARoutingFromNoSource)
{
    // The strip lacks crv_pitch, and the mods are sanitized without running the strip sanitizer
    // first.
    set_live_strip({ "crv_sat", "crv_reso", "crv_gain", "crv_dirt", "crv_cutoff" });
    auto mods = make_state_node(StateIds::MODS);
    mods_sanitizer->sanitize(*state.mods, mods);
    ASSERT_EQ(mods.getNumChildren(), 6);
    // Index 3 is crv_pitch's place in table order (sat, reso, gain, pitch), so a routing is added
    // even for a curve that has no source.
    const auto pitch = mods.getChild(3);
    EXPECT_EQ(pitch[StateIds::mod_dest_uuid].toString(), "crv_pitch");
    EXPECT_TRUE(pitch.hasProperty(StateIds::mod_src_uuid));
    // The source id property is present but names no source.
    EXPECT_EQ(pitch[StateIds::mod_src_uuid].toString(), "");

    // Run again: the routing without source is found, not doubled.
    mods_sanitizer->sanitize(*state.mods, mods);
    EXPECT_EQ(mods.getNumChildren(), 6);
}

TEST_F(VoskCurveSanitizerTest, DoesNothingOnceTheStripIsGone)
{
    // This strip state exists only for the sanitizer. Resetting the one outside pointer leaves the
    // sanitizer with no strip, and sanitize must then add nothing.
    auto orphan = std::make_shared<ModStripState>(StateIds::mod_strip, state.lock, &state.host.undo_manager,
                                                  state.source_registry, state.mods);
    VoskCurveModSanitizer sanitizer(&curves.curves, orphan);
    orphan.reset();
    auto mods = make_state_node(StateIds::MODS);
    sanitizer.sanitize(*state.mods, mods);
    EXPECT_EQ(mods.getNumChildren(), 0);
}

TEST_F(VoskCurveSanitizerTest, ALoadedStateGetsItsCurveSourcesAndRoutingsBack)
{
    // The saved state lacks crv_pitch and holds a weak gain routing, so loading must both add and
    // mend.
    set_live_strip({ "crv_sat", "crv_reso", "crv_gain", "crv_dirt", "crv_cutoff" });
    const auto gain_src = live_source_id("crv_gain");
    state.add_routing(gain_src, "crv_gain", 0.3);
    // The state goes through XML and back before loading.
    const auto saved = juce::ValueTree::fromXml(state.save());

    // Loading runs both sanitizers on the restored trees.
    state.load(saved);

    // The missing pitch source is appended after the loaded ones, not at its table position.
    EXPECT_EQ(targets_of(state.strip->get_tree()),
              juce::StringArray({ "crv_sat", "crv_reso", "crv_gain", "crv_dirt", "crv_cutoff", "crv_pitch" }));
    EXPECT_EQ(live_source_id("crv_gain"), gain_src) << "loaded sources keep their identity";
    const auto mods_tree = state.mods->get_tree();
    // Six routings: five added for curves that had none, plus the mended gain routing.
    EXPECT_EQ(mods_tree.getNumChildren(), 6);
    for (const auto& key : table_order)
    {
        const auto record = state.mods->find_modulation(live_source_id(key), key);
        ASSERT_NE(record, nullptr) << key;
        EXPECT_EQ(static_cast<double>(record->node[StateIds::value]), 1.0) << key;
    }
}

TEST_F(VoskCurveSanitizerTest, CurvesMoveOnlyTheModulatedValueOfTheirParameter)
{
    // Start-up wiring routes the pitch curve to the crv_pitch parameter at depth 1.
    state.strip->run_sanitizers();
    state.mods->run_sanitizers();
    // A flat curve at 0.2 reads 0.2 wherever the clock stands after one sub-block.
    curves.set_points("crv_pitch", { { 0.0f, 0.2f }, { 1.0f, 0.2f } });
    // The synth needs a positive rate, or the curve's clock would not run.
    state.synth.sample_rate = CurveRig::rate;
    const auto pitch = state.params->get_param("crv_pitch");
    ASSERT_NE(pitch, nullptr);
    const float value_before = pitch->get_value01();

    auto& voice = *state.synth.voice_list[0];
    // A note start, one 256-sample block for the sources and one parameter tick carry the curve
    // value into the parameter's modulation offset.
    state.provider->note_started(voice);
    state.provider->block_start(256);
    state.params->tick_block(256);

    EXPECT_NEAR(pitch->mod_offset.global_offset(), 0.2f, 1e-6f);
    // The modulated value is the plain value plus the offset, limited to 0..1.
    EXPECT_NEAR(pitch->get_modulated_value(), juce::jlimit(0.0f, 1.0f, value_before + 0.2f), 1e-6f);
    EXPECT_EQ(pitch->get_value01(), value_before) << "the parameter itself never moves";
}

} // namespace vosk_curve_sanitizer_tests_cpp
} // namespace vlmr::test
