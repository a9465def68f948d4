/*
 * Tests how ModStripState keeps the tree of mod sources. It announces inserts, removals and moves
 * of direct children with their indices, and ignores changes inside a source. accept_tree checks
 * an incoming strip: it refuses other tree types, lets sanitizers repair it first, then drops
 * unknown source types with an error line and completes sources of known types. The fixture hooks
 * three PairRecorders to the strip's signals in its constructor, before any test body runs. It
 * also offers helpers that compare the provider's live source ids with the ids of the strip's
 * children.
 */
#include "ModStateRig.h"
#include "support/LogLines.h"

#include <gtest/gtest.h>

namespace vlmr::test
{
namespace mod_strip_state_tests_cpp
{

// Appends a source tree of the test type to every strip it repairs, and notes what it saw.
struct AppendingStripSanitizer : ModStripState::ISanitizer
{
    // Records the child types first, then the lock's holder count (-1 when no lock was given), so
    // a test can check both what the sanitizer saw and whether it ran under the state lock.
    void sanitize(ModStripState& strip, juce::ValueTree tree) override
    {
        seen_types.push_back(describe(tree));
        lock_holders.push_back(lock != nullptr ? lock->get_holders() : -1);
        // The appended tree comes from the strip's own registry as TEST_SRC, a known type, so it
        // survives the unknown-type pass that runs after sanitizers.
        tree.appendChild(strip.get_source_registry().make_default_tree(TEST_SRC.toString()), nullptr);
    }

    // Joins the child type names with commas; a strip holding only one "LFO" node gives "LFO".
    static juce::String describe(const juce::ValueTree& tree)
    {
        juce::StringArray types;
        for (const auto& child : tree)
            types.add(child.getType().toString());
        return types.joinIntoString(",");
    }

    std::shared_ptr<LockWithCounter> lock;
    std::vector<juce::String> seen_types;
    std::vector<int> lock_holders;
};

class ModStripStateTest : public testing::Test
{
protected:
    // Listening starts here, before any test body, so every announcement from the first change on
    // is recorded, each as "first|second" as the expectations below spell it.
    ModStripStateTest()
    {
        inserted.listen(rig.strip->_on_fx_inserted);
        removed.listen(rig.strip->_on_fx_removed);
        moved.listen(rig.strip->_on_order_changed);
    }

    // Each call makes a separate tree with its own object id, which lets the tests tell a, b and c
    // apart by id.
    juce::ValueTree new_source(const juce::Identifier& type = TEST_SRC) const
    {
        return rig.source_registry->make_default_tree(type.toString());
    }

    // Ids of the sources the provider holds live, in provider order, for comparison with the
    // strip's own children.
    juce::StringArray live_ids() const
    {
        juce::StringArray ids;
        for (const auto& source : *rig.provider->get_sources())
            ids.add(source->get_object_id());
        return ids;
    }

    juce::StringArray strip_ids() const
    {
        juce::StringArray ids;
        for (const auto& child : rig.strip->get_tree())
            ids.add(get_object_id(child));
        return ids;
    }

    ModStateRig rig;
    PairRecorder inserted, removed, moved;
};

TEST_F(ModStripStateTest, InsertionsRemovalsAndMovesAreAnnouncedWithTheirIndices)
{
    auto strip = rig.strip->get_tree();
    auto a = new_source(), b = new_source(), c = new_source();
    strip.appendChild(a, nullptr);
    strip.appendChild(b, nullptr);
    // c goes in at index 0 ahead of a, and its announcement carries 0: indices are those at the
    // moment of insertion, giving the order c, a, b.
    strip.addChild(c, 0, nullptr);
    EXPECT_EQ(inserted.calls, (std::vector<juce::String> { get_object_id(a) + "|0", get_object_id(b) + "|1",
                                                           get_object_id(c) + "|0" }));

    // Moving child 0 (c) to index 2 turns c, a, b into a, b, c, reported as "from|to".
    strip.moveChild(0, 2, nullptr);
    EXPECT_EQ(moved.calls, std::vector<juce::String> { "0|2" });

    strip.removeChild(1, nullptr); // b, now second of three
    EXPECT_EQ(removed.calls, std::vector<juce::String> { get_object_id(b) + "|1" });

    // Wired as the model wires it, the live sources follow the strip.
    EXPECT_EQ(live_ids(), juce::StringArray(get_object_id(a), get_object_id(c)));
}

TEST_F(ModStripStateTest, ChangesInsideASourceTreeAreNotStripChanges)
{
    // A MAIN_ADSR source comes with parameter children, so the removal, append and move below all
    // happen one level under the strip.
    auto adsr = new_source(StateIds::MAIN_ADSR);
    rig.strip->get_tree().appendChild(adsr, nullptr);
    adsr.removeChild(0, nullptr);
    adsr.appendChild(make_state_node(StateIds::DYN_PARAM), nullptr);
    adsr.moveChild(0, 1, nullptr);

    // Only the append of the source itself counts as a strip insertion.
    EXPECT_EQ(inserted.calls.size(), 1u);
    EXPECT_TRUE(removed.calls.empty());
    EXPECT_TRUE(moved.calls.empty());
}

TEST_F(ModStripStateTest, AcceptTreeRefusesAnotherTypeUntouched)
{
    // A MODS tree is not a strip, so accept_tree returns false and the child below must still be
    // there.
    juce::ValueTree other(StateIds::MODS);
    other.appendChild(juce::ValueTree("LFO"), nullptr);

    EXPECT_FALSE(rig.strip->accept_tree(other));
    EXPECT_EQ(other.getNumChildren(), 1);
}

TEST_F(ModStripStateTest, UnknownSourceTypesAreDroppedWithAProcessLevelErrorLine)
{
    // Captures the log lines written while the test runs, so they can be counted afterwards.
    const LogWatch log;

    juce::ValueTree incoming(StateIds::mod_strip);
    auto first = new_source(), last = new_source(StateIds::MAIN_ADSR);
    incoming.appendChild(first, nullptr);
    // Two unknown nodes of the same type each get their own error line, hence the count of 2 at
    // the end.
    incoming.appendChild(make_state_node("LFO"), nullptr);
    incoming.appendChild(make_state_node("LFO"), nullptr);
    incoming.appendChild(last, nullptr);

    ASSERT_TRUE(rig.strip->accept_tree(incoming));

    // The known sources keep their order and are the very trees appended, not copies.
    ASSERT_EQ(incoming.getNumChildren(), 2);
    EXPECT_EQ(incoming.getChild(0), first);
    EXPECT_EQ(incoming.getChild(1), last);
    EXPECT_EQ(log.lines_containing(" [ STATIC ] (-) ERROR: Removed unknown mod source: LFO #"), 2);
}

TEST_F(ModStripStateTest, AcceptTreeCompletesTheSourcesOfKnownTypes)
{
    auto adsr = new_source(StateIds::MAIN_ADSR);
    // Removing "R" and duplicating the first parameter, "A", leaves one parameter missing and one
    // doubled.
    const auto r = adsr.getChildWithProperty(StateIds::type_id, "R");
    adsr.removeChild(r, nullptr);
    adsr.appendChild(adsr.getChild(0).createCopy(), nullptr); // a second "A"
    juce::ValueTree incoming(StateIds::mod_strip);
    incoming.appendChild(adsr, nullptr);

    ASSERT_TRUE(rig.strip->accept_tree(incoming));

    juce::StringArray type_ids;
    for (const auto& param : adsr)
        type_ids.add(param[StateIds::type_id].toString());
    // sort(false) is case-sensitive, so the uppercase ids come before "adsr_amt" and the ratio
    // ids.
    type_ids.sort(false);
    // Seven ids, each once: "R" is restored and the doubled "A" no longer appears twice.
    EXPECT_EQ(type_ids, juce::StringArray("A", "D", "R", "S", "adsr_amt", "ratio_a", "ratio_dr"));
}

TEST_F(ModStripStateTest, SanitizersRepairIncomingStripsBeforeUnknownTypesGo)
{
    auto sanitizer = std::make_shared<AppendingStripSanitizer>();
    rig.strip->add_sanitizer(sanitizer);
    juce::ValueTree incoming(StateIds::mod_strip);
    incoming.appendChild(make_state_node("LFO"), nullptr);

    // The sanitizer sees "LFO" before the unknown type is dropped and appends a TEST_SRC tree;
    // then the LFO goes, leaving only that tree.
    ASSERT_TRUE(rig.strip->accept_tree(incoming));

    EXPECT_EQ(sanitizer->seen_types, std::vector<juce::String> { "LFO" });
    ASSERT_EQ(incoming.getNumChildren(), 1);
    EXPECT_EQ(incoming.getChild(0).getType(), TEST_SRC);
    // accept_tree works on the incoming tree, not the live strip, so nothing is announced.
    EXPECT_TRUE(inserted.calls.empty());
}

TEST_F(ModStripStateTest, RunSanitizersRepairsTheLiveStripUnderTheLockAndAnnouncesIt)
{
    // Only first gets the lock, so only its holder count means anything; second records -1.
    auto first = std::make_shared<AppendingStripSanitizer>();
    first->lock = rig.lock;
    auto second = std::make_shared<AppendingStripSanitizer>();
    rig.strip->add_sanitizer(first);
    rig.strip->add_sanitizer(second);

    // Both sanitizers run on the live strip in the order added: first sees it empty and appends,
    // and second then sees that TEST_SRC tree.
    rig.strip->run_sanitizers();

    // One holder during the run and none after it shows the lock is taken around the sanitizers
    // and released.
    EXPECT_EQ(first->lock_holders, std::vector<int> { 1 });
    EXPECT_EQ(second->seen_types, std::vector<juce::String> { "TEST_SRC" });
    ASSERT_EQ(inserted.calls.size(), 2u);
    // The second append lands after the first, at index 1.
    EXPECT_TRUE(inserted.calls[1].endsWith("|1"));
    // The sources the sanitizers appended became live in the provider too.
    EXPECT_EQ(live_ids(), strip_ids());
    EXPECT_EQ(rig.lock->get_holders(), 0);
}

TEST_F(ModStripStateTest, AStateReplacementAnnouncesEveryRemovedAndInsertedSource)
{
    auto old_source = new_source();
    rig.strip->get_tree().appendChild(old_source, nullptr);

    // A separate rig supplies a saved state with two known sources.
    ModStateRig other;
    other.strip->get_tree().appendChild(new_source(), nullptr);
    other.strip->get_tree().appendChild(new_source(), nullptr);
    auto incoming = juce::ValueTree::fromXml(other.save());
    // A patch from a version that knew more source types.
    incoming.getChildWithName(StateIds::PARTS)
        .getChildWithName(StateIds::mod_strip)
        .addChild(make_state_node("LFO"), 1, nullptr);
    // Drops the insertion of old_source, so only the load's insertions are left to check.
    inserted.calls.clear();

    // The load removes old_source at index 0, drops the LFO, and inserts the two known sources at
    // 0 and 1 with the object ids they had in other.
    rig.load(incoming);

    EXPECT_EQ(removed.calls, std::vector<juce::String> { get_object_id(old_source) + "|0" });
    const auto expected_ids = juce::StringArray(get_object_id(other.strip->get_tree().getChild(0)),
                                                get_object_id(other.strip->get_tree().getChild(1)));
    EXPECT_EQ(strip_ids(), expected_ids);
    EXPECT_EQ(inserted.calls, (std::vector<juce::String> { expected_ids[0] + "|0", expected_ids[1] + "|1" }));
    EXPECT_EQ(live_ids(), expected_ids);
}

} // namespace mod_strip_state_tests_cpp
} // namespace vlmr::test
