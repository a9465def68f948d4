/*
 * Tests mouse editing on the wave display of a WaveDisplayRig. Mouse synthesises down, drag,
 * release and double-click events with timestamps 10 ms apart and calls the display's handlers
 * directly. Each test then checks parameter values, curve points and the name of the newest undo
 * step. Fade handles, the zoom ruler, curve points, tooltips and file drops are covered in the
 * display's own pixel coordinates. The fixture pumps messages on construction so steps from the
 * start-up patch settle before any tested edit.
 */
#include "WaveDisplayRig.h"
#include "editor/SampleDrop.h"
#include "engine/WaveState.h"
#include "modulation/VoskCurve.h"
#include "state/VlmrUndoManager.h"
#include "support/MessagePump.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <sys/stat.h>

namespace vlmr
{
namespace wave_display_editing_tests_cpp
{
// Synthetic mouse events on the display, positions in its own pixels.
struct Mouse
{
    // Holds only a reference, so the target must outlive the Mouse.
    explicit Mouse(juce::Component& target) : component(target) {}

    juce::MouseEvent at(juce::Point<int> position, int clicks = 1)
    {
        // Each event is 10 ms after the previous one, so timestamps rise monotonically through a
        // gesture.
        time = time + juce::RelativeTime::milliseconds(10);
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position.toFloat(),
                                juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure, 0.0f,
                                0.0f, 0.0f, 0.0f, &component, &component, time, down_at.toFloat(), down_time, clicks,
                                position != down_at);
    }

    void down(juce::Point<int> position)
    {
        down_at = position;
        // Set to the time that at() is about to give the down event itself, so the down's own time
        // and the recorded press time match.
        down_time = time + juce::RelativeTime::milliseconds(10);
        component.mouseDown(at(position));
    }

    void drag_to(juce::Point<int> position) { component.mouseDrag(at(position)); }
    // The release is reported at the press point, so an edit's result must come from the drag
    // events and not from the release position.
    void up() { component.mouseUp(at(down_at)); }

    void drag(juce::Point<int> from, juce::Point<int> to)
    {
        down(from);
        drag_to(to);
        up();
    }

    void double_click(juce::Point<int> position)
    {
        down(position);
        // A down, then a two-click double-click event, then the release.
        component.mouseDoubleClick(at(position, 2));
        up();
    }

    juce::Component& component;
    juce::Time time = juce::Time::getCurrentTime();
    juce::Point<int> down_at;
    juce::Time down_time = time;
};

class WaveDisplayEditing : public test::WaveDisplayRig
{
protected:
    // Whatever the instance writes into the undo history while its start-up patch settles is
    // no edit of the display's.
    WaveDisplayEditing() { test::pump_messages(test::start_up_settle_ms); }

    // The description of the newest undo step, which the display names after the edit.
    juce::String last_step() { return undo()->getUndoDescription(); }

    // The gain curve shown with no offset, emptied.
    std::shared_ptr<VoskCurve> show_empty_curve()
    {
        // Removes from the front until empty, zeroes the crv_gain offset, then attaches the curve
        // and its parameter; without the parameter the display edits no points.
        auto curve = surface.curve("crv_gain");
        while (curve->num_points() > 0)
            curve->remove_point(0);
        set("crv_gain", 0.0f);
        display->curve = curve;
        display->curve_param = params().get_param("crv_gain");
        return curve;
    }

    // Initialised after the rig's base, so the display already exists.
    Mouse mouse { *display };
};

// The handles stand at x 100 (first fade), 200 (second) and 400 (fade-out); the display is 200
// pixels high, so 100 pixels down add a second to a fade and 50 pixels a thirty-second.
struct FadeCase
{
    const char* what;
    juce::Point<int> from, to;
    const char* step;
    // The first value checked; in the cases where a fade stops at a limit it names the
    // neighbouring centre instead of a length.
    const char* length_id;
    float length;
    const char* centre_id;
    float centre;
};

class FadeDrags : public WaveDisplayEditing, public testing::WithParamInterface<FadeCase>
{};

TEST_P(FadeDrags, SetPositionAndLengthInTheirNamedStep)
{
    const auto& c = GetParam();
    set("fade_out_length", 0.5f);
    // Read before the drag, so the check after undo can show the step restores it.
    const float length_before = value(c.length_id);
    mouse.drag(c.from, c.to);
    EXPECT_NEAR(value(c.length_id), c.length, 2e-3f);
    EXPECT_NEAR(value(c.centre_id), c.centre, 2e-3f);
    EXPECT_EQ(last_step(), c.step);
    undo()->undo();
    EXPECT_NEAR(value(c.length_id), length_before, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(WaveDisplayEditingTable, FadeDrags,
                         testing::Values(FadeCase { "half height down adds a second",
                                                    { 100, 10 },
                                                    { 150, 110 },
                                                    "fade_1",
                                                    "fade_1_length",
                                                    1.0f,
                                                    "fade_1_center",
                                                    1.5f },
                                         FadeCase { "a quarter adds a thirty second",
                                                    { 100, 10 },
                                                    { 100, 60 },
                                                    "fade_1",
                                                    "fade_1_length",
                                                    1.0f / 32.0f,
                                                    "fade_1_center",
                                                    1.0f },
                                         FadeCase { "up never below zero",
                                                    { 400, 10 },
                                                    { 300, -190 },
                                                    "fade_out",
                                                    "fade_out_length",
                                                    0.0f,
                                                    "fade_out_center",
                                                    3.0f },
                                         FadeCase { "first fade stops at the second",
                                                    { 100, 10 },
                                                    { 350, 10 },
                                                    "fade_1",
                                                    "fade_2_center",
                                                    0.0f,
                                                    "fade_1_center",
                                                    2.0f },
                                         FadeCase { "first fade stops at zero",
                                                    { 100, 10 },
                                                    { -50, 10 },
                                                    "fade_1",
                                                    "fade_2_center",
                                                    2.0f,
                                                    "fade_1_center",
                                                    0.0f },
                                         FadeCase { "second fade stops at the first",
                                                    { 200, 10 },
                                                    { 20, 10 },
                                                    "fade_2",
                                                    "fade_2_length",
                                                    0.0f,
                                                    "fade_2_center",
                                                    0.0f },
                                         FadeCase { "the hit area is twice as wide",
                                                    { 118, 18 },
                                                    { 218, 18 },
                                                    "fade_1",
                                                    "fade_1_length",
                                                    0.0f,
                                                    "fade_1_center",
                                                    2.0f }),
                         [](const auto& test_info) {
                             // Parameterised test names may hold only letters, digits and
                             // underscores, so spaces become underscores.
                             return juce::String(test_info.param.what).replaceCharacter(' ', '_').toStdString();
                         });

TEST_F(WaveDisplayEditing, DraggingTheRulerZoomsDownAndSkewsRightInOneStep)
{
    const auto zoom = params().get_param("wd_zoom");
    const auto skew = params().get_param("wd_skew");
    const float zoom_before = zoom->get_value01();
    const float skew_before = skew->get_value01();
    mouse.drag({ 250, 190 }, { 300, 210 });
    // The drag goes 50 px right and 20 px down: zoom rises by 20 / 200 = 0.1 and skew by 3 · 50 /
    // 501 ≈ 0.299 in normalised units.
    EXPECT_NEAR(zoom->get_value01(), zoom_before + 20.0f / 200.0f, 1e-4f);
    EXPECT_NEAR(skew->get_value01(), skew_before + 3.0f * 50.0f / 501.0f, 1e-4f);
    // Both parameters change in a single "change scale" step, so one undo restores both.
    EXPECT_EQ(last_step(), "change scale");
    undo()->undo();
    EXPECT_FLOAT_EQ(zoom->get_value01(), zoom_before);
    EXPECT_FLOAT_EQ(skew->get_value01(), skew_before);

    // Far beyond the edges the normalised values stop at 0 and 1.
    mouse.drag({ 250, 190 }, { -5000, -5000 });
    EXPECT_EQ(zoom->get_value01(), 0.0f);
    EXPECT_EQ(skew->get_value01(), 0.0f);
}

TEST_F(WaveDisplayEditing, AHandlePicksTheMouseDownBeforeACurvePointUnderIt)
{
    auto curve = show_empty_curve();
    curve->add_point({ 1.0f, 1.0f }); // its dot reaches into the first handle's square
    // The point is hit at the press position, yet the drag goes to the fade handle and the point's
    // time stays put.
    ASSERT_EQ(display->hit_test_point({ 100, 15 }), 0);
    const auto before = curve->get_point(0);
    mouse.drag({ 100, 15 }, { 150, 15 });
    EXPECT_EQ(last_step(), "fade_1");
    EXPECT_NEAR(value("fade_1_center"), 1.5f, 2e-3f);
    EXPECT_EQ(curve->get_point(0).t, before.t);
}

TEST_F(WaveDisplayEditing, DoubleClicksAddAndRemoveCurvePoints)
{
    auto curve = show_empty_curve();
    set("crv_gain", 0.25f);
    // At y 99 the plot (18 .. 180) is half way: 0.5, less the offset.
    mouse.double_click({ 300, 99 });
    ASSERT_EQ(curve->num_points(), 1);
    // x 300 maps to 3 seconds. At y 99 the plot gives 0.5, less the 0.25 offset, which stores
    // 0.25.
    EXPECT_NEAR(curve->get_point(0).t, 3.0f, 0.01f);
    EXPECT_NEAR(curve->get_point(0).v, 0.25f, 0.01f);
    EXPECT_EQ(last_step(), "add curve point");

    // One pixel off still hits the same point, so this double-click removes it, and undo brings it
    // back.
    mouse.double_click({ 301, 100 });
    EXPECT_EQ(curve->num_points(), 0);
    EXPECT_EQ(last_step(), "remove curve point");
    undo()->undo();
    EXPECT_EQ(curve->num_points(), 1);
}

TEST_F(WaveDisplayEditing, PointsFarOutsideThePlotAreLimited)
{
    auto curve = show_empty_curve();
    set("crv_gain", 0.5f);
    mouse.double_click({ 250, 175 }); // 0.03 above the bottom, less an offset of 0.5
    mouse.double_click({ 450, 30 });
    ASSERT_EQ(curve->num_points(), 2);
    // y 175 gives (180 - 175) / 162 ≈ 0.03, less 0.5, which stores -0.47. y 30 gives about 0.93,
    // less 0.5, which stores 0.43.
    EXPECT_NEAR(curve->get_point(0).v, -0.47f, 0.01f);
    EXPECT_NEAR(curve->get_point(1).v, 0.43f, 0.01f);
    // Far right and above clamp to max_time and 1. Far left and below clamp to 0 and -1.
    const auto far = display->pixel_to_point({ 100000, -100000 });
    EXPECT_EQ(far.t, VoskCurve::max_time);
    EXPECT_EQ(far.v, 1.0f); // never past 1, whatever the offset
    EXPECT_EQ(display->pixel_to_point({ -10, 100000 }).t, 0.0f);
    EXPECT_EQ(display->pixel_to_point({ -10, 100000 }).v, -1.0f);
}

TEST_F(WaveDisplayEditing, MovesAndRemovesThePointUnderTheMouseWhateverTheTreeOrder)
{
    // Added later in time first, so the tree order is the reverse of the time order.
    auto curve = show_empty_curve();
    curve->add_point({ 3.0f, 0.5f });
    curve->add_point({ 1.5f, 0.5f });
    // The point at 1.5 s was added second, so it is index 1 although it is earlier in time.
    ASSERT_EQ(display->hit_test_point({ 150, 99 }), 1);

    mouse.drag({ 150, 99 }, { 250, 58 });
    EXPECT_EQ(last_step(), "move curve point");
    // Dragged to (250, 58): t becomes 2.5, and v becomes (180 - 58) / 162 ≈ 0.75 with no offset.
    EXPECT_NEAR(curve->get_point(1).t, 2.5f, 0.01f);
    EXPECT_NEAR(curve->get_point(1).v, 0.75f, 0.01f);
    EXPECT_EQ(curve->get_point(0).t, 3.0f);

    // The double-click removes the point still at 3 s, leaving only the moved point.
    mouse.double_click({ 300, 99 });
    ASSERT_EQ(curve->num_points(), 1);
    EXPECT_NEAR(curve->get_point(0).t, 2.5f, 0.01f);
}

TEST_F(WaveDisplayEditing, NoCurveParameterMeansNoPointEditing)
{
    auto curve = show_empty_curve();
    curve->add_point({ 3.0f, 0.5f });
    display->curve_param = nullptr;
    // Without a curve parameter nothing is hit, and no double-click or drag adds, removes or moves
    // a point.
    EXPECT_EQ(display->hit_test_point({ 300, 99 }), -1);
    mouse.double_click({ 300, 99 });
    mouse.double_click({ 200, 99 });
    mouse.drag({ 300, 99 }, { 350, 50 });
    EXPECT_EQ(curve->num_points(), 1);
    EXPECT_EQ(curve->get_point(0).t, 3.0f);
}

TEST_F(WaveDisplayEditing, DoubleClickOnTheRulerAutoZoomsAndSetsTheSkewOnlyWithAnAutoZoom)
{
    const auto skew = params().get_param("wd_skew");
    const float skew_before = skew->get_value01();
    mouse.double_click({ 250, 190 });
    // With no on_auto_zoom handler, a ruler double-click leaves the skew alone.
    EXPECT_EQ(skew->get_value01(), skew_before);

    int auto_zooms = 0;
    display->on_auto_zoom = [&auto_zooms] { ++auto_zooms; };
    mouse.double_click({ 250, 190 });
    EXPECT_EQ(auto_zooms, 1);
    // With a handler it is called once, and the skew is set to 0.7.
    EXPECT_NEAR(skew->get_value01(), 0.7f, 1e-6f);
}

TEST_F(WaveDisplayEditing, TooltipsFollowTheZones)
{
    surface.set_tempo_bpm(120.0); // the beat marker at 0.5 s, x 50
    const juce::String plain = "Displays the waveform of the kick.";
    struct Case
    {
        juce::Point<int> at;
        juce::String starts;
    };
    // Each tooltip is matched by its start, per zone: the three handles, the ruler, the beat
    // marker and plain waveform area.
    const Case cases[] = {
        { { 100, 5 }, "Drag left-right to set the fade point between TRANSIENT and BODY." },
        { { 200, 19 }, "Drag left-right to set the fade point between BODY and TAIL." },
        { { 405, 0 }, "Drag left-right to set the fade out position." },
        { { 85, 5 }, plain }, // inside the widened hit area, outside the drawn square
        { { 250, 190 }, "Drag up-down to zoom. Drag left-right to skew. Double-click to autozoom." },
        { { 52, 100 }, "The red line indicates the next beat with the current BPM." },
        { { 55, 100 }, plain },
        { { 300, 100 }, plain },
    };
    for (const auto& c : cases)
        EXPECT_TRUE(display->tooltip_at(c.at).startsWith(c.starts)) << c.at.toString() << ": " << c.starts;

    show_empty_curve();
    // Once a curve is shown, the plain area names the curve's label and the point-editing hint.
    EXPECT_EQ(display->tooltip_at({ 300, 100 }), "Displays the waveform of the kick and the " + display->curve->label +
                                                     " curve. Double-click to add / remove points.");
    surface.set_tempo_bpm(0.0);
    // At 0 BPM no beat marker tooltip is given; the tempo is then set back to 120.
    EXPECT_FALSE(display->tooltip_at({ 50, 100 }).startsWith("The red line"));
    surface.set_tempo_bpm(120.0);
}

// A short sample in the test's home.
juce::File write_sample_in_home(const juce::String& name)
{
    return test::write_short_sine_wav(juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(name));
}

TEST_F(WaveDisplayEditing, AWavDroppedOnEachThirdLoadsIntoThatPart)
{
    Receiver receiver;
    int zone_seen = -1;
    // The handler records the zone and forwards the drop to load_dropped_sample, as the editor
    // does.
    display->_on_files_dropped.connect(receiver, [this, &zone_seen](juce::StringArray paths, int zone) {
        zone_seen = zone;
        load_dropped_sample(surface, paths, zone);
    });
    for (int part = 0; part < 3; ++part)
    {
        const auto file = write_sample_in_home("dropped_" + juce::String(part) + ".wav");
        const juce::StringArray files { file.getFullPathName() };
        ASSERT_TRUE(display->isInterestedInFileDrag(files));
        display->fileDragEnter(files, 10, 100);
        // x 10, 177 and 344 fall in the first, second and third zones.
        display->fileDragMove(files, 10 + part * 167, 100);
        display->filesDropped(files, 10 + part * 167, 100);
        EXPECT_EQ(zone_seen, part);
        EXPECT_EQ(surface.wave_part(part)->get_file_path(), file.getFullPathName());
        EXPECT_EQ(last_step(), "change wave source");
    }
    // Without an active drag a drop is not taken.
    zone_seen = -1;
    // The previous drop ended the drag, and no new drag entered, so this drop is not taken.
    display->filesDropped({ write_sample_in_home("late.wav").getFullPathName() }, 10, 100);
    EXPECT_EQ(zone_seen, -1);
}

TEST_F(WaveDisplayEditing, FoldersPacksFifosAndMissingFilesAreRefusedUnopened)
{
    const auto home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    const auto fifo = home.getChildFile("pipe.wav");
    fifo.deleteFile();
    // Any pipe left by an earlier run is deleted first, since mkfifo fails on an existing path;
    // mode 0600 gives the owner read and write.
    ASSERT_EQ(::mkfifo(fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto pack = home.getChildFile("Low_BrimvalePack.ZiP");
    ASSERT_TRUE(pack.replaceWithText("zip"));
    const auto folder = home.getChildFile("samples.wav");
    ASSERT_TRUE(folder.createDirectory());
    const auto text = home.getChildFile("notes.txt");
    ASSERT_TRUE(text.replaceWithText("not audio"));

    const auto before = surface.wave_part(1)->get_file_path();
    for (const auto& path :
         { fifo.getFullPathName(), pack.getFullPathName(), folder.getFullPathName(),
           home.getChildFile("missing.wav").getFullPathName(), juce::String("relative.wav"), juce::String() })
    {
        // Each refused kind is turned down at drag time without being opened.
        EXPECT_FALSE(display->isInterestedInFileDrag({ path })) << path;
        // Even when it reaches the loader, a FIFO is never opened (that would block this thread).
        EXPECT_FALSE(load_dropped_sample(surface, { path }, 1)) << path;
    }
    EXPECT_FALSE(display->isInterestedInFileDrag({}));
    EXPECT_EQ(surface.wave_part(1)->get_file_path(), before);

    // Any other file is taken; loading it finds out that it is no audio and changes nothing.
    EXPECT_TRUE(display->isInterestedInFileDrag({ text.getFullPathName() }));
    EXPECT_FALSE(load_dropped_sample(surface, { text.getFullPathName() }, 1));
    // Zone 3 lies past the parts 0 to 2 used above, so even a good sample is refused.
    EXPECT_FALSE(load_dropped_sample(surface, { write_sample_in_home("part.wav").getFullPathName() }, 3));
    EXPECT_EQ(surface.wave_part(1)->get_file_path(), before);
    // The pipe is removed, leaving no special file in the home folder.
    fifo.deleteFile();
}

} // namespace wave_display_editing_tests_cpp
} // namespace vlmr
