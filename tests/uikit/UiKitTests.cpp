#include "SyncRig.h"
#include "TestWidgets.h"
#include "support/LogLines.h"
#include "uikit/UiKit.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vlmr::test
{
namespace ui_kit_tests_cpp
{
struct UiKitTest : ::testing::Test
{
    // The process-level error lines written since the fixture was made, without time stamps.
    juce::StringArray errors() const
    {
        juce::StringArray found;
        for (const auto& line : log.lines())
            if (line.contains("[ STATIC ] (-) ERROR: "))
                found.add(
                    line.fromFirstOccurrenceOf("ERROR: ", false, false).upToFirstOccurrenceOf(" #", false, false));
        return found;
    }

    LogWatch log;
    UiKit kit { "plugin_ui" };
};

TEST_F(UiKitTest, RegistrationNamesTheComponentAndItsLayoutable)
{
    Box editor;
    kit.add("editor", &editor, false);

    EXPECT_EQ(kit.get("editor"), &editor);
    EXPECT_EQ(editor.getName(), "editor");
    EXPECT_EQ(editor.id, "editor");
    EXPECT_EQ(kit.get_layoutable("editor"), &editor);
    EXPECT_TRUE(errors().isEmpty());
}

// Components registered by code own their ids: a layout line naming them is given the code's
// component, and a second registration by code changes nothing but is reported.
TEST_F(UiKitTest, CodeRegisteredIdsWin)
{
    Box wave_display;
    kit.add("wave_display", &wave_display, false);

    bool from_layout_destroyed = false;
    kit.add_from_layout("wave_display", std::make_unique<Box>(&from_layout_destroyed), true);
    EXPECT_TRUE(from_layout_destroyed);
    EXPECT_EQ(kit.get("wave_display"), &wave_display);

    bool second_destroyed = false;
    auto* second = new Box(&second_destroyed);
    kit.add("wave_display", second, true);
    EXPECT_EQ(kit.get("wave_display"), &wave_display);
    EXPECT_EQ(errors().joinIntoString("|"), "uikit wave_display registered twice");
    EXPECT_FALSE(second_destroyed); // handed over, so kept until the kit goes, never leaked

    kit.clear_layout_components();
    EXPECT_EQ(kit.get("wave_display"), &wave_display);
    EXPECT_FALSE(second_destroyed);
}

// A build leaves layouts and widgets with generated ids to the rebuild list and keeps widgets
// with explicit ids; clearing destroys the first kind only, and the kept widget keeps its
// identity through the next build.
TEST_F(UiKitTest, RebuildDestroysGeneratedComponentsAndKeepsExplicitOnes)
{
    bool layout_destroyed = false, generated_destroyed = false, explicit_destroyed = false;
    kit.add_from_layout("main_rows", std::make_unique<Box>(&layout_destroyed), false);
    kit.add_from_layout("TextLabel_12", std::make_unique<Box>(&generated_destroyed), false);
    kit.add_from_layout("patch_name", std::make_unique<Box>(&explicit_destroyed), true);
    auto* layout = kit.get_layoutable("main_rows");
    auto* patch_name = kit.get("patch_name");
    layout->add_child(*patch_name);
    layout->add_child(*kit.get("TextLabel_12"));

    kit.clear_layout_components();
    EXPECT_TRUE(layout_destroyed);
    EXPECT_TRUE(generated_destroyed);
    EXPECT_FALSE(explicit_destroyed);
    EXPECT_EQ(kit.get("main_rows"), nullptr);
    EXPECT_EQ(kit.get("TextLabel_12"), nullptr);
    EXPECT_EQ(kit.get("patch_name"), patch_name);
    EXPECT_EQ(patch_name->getParentComponent(), nullptr); // detached, not left pointing at the dead layout

    bool remade_destroyed = false;
    kit.add_from_layout("patch_name", std::make_unique<Box>(&remade_destroyed), true);
    EXPECT_TRUE(remade_destroyed);
    EXPECT_EQ(kit.get("patch_name"), patch_name);
    EXPECT_TRUE(errors().isEmpty());
}

// Two layout lines with one id: the map keeps the first layout; the second is owned for the
// build but never mapped, and both go with the next clear.
TEST_F(UiKitTest, DuplicateLayoutIdKeepsTheFirstLayout)
{
    bool first_destroyed = false, second_destroyed = false;
    auto first = std::make_unique<Box>(&first_destroyed);
    auto* first_layout = first.get();
    kit.add_from_layout("rows", std::move(first), false);
    auto second = std::make_unique<Box>(&second_destroyed);
    auto* second_layout = second.get();
    kit.add_from_layout("rows", std::move(second), false);

    EXPECT_EQ(kit.get("rows"), first_layout);
    EXPECT_EQ(second_layout->getName(), "rows");
    EXPECT_FALSE(second_destroyed);

    kit.clear_layout_components();
    EXPECT_TRUE(first_destroyed);
    EXPECT_TRUE(second_destroyed);
    EXPECT_EQ(kit.get("rows"), nullptr);
}

TEST_F(UiKitTest, FailedLookupsAreLoggedExceptByPlainGet)
{
    Box box;
    BoundToggle toggle;
    kit.add("box", &box, false);
    kit.add("toggle", &toggle, false);

    EXPECT_EQ(kit.get("nowhere"), nullptr);
    EXPECT_TRUE(errors().isEmpty());

    EXPECT_EQ(kit.get_component("nowhere"), nullptr);
    EXPECT_EQ(kit.get_as<juce::Button>("box"), nullptr);
    EXPECT_EQ(kit.get_as<juce::Button>("missing_button"), nullptr);
    EXPECT_EQ(kit.get_layoutable("gone"), nullptr);
    EXPECT_EQ(errors().joinIntoString("|"),
              "uikit nowhere failed|uikit box failed|uikit missing_button failed|uikit gone failed");

    EXPECT_EQ(kit.get_component("box"), &box);
    EXPECT_EQ(kit.get_as<juce::Button>("toggle"), &toggle);
    EXPECT_EQ(kit.get_as<SyncableButton>("toggle"), &toggle);
    EXPECT_EQ(errors().size(), 4);
}

// Code may register a component it keeps itself and then delete it before the kit.
TEST_F(UiKitTest, AComponentDestroyedBeforeTheKitIsNoLongerFound)
{
    auto overlay = std::make_unique<Box>();
    kit.add("overlay", overlay.get(), false);
    overlay.reset();

    EXPECT_EQ(kit.get("overlay"), nullptr);
    Box replacement;
    kit.add("overlay", &replacement, false);
    EXPECT_EQ(kit.get("overlay"), &replacement);
}

TEST(UiKit, DestructionTellsListenersFirstAndDestroysWhatItOwns)
{
    bool owned_destroyed = false, kept_destroyed = false, generated_destroyed = false;
    Box not_owned;
    Receiver reader;
    bool owned_alive_at_dtor_signal = false;
    {
        UiKit kit("FileExistsDialog");
        kit.add("dialog", &not_owned, false);
        kit.add("overlay", new Box(&owned_destroyed), true);
        kit.add_from_layout("keep_button", std::make_unique<Box>(&kept_destroyed), true);
        kit.add_from_layout("Text_3", std::make_unique<Box>(&generated_destroyed), false);
        kit._on_dtor.connect(reader, [&] { owned_alive_at_dtor_signal = ! owned_destroyed && ! generated_destroyed; });
    }
    EXPECT_TRUE(owned_alive_at_dtor_signal);
    EXPECT_TRUE(owned_destroyed);
    EXPECT_TRUE(kept_destroyed);
    EXPECT_TRUE(generated_destroyed);
    EXPECT_EQ(not_owned.getName(), "dialog");
}

// The binding pass over real parameters: which name a "sync_to" with "$" resolves to, given the
// MOD_SRC_INDEX of the context tree, and which parameter the widget is bound to in the end.
struct DollarCase
{
    int index;                  // -1: no context tree
    const char* child_types[2]; // DYN_PARAM children of the context
    const char* sync_to;
    const char* expected; // the type id or host id bound, empty: stays unbound
};

class DollarNames : public ::testing::TestWithParam<DollarCase>
{};

TEST_P(DollarNames, TwoDigitsAreTriedBeforePlainDecimal)
{
    const auto& test = GetParam();
    SyncRig rig;
    juce::ValueTree context;
    if (test.index >= 0)
    {
        context = make_state_node("MAIN_ADSR");
        context.setProperty(StateIds::MOD_SRC_INDEX, test.index, nullptr);
        for (const char* type : test.child_types)
            if (type != nullptr)
                add_dyn_param_node(context, type);
        juce::ValueTree parent("mod_strip");
        rig.registry->on_child_added(parent, context);
    }
    UiKit kit("plugin_ui");
    auto* widget = new BindRecorder(test.sync_to, [](BindRecorder&) {});
    kit.add("widget", widget, true);

    kit.bind_syncables(context, *rig.registry);

    const juce::String expected(test.expected);
    if (expected.isEmpty())
    {
        EXPECT_EQ(widget->bound_to, nullptr);
        return;
    }
    auto wanted = rig.registry->find_param(context, expected);
    ASSERT_NE(wanted, nullptr);
    EXPECT_EQ(widget->bound_to, wanted);
    EXPECT_EQ(widget->bound_undo, &rig.undo);
}

INSTANTIATE_TEST_SUITE_P(UiKit, DollarNames,
                         ::testing::Values(DollarCase { 3, { "amt_03", "amt_3" }, "amt_$", "amt_03" },
                                           DollarCase { 3, { "amt_3", nullptr }, "amt_$", "amt_3" },
                                           DollarCase { 12, { "amt_12", nullptr }, "amt_$", "amt_12" },
                                           DollarCase { 3, { "amt_03_03", nullptr }, "amt_$_$", "amt_03_03" },
                                           DollarCase { 1, { nullptr, nullptr }, "wave_$_mute", "wave_1_mute" },
                                           DollarCase { -1, { nullptr, nullptr }, "amt_$", "" },
                                           DollarCase { -1, { nullptr, nullptr }, "crv_gain", "crv_gain" },
                                           DollarCase { 2, { "A", nullptr }, "A", "A" },
                                           DollarCase { -1, { nullptr, nullptr }, "no_such_param", "" }));

// Widgets are bound in the order of the kit's map: slots by (31 * h + code point) modulo 101,
// the newest entry first within a slot. "Aa" and "BB" share a hash and so a slot.
int kit_slot_of(const juce::String& id, juce::uint32 num_slots = 101)
{
    juce::uint32 hash = 0;
    for (auto p = id.getCharPointer(); ! p.isEmpty();)
        hash = 31 * hash + static_cast<juce::uint32>(p.getAndAdvance());
    return static_cast<int>(hash % num_slots);
}

TEST(UiKit, BindsInMapOrderThenTellsItIsBound)
{
    const juce::StringArray ids { "Aa", "patch_name", "BB", "gain", "wave_display", "master", "zz" };
    ASSERT_EQ(kit_slot_of("Aa"), kit_slot_of("BB"));

    SyncRig rig;
    UiKit kit("plugin_ui");
    juce::StringArray bound;
    juce::StringArray bound_when_told;
    Receiver receiver;
    kit._on_bound.connect(receiver, [&] { bound_when_told = bound; });
    for (const auto& id : ids)
        kit.add(id, new BindRecorder("crv_gain", [&](BindRecorder& widget) { bound.add(widget.id); }), true);
    kit.add("unsynced", new BindRecorder("", [&](BindRecorder& widget) { bound.add(widget.id); }), true);

    kit.bind_syncables({}, *rig.registry);

    // Registration order, then stably by slot after putting later entries first.
    juce::StringArray expected = ids;
    std::reverse(expected.begin(), expected.end());
    std::stable_sort(expected.begin(), expected.end(),
                     [&](const juce::String& a, const juce::String& b) { return kit_slot_of(a) < kit_slot_of(b); });
    EXPECT_EQ(bound.joinIntoString(" "), expected.joinIntoString(" "));
    EXPECT_LT(bound.indexOf("BB"), bound.indexOf("Aa"));
    EXPECT_EQ(bound_when_told, bound);
}

// More than one and a half entries a slot double the slots: 151 widgets still walk 101 slots,
// 152 walk 202.
TEST(UiKit, BindOrderFollowsTheSlotsAfterTheMapGrows)
{
    SyncRig rig;
    for (const auto& [count, slots] : { std::pair { 151, 101u }, std::pair { 152, 202u } })
    {
        UiKit kit("plugin_ui");
        std::vector<int> bound_slots;
        for (int i = 0; i < count; ++i)
            kit.add("widget_" + juce::String(i),
                    new BindRecorder("crv_gain",
                                     [&, slots = slots](BindRecorder& widget) {
                                         bound_slots.push_back(kit_slot_of(widget.id, slots));
                                     }),
                    true);

        kit.bind_syncables({}, *rig.registry);
        ASSERT_EQ(bound_slots.size(), static_cast<size_t>(count));
        EXPECT_TRUE(std::is_sorted(bound_slots.begin(), bound_slots.end())) << count << " widgets";
    }
}

// A bind notifies the widget's listeners, whose code may delete another registered widget;
// the pass then skips it instead of reaching a dead component.
TEST(UiKit, WidgetDestroyedByAnEarlierBindIsSkipped)
{
    SyncRig rig;
    UiKit kit("plugin_ui");
    std::unique_ptr<BindRecorder> victim;
    juce::StringArray bound;
    auto record = [&](BindRecorder& widget) { bound.add(widget.id); };
    // "Aa" is added last and so bound first; it deletes "BB", which shares its slot.
    victim = std::make_unique<BindRecorder>("crv_gain", record);
    kit.add("BB", victim.get(), false);
    kit.add("Aa",
            new BindRecorder("crv_gain",
                             [&](BindRecorder& widget) {
                                 record(widget);
                                 victim.reset();
                             }),
            true);

    kit.bind_syncables({}, *rig.registry);
    EXPECT_EQ(bound.joinIntoString(" "), "Aa");
}
} // namespace ui_kit_tests_cpp
} // namespace vlmr::test
