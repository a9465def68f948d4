#include "HeldChooser.h"
#include "support/PackTestSupport.h"

#include "editor/PackDialogs.h"
#include "editor/PatchDialogs.h"
#include "editor/VoskUi.h"
#include "editor/WaveDisplay.h"
#include "engine/VoskProcessor.h"
#include "foundation/DataFolders.h"
#include "support/AudioThreadMeter.h"
#include "support/FactoryPatches.h"
#include "support/MessagePump.h"
#include "support/PlayingSession.h"
#include "widgets/LabeledSlider.h"
#include "widgets/LookAndFeel.h"
#include "widgets/SliderTestSupport.h"
#include "widgets/SliderWidget.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vlmr
{
namespace real_time_with_editor_tests_cpp
{
class NoLauncher : public Launcher
{
public:
    juce::String open(const juce::String&) override { return {}; }
};

class NoDrag : public ExternalDrag
{
public:
    bool start_file_drag(const juce::File&) override { return true; }
};

// A menu of an editor that is on no screen opens inside the editor: the runner must not make
// desktop windows. Installed as the framework's default look while it exists, since a menu window
// finds its look there, and the previous default is back before the editor goes.
class MenusInsideEditor : public LookAndFeel
{
public:
    explicit MenusInsideEditor(juce::Component& editor_component)
        : editor(editor_component),
          previous(juce::LookAndFeel::getDefaultLookAndFeel())
    {
        juce::LookAndFeel::setDefaultLookAndFeel(this);
    }

    ~MenusInsideEditor() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        juce::LookAndFeel::setDefaultLookAndFeel(&previous);
    }

    juce::Component* getParentComponentForMenuOptions(const juce::PopupMenu::Options&) override { return &editor; }

private:
    juce::Component& editor;
    juce::LookAndFeel& previous;
};

template <typename Wanted>
void collect(juce::Component& parent, std::vector<Wanted*>& found)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* wanted = dynamic_cast<Wanted*>(child))
            found.push_back(wanted);
        collect(*child, found);
    }
}

// The editor the host opens through the processor, used with mouse, menus and dialogs on the
// message thread while the session's audio thread plays and automates.
class EditorUser
{
public:
    EditorUser(VoskUi& opened, HeldChooser& editors_chooser, const juce::File& pack_zip)
        : editor(opened),
          chooser(editors_chooser),
          pack(pack_zip)
    {
        collect(editor, sliders);
        collect(editor, labeled_sliders);
        display = editor.get_kit().get_as<WaveDisplay>("wave_display");
        // Every patch the build made, from any folder: the chooser may point anywhere.
        patches = juce::File(BRIMVALE_FACTORY_PATCHES_DIR).findChildFiles(juce::File::findFiles, true, "*.Brimvale");
        patches.sort();
        for (int part = 1; part <= VoskUi::num_parts; ++part)
            for (const auto* id : { "wv%_mute", "wv%_solo", "wav_%_prev", "wav_%_next" })
                buttons.add(juce::String(id).replace("%", juce::String(part)));
        buttons.addArray({ "tempo_sync", "auto_play" });
    }

    // What turns the uses and what the test checks afterwards.
    struct Counts
    {
        int display_drags = 0, menus_shown = 0, menus_opened = 0, patch_loads = 0;
    };

    // One of the editor's uses, in turn.
    void act()
    {
        switch (step++ % 8)
        {
            case 0:
                drag_slider();
                break;
            case 1:
                wheel_slider();
                break;
            case 2:
                drag_on_display();
                break;
            case 3:
                click_button();
                break;
            case 4:
                show_and_dismiss_menu();
                break;
            case 5:
                load_patch();
                break;
            case 6:
                undo_and_redo();
                break;
            default:
                install_pack();
                break;
        }
        // Paints every widget as a screen would, after each kind of use in turn: painting the
        // whole editor after every use would make a sanitizer build crawl.
        if (step % 3 == 0)
            editor.createComponentSnapshot(editor.getLocalBounds(), true, 1.0f);
    }

    size_t num_sliders() const { return sliders.size(); }
    bool has_display() const { return display != nullptr; }
    int num_patches() const { return patches.size(); }

    Counts counts;
    // The undo steps the display drags made.
    juce::StringArray display_steps;

private:
    SliderWidget& next_slider()
    {
        return *sliders[static_cast<size_t>(random.nextInt(static_cast<int>(sliders.size())))];
    }

    void drag_slider()
    {
        auto& slider = next_slider();
        test::MouseScript mouse(slider);
        mouse.down(slider.getLocalBounds().getCentre().toFloat());
        for (int i = 1; i <= 4; ++i)
            mouse.drag_by(static_cast<float>(random.nextInt(41) - 20) * static_cast<float>(i),
                          static_cast<float>(random.nextInt(41) - 20) * static_cast<float>(i));
        mouse.up();
    }

    void wheel_slider()
    {
        auto& slider = next_slider();
        test::MouseScript mouse(slider);
        mouse.down_at = slider.getLocalBounds().getCentre().toFloat();
        for (int i = 0; i < 3; ++i)
            mouse.wheel(random.nextBool() ? 0.25f : -0.25f);
    }

    // Fade handles, the ruler and points of the selected slider's curve, in turn; each drag is
    // one undo step, whose name tells what the drag took hold of. The audio thread's automation
    // moves the fades, the zoom and the curve offsets under the mouse, so a drag that missed what
    // it aimed at is made again once the display has followed, a few times at most.
    void drag_on_display()
    {
        const int kind = counts.display_drags++ % 3;
        const char* const wanted[] = { "fade_", "change scale", "move curve point" };
        for (int attempt = 0; attempt < 10; ++attempt)
        {
            if (drag_once(kind) && display_steps[display_steps.size() - 1].startsWith(wanted[kind]))
                return;
            test::pump_messages(WaveDisplay::refresh_interval_ms + 10);
        }
    }

    bool drag_once(int kind)
    {
        test::MouseScript mouse(*display);
        const auto area = display->getLocalBounds().toFloat();
        if (kind == 0)
        {
            const auto handle = fade_handle();
            if (! handle)
                return false;
            mouse.down(*handle);
        }
        else if (kind == 1)
        {
            mouse.down({ area.getWidth() * random.nextFloat(), area.getHeight() - 5.0f });
        }
        else
        {
            show_a_curve();
            // A double-click adds a point there, which the drag then moves.
            mouse.down({ area.getWidth() * (0.2f + 0.6f * random.nextFloat()),
                         area.getHeight() * (0.3f + 0.4f * random.nextFloat()) });
            mouse.double_click();
            mouse.up();
            if (display->hit_test_point(mouse.down_at.toInt()) < 0)
                return false;
            mouse.down(mouse.down_at);
        }
        mouse.drag_by(static_cast<float>(random.nextInt(61) - 30), static_cast<float>(random.nextInt(41) - 20));
        mouse.up();
        display_steps.add(editor.get_undo_manager()->getUndoDescription());
        return true;
    }

    // Selects the next slider that has a curve; a slider without one leaves the shown curve.
    void show_a_curve()
    {
        for (size_t tried = 0; tried < labeled_sliders.size(); ++tried)
        {
            editor.on_slider_selected(labeled_sliders[next_labeled_slider++ % labeled_sliders.size()]);
            if (display->curve != nullptr)
                return;
        }
    }

    // A place on a fade handle, found by the display's own help text for it.
    std::optional<juce::Point<float>> fade_handle()
    {
        juce::Array<juce::Point<float>> handles;
        for (int x = 0; x < display->getWidth(); x += 2)
            if (display->tooltip_at({ x, 5 }).startsWith("Drag left-right to set the fade"))
                handles.add({ static_cast<float>(x), 5.0f });
        if (handles.isEmpty())
            return std::nullopt;
        return handles[random.nextInt(handles.size())];
    }

    // delivers a click: the component first, then the observer the editor wires through.
    void click_button()
    {
        auto* widget = editor.get_kit().get_layoutable(buttons[random.nextInt(buttons.size())]);
        ASSERT_NE(widget, nullptr);
        auto& c = widget->get_component();
        test::MouseScript mouse(c);
        mouse.down(c.getLocalBounds().getCentre().toFloat());
        widget->get_observer().mouseDown(mouse.at(mouse.down_at, juce::ModifierKeys::leftButtonModifier));
        mouse.up({});
        widget->get_observer().mouseUp(mouse.at(mouse.down_at, {}));
    }

    // A menu opens at once and stays over a few timer ticks (unless it closes itself on finding
    // no focused window) before it is dismissed, as the editor's closing dismisses it.
    void show_and_dismiss_menu()
    {
        if (counts.menus_shown % 2 == 0)
            editor.show_patch_menu();
        else
            editor.show_wave_burger_menu(1 + random.nextInt(3));
        ++counts.menus_shown;
        const auto* menu = juce::Component::getCurrentlyModalComponent();
        if (menu != nullptr && menu->getParentComponent() == &editor)
            ++counts.menus_opened;
        test::pump_messages(5);
        editor.createComponentSnapshot(editor.getLocalBounds(), true, 1.0f);
        juce::PopupMenu::dismissAllActiveMenus();
    }

    void load_patch()
    {
        editor.get_patch_dialogs().load_patch_dialog();
        ASSERT_TRUE(chooser.is_open()) << "the load dialog asked the chooser";
        chooser.answer_with({ patches.getReference(counts.patch_loads % patches.size()) });
        ++counts.patch_loads;
    }

    void undo_and_redo()
    {
        auto* undo = editor.get_kit().get_layoutable("undo");
        auto* redo = editor.get_kit().get_layoutable("redo");
        ASSERT_TRUE(undo != nullptr && redo != nullptr);
        test::MouseScript mouse(undo->get_component());
        undo->get_observer().mouseDown(mouse.at({}, juce::ModifierKeys::leftButtonModifier));
        if (random.nextBool())
            redo->get_observer().mouseDown(mouse.at({}, juce::ModifierKeys::leftButtonModifier));
    }

    void install_pack()
    {
        editor.get_pack_dialogs().install_pack_dialog();
        ASSERT_TRUE(chooser.is_open()) << "the install dialog asked the chooser";
        chooser.answer_with({ pack });
    }

    VoskUi& editor;
    HeldChooser& chooser;
    const juce::File pack;
    std::vector<SliderWidget*> sliders;
    std::vector<LabeledSlider*> labeled_sliders;
    WaveDisplay* display = nullptr;
    juce::Array<juce::File> patches;
    juce::StringArray buttons;
    juce::Random random { 3 };
    int step = 0;
    size_t next_labeled_slider = 0;
};

// The session's playing instance with its editor open and in use: everything a user does in the
// editor (the message thread's drags, wheel steps, button clicks, menus, patch loads, undo and
// redo, a pack install, painted in turn) besides the session's own edits and state restores. The
// audio thread is held to exactly what it must do without an editor.
TEST(RealTimeWithEditor, TheAudioThreadNeverAllocatesFreesOrWaitsWhileTheEditorIsUsed)
{
    ASSERT_TRUE(test::install_factory_patches());
    HeldChooser* chooser = nullptr; // the editor's own, alive while it is
    test::PlayingSession session(test::InstanceRig::default_rate, 1, [&chooser](VoskProcessor& processor) {
        EditorSeams seams;
        auto held = std::make_unique<HeldChooser>();
        chooser = held.get();
        seams.chooser = std::move(held);
        seams.launcher = std::make_unique<NoLauncher>();
        seams.drag = std::make_unique<NoDrag>();
        return new VoskUi(EngineSurface(processor), std::move(seams));
    });
    const std::unique_ptr<juce::AudioProcessorEditor> opened(session.rig.processor->createEditorIfNeeded());
    auto* editor = dynamic_cast<VoskUi*>(opened.get());
    ASSERT_NE(editor, nullptr);
    const MenusInsideEditor menus(*editor);

    const auto pack =
        juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("Live_BrimvalePack.zip");
    const auto bytes = test::make_zip({ { "Patches/Live.Brimvale", test::installed_init_patch().loadFileAsString() } });
    ASSERT_TRUE(pack.replaceWithData(bytes.getData(), bytes.getSize()));
    ASSERT_NE(chooser, nullptr);
    EditorUser user(*editor, *chooser, pack);
    ASSERT_GT(user.num_sliders(), 10u);
    ASSERT_TRUE(user.has_display());
    ASSERT_GT(user.num_patches(), 1);
    test::pump_messages(100);

    test::AudioThreadMeter meter(session.model());
    session.start_audio([&meter](test::PlayingSession::Phase phase) { meter.on_phase(phase); });
    // A fixed number of uses, five of each kind, and ten of the session's own steps (a state
    // restore among them), for at least a few seconds; the only wait on the machine's speed is
    // the one for enough blocks, and it is bounded.
    const auto start = juce::Time::getMillisecondCounter();
    const auto elapsed = [start] { return juce::Time::getMillisecondCounter() - start; };
    constexpr int rounds = 40;
    for (int round = 0;
         round < rounds || elapsed() < 3000 || (session.get_audio_stats().blocks < 1000 && elapsed() < 120000); ++round)
    {
        user.act();
        if (round % 4 == 3)
            session.message_step();
        else
            test::pump_messages(2);
    }
    session.stop_audio();

    const auto stats = session.get_audio_stats();
    const auto& used = user.counts;
    EXPECT_GE(stats.blocks, 1000);
    EXPECT_EQ(stats.non_finite_samples, 0);
    EXPECT_EQ(used.menus_opened, used.menus_shown) << "every menu opened inside the editor";
    EXPECT_TRUE(packs_dir().getChildFile("Live/Patches/Live.Brimvale").existsAsFile());
    const auto& steps = user.display_steps;
    EXPECT_TRUE(steps.contains("fade_1") || steps.contains("fade_2") || steps.contains("fade_out"));
    EXPECT_TRUE(steps.contains("change scale"));
    EXPECT_TRUE(steps.contains("move curve point")) << steps.joinIntoString(", ");
    testing::Test::RecordProperty("blocks", std::to_string(stats.blocks));
    meter.expect_real_time_safe();

    packs_dir().getChildFile("Live").deleteRecursively();
    pack.deleteFile();
}

} // namespace real_time_with_editor_tests_cpp
} // namespace vlmr
