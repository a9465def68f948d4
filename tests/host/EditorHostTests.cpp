#include "host/PluginHost.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace vlmr::test
{
namespace
{
juce::File config_home()
{
    return juce::File(juce::String(std::getenv("XDG_CONFIG_HOME")));
}

juce::File plugin_log_file()
{
    return config_home().getChildFile("Velmora/Brimvale_logfile.txt");
}

juce::File plugin_settings_file()
{
    return config_home().getChildFile("Velmora/Brimvale/Brimvale.settings");
}

// Writes one settings value the way a user edits the file by hand; the plug-in reads it when an
// instance (or its editor) opens.
void write_setting(const juce::String& key, const juce::String& value)
{
    juce::PropertiesFile::Options options;
    options.ignoreCaseOfKeyNames = true;
    options.millisecondsBeforeSaving = 0;
    juce::PropertiesFile settings(plugin_settings_file(), options);
    settings.setValue(key, value);
    ASSERT_TRUE(settings.saveIfNeeded());
}

// The plug-in's editor in a top-level window of the host, as a DAW shows it.
class EditorWindow
{
public:
    explicit EditorWindow(juce::AudioPluginInstance& instance) : editor(instance.createEditorIfNeeded())
    {
        if (editor == nullptr)
            return;
        editor->setTopLeftPosition(0, 0);
        editor->setOpaque(true);
        editor->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        editor->setVisible(true);
    }

    ~EditorWindow()
    {
        // A host closes the editor first and only then may it drop the instance.
        editor.reset();
        pump_messages(50);
    }

    juce::AudioProcessorEditor* get() const { return editor.get(); }

private:
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

class EditorHost : public testing::Test
{
protected:
    void SetUp() override { log_start = plugin_log_file().getSize(); }

    juce::String log_since_start() const
    {
        return plugin_log_file().loadFileAsString().substring(static_cast<int>(log_start));
    }

    PluginHost host;
    juce::int64 log_start = 0;
};

TEST_F(EditorHost, OpensAtItsFirstSizeClosesAndReopensWithoutAnErrorLine)
{
    auto instance = host.load();
    ASSERT_NE(instance, nullptr);
    ASSERT_TRUE(instance->hasEditor());
    for (int round = 0; round < 2; ++round)
    {
        EditorWindow window(*instance);
        ASSERT_NE(window.get(), nullptr);
        EXPECT_EQ(window.get()->getWidth(), 1120) << "round " << round;
        EXPECT_EQ(window.get()->getHeight(), 800) << "round " << round;
        pump_messages(300);
        EXPECT_TRUE(window.get()->isShowing());
    }
    const auto text = log_since_start();
    EXPECT_TRUE(text.contains("open_gl disabled in plugin settings - no try to activate opengl."));
    EXPECT_FALSE(text.contains("ERROR")) << text;
}

TEST_F(EditorHost, TwoInstancesShowTheirEditorsAtOnce)
{
    auto first = host.load();
    auto second = host.load();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    {
        EditorWindow first_window(*first);
        EditorWindow second_window(*second);
        ASSERT_NE(first_window.get(), nullptr);
        ASSERT_NE(second_window.get(), nullptr);
        pump_messages(300);
        EXPECT_EQ(first_window.get()->getBounds().getWidth(), 1120);
        EXPECT_EQ(second_window.get()->getBounds().getWidth(), 1120);
        PluginHost::process(*first, 256);
        PluginHost::process(*second, 256);
    }
    EXPECT_FALSE(log_since_start().contains("ERROR"));
}

TEST_F(EditorHost, WithOpenGlEnabledTheEditorDrawsThroughARealContextOrFallsBack)
{
    write_setting("DISABLE_OPEN_GL", "0");
    {
        auto instance = host.load();
        ASSERT_NE(instance, nullptr);
        EditorWindow window(*instance);
        ASSERT_NE(window.get(), nullptr);
        const bool checked = pump_until(
            [this] {
                const auto text = log_since_start();
                return text.contains("OpenGL - detected supported card and driver:") ||
                       text.contains("OpenGL - forcibly removed context");
            },
            10000);
        EXPECT_TRUE(checked) << log_since_start();
        pump_messages(300);
    }
    write_setting("DISABLE_OPEN_GL", "1");
    const auto text = log_since_start();
    EXPECT_TRUE(text.contains("OpenGL - trying to activate ... "));
    EXPECT_TRUE(text.contains("OpenGL - masterlayout has been set as renderer."));
    EXPECT_TRUE(text.contains("OpenGL - created context with supported shader language version: "));
    EXPECT_TRUE(text.contains("OpenGL/GPU: Render:  "));
    EXPECT_FALSE(text.contains("ERROR")) << text;
}

// With BRIMVALE_EDITOR_SCREENSHOT naming a PNG file, the whole X screen with an open editor is
// saved there (ImageMagick's import), for a person to look at.
TEST_F(EditorHost, SavesAScreenshotOfTheOpenEditorWhenAsked)
{
    const auto* target = std::getenv("BRIMVALE_EDITOR_SCREENSHOT");
    if (target == nullptr)
        GTEST_SKIP() << "BRIMVALE_EDITOR_SCREENSHOT not set";
    auto instance = host.load();
    ASSERT_NE(instance, nullptr);
    EditorWindow window(*instance);
    ASSERT_NE(window.get(), nullptr);
    pump_messages(1500);
    juce::ChildProcess import;
    ASSERT_TRUE(import.start(juce::StringArray { "import", "-window", "root", target }));
    EXPECT_TRUE(import.waitForProcessToFinish(20000));
    EXPECT_EQ(import.getExitCode(), 0u) << import.readAllProcessOutput();
    EXPECT_TRUE(juce::File(juce::String(target)).existsAsFile());
}
} // namespace
} // namespace vlmr::test
