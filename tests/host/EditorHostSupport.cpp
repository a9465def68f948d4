/*
 * Gives editor-hosting tests their shared tools. These cover the plug-in's log file under
 * XDG_CONFIG_HOME, a thread that feeds the instance audio blocks, and a desktop window around the
 * instance's editor. They also include a screen grab through the `import` tool and a pixel
 * comparison. EditorHostTest records the log's tail in SetUp so that expect_clean_log later checks
 * only what this test wrote.
 */
#include "host/EditorHostSupport.h"

#include "support/MessagePump.h"

#include <cstdlib>

namespace vlmr::test
{

juce::File config_home()
{
    return juce::File(juce::String(std::getenv("XDG_CONFIG_HOME")));
}

juce::File plugin_log_file()
{
    return config_home().getChildFile("Velmora/Brimvale_logfile.txt");
}

HostAudioThread::HostAudioThread(juce::AudioPluginInstance& instance, int note_every, int pause_ms,
                                 std::function<void(int)> each_block)
    : thread([this, &instance, note_every, pause_ms, each_block = std::move(each_block)] {
          for (int block = 0; playing; ++block)
          {
              juce::MidiBuffer midi;
              if (block % note_every == 0)
                  midi.addEvent(juce::MidiMessage::noteOn(1, 60, 1.0f), 0);
              if (each_block)
                  each_block(block);
              PluginHost::process(instance, 256, midi);
              std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
          }
      })
{}

HostAudioThread::~HostAudioThread()
{
    // Clearing the flag first lets the loop finish its current block and pause, so the join then
    // returns.
    playing = false;
    thread.join();
}

EditorWindow::EditorWindow(juce::AudioPluginInstance& instance) : editor(instance.createEditorIfNeeded())
{
    // Without an editor the window does nothing, and its destructor only pumps messages.
    if (editor == nullptr)
        return;
    editor->setTopLeftPosition(0, 0);
    editor->setOpaque(true);
    editor->addToDesktop(juce::ComponentPeer::windowIsTemporary);
    editor->setVisible(true);
}

EditorWindow::~EditorWindow()
{
    // The editor is destroyed first, and the pump then lets messages queued by its teardown run
    // before the next step.
    editor.reset();
    pump_messages(50);
}

juce::Image grab_screen()
{
    const auto file = juce::File::createTempFile(".png");
    juce::ChildProcess import;
    // The whole root window is captured into a temporary PNG. If the capture fails to start or
    // takes more than 20 seconds, the result is an empty image.
    if (! import.start(juce::StringArray { "import", "-window", "root", file.getFullPathName() }) ||
        ! import.waitForProcessToFinish(20000))
        return {};
    auto image = juce::ImageFileFormat::loadFrom(file);
    file.deleteFile();
    return image;
}

bool same_pixels(const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}

void EditorHostTest::SetUp()
{
    // Keeps the last tail_length characters, so a later read can find where this test's output
    // begins.
    log_tail = plugin_log_file().loadFileAsString().getLastCharacters(tail_length);
}

juce::String EditorHostTest::log_since_start() const
{
    const auto text = plugin_log_file().loadFileAsString();
    // If the tail is found, everything after its last match is returned; for example, tail "abc"
    // in "xxabcNEW" gives "NEW". If the tail is missing or empty, the whole text is returned.
    const int at = log_tail.isEmpty() ? -1 : text.lastIndexOf(log_tail);
    return at < 0 ? text : text.substring(at + log_tail.length());
}

void EditorHostTest::expect_clean_log() const
{
    const auto text = log_since_start();
    const auto count = [&text](const juce::String& line) {
        int n = 0;
        // Each search resumes one character past the previous match.
        for (int at = text.indexOf(line); at >= 0; at = text.indexOf(at + 1, line))
            ++n;
        return n;
    };
    EXPECT_FALSE(text.contains("ERROR")) << text;
    EXPECT_GT(count("VoskUi ctor"), 0);
    // Every constructor line needs a matching destructor line, and the check above requires at
    // least one pair.
    EXPECT_EQ(count("VoskUi ctor"), count("VoskUi dtor")) << text;
}

} // namespace vlmr::test
