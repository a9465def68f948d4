#pragma once

#include "host/PluginHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace vlmr::test
{

// The plug-in's per-user folders, as the test main points them at a temporary home.
juce::File config_home();
juce::File plugin_log_file();

// The host's audio thread while it exists: blocks of 256 samples with a note on every
// `note_every` blocks, `each_block` (the host's automation, given the block's number) before
// each, and a pause of `pause_ms` between them.
class HostAudioThread
{
public:
    HostAudioThread(juce::AudioPluginInstance& instance, int note_every, int pause_ms,
                    std::function<void(int)> each_block = {});
    ~HostAudioThread();

private:
    std::atomic<bool> playing { true };
    std::thread thread;
};

// The plug-in's editor in a top-level window of the host, as a DAW shows it.
class EditorWindow
{
public:
    explicit EditorWindow(juce::AudioPluginInstance& instance);
    // A host closes the editor first and only then may it drop the instance.
    ~EditorWindow();

    juce::AudioProcessorEditor* get() const { return editor.get(); }

private:
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

// The whole X screen as the user sees it (ImageMagick's import), or a null image.
juce::Image grab_screen();

bool same_pixels(const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area);

// Where the editor, opened at 1120 x 800 in the screen's top-left corner, draws what these tests
// look at; worked out from the layout text's weights.
namespace Area
{
const juce::Rectangle<int> wave_display { 30, 165, 1060, 260 };
const juce::Rectangle<int> pitch_labels { 280, 445, 45, 75 };
const juce::Rectangle<int> part_1 { 30, 545, 345, 215 };
const juce::Rectangle<int> part_3 { 745, 545, 345, 215 };
const juce::Point<int> part_1_mute { 84, 606 };
const juce::Point<int> part_1_solo { 103, 604 };
const juce::Point<int> undo { 500, 124 };
const juce::Point<int> redo { 620, 124 };
const juce::Point<int> zoom_slider { 140, 459 };
const juce::Point<int> patch_next { 901, 124 };
const juce::Rectangle<int> patch_name { 915, 110, 90, 30 };
const juce::Point<int> patch_burger { 850, 124 };
const juce::Point<int> part_1_burger { 56, 602 };
// Items of the patch menu, down from the top of its window (no packs installed).
constexpr int second_menu_item_y = 41;
constexpr int init_patch_item_y = 103;
constexpr int create_pack_item_y = 253;
// The framework's own file chooser dialog's confirming button, from its window's corner.
constexpr int chooser_ok_from_right = 53;
constexpr int chooser_ok_from_bottom = 24;
} // namespace Area

// Every test reads the plug-in's log from where it stood when the test began.
class EditorHostTest : public testing::Test
{
protected:
    void SetUp() override;

    // The log file is trimmed to its newest part when an instance opens it again, so a byte offset
    // taken before may point past its end; the text that ended it then is looked for instead.
    juce::String log_since_start() const;
    // No error line, and every editor built since the start is destroyed again: the host runner
    // is not sanitized, so a ctor without its dtor is how a leaked editor shows.
    void expect_clean_log() const;

    PluginHost host;
    static constexpr int tail_length = 400;
    juce::String log_tail;
};

} // namespace vlmr::test
