#include "editor/PluginUi.h"

#include "engine/PluginProcessor.h"
#include "foundation/UiTypeface.h"
#include "foundation/UserMessage.h"
#include "identifiers/SettingsKeys.h"
#include "uikit/ColourRegistry.h"
#include "uikit/NamedColour.h"
#include "uikit/OGL_Layout.h"
#include "uikit/Resources.h"
#include "widgets/WidgetMakers.h"

namespace vlmr
{
namespace
{
// What the layout leaves for the host's title and task bars below the display's user area.
constexpr int window_frame_allowance = 24;
constexpr int min_width = 150;
constexpr int min_height = 400;
const juce::Rectangle<int> fallback_user_area { 0, 0, 1920, 1080 };
// Keeps the title bar reachable: the window may leave the screen sideways and downwards only.
constexpr int whole_edge = 65536;
constexpr int visible_side = 16;

void install_ui_font()
{
    // The framework clears its typeface cache when the typeface changes.
    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface(create_ui_typeface());
}
} // namespace

SharedLookAndFeel::Handle PluginUi::read_colours_and_share_look()
{
    const auto colours = EmbeddedResources::get_named("named_colours_txt");
    juce::MemoryInputStream stream(colours.data, static_cast<size_t>(colours.size), false);
    ColourRegistry::shared().read(stream);
    return SharedLookAndFeel::acquire();
}

PluginUi::PluginUi(PluginProcessor& edited)
    : juce::AudioProcessorEditor(edited),
      Layoutable(this),
      Logging(edited.get_channel()),
      opengl_disabled(
          edited.settings.getBoolValue(SettingsKeys::DISABLE_OPEN_GL, SettingsKeys::DISABLE_OPEN_GL_DEFAULT)),
      look_and_feel(read_colours_and_share_look()),
      layout_reader(this, edited.get_channel(), make_node_makers(&selection_groups)),
      plugin_processor(&edited),
      undo_manager(edited.undo_manager.get())
{
    ++plugin_processor->open_editors;
    id = "plugin_ui";
    install_ui_font();
    start_polling();
    setWantsKeyboardFocus(true);
    setFocusContainerType(FocusContainerType::keyboardFocusContainer);
}

PluginUi::~PluginUi()
{
    juce::PopupMenu::dismissAllActiveMenus();
    // A host may close the editor while a frame renders: the render thread must stop before
    // any component it draws is destroyed.
    if (auto* master = dynamic_cast<OGL_Layout*>(kit.get("ogl_master")))
        master->detach_opengl();
    unlink_all();
    layout_reader.remove_kit(kit);
    --plugin_processor->open_editors;
    stop_polling();
}

void PluginUi::register_widget(const juce::String& widget_id, juce::Component* widget, bool owned)
{
    kit.add(widget_id, widget, owned);
}

void PluginUi::set_size_limits()
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect(getScreenBounds());
    const auto user_area = display != nullptr ? display->userArea : fallback_user_area;
    setResizeLimits(min_width, min_height, std::max(min_width, user_area.getWidth()),
                    std::max(min_height, user_area.getHeight() - window_frame_allowance));
    auto* limits = getConstrainer();
    limits->setFixedAspectRatio(std::max(0.0, static_cast<double>(kit.aspect_ratio)));
    limits->setMinimumOnscreenAmounts(whole_edge, visible_side, whole_edge, visible_side);
}

void PluginUi::apply_initial_size()
{
    setResizable(true, true);
    initial_size_applied = false;
    const int remembered_height = plugin_processor->editor_height;
    set_size_limits();

    const auto& settings = plugin_processor->settings;
    const auto scale = juce::jlimit(min_scale, max_scale,
                                    static_cast<float>(settings.getDoubleValue(
                                        SettingsKeys::DEFAULT_UI_SCALE, SettingsKeys::DEFAULT_UI_SCALE_DEFAULT)));
    const bool ignore_stored =
        settings.getBoolValue(SettingsKeys::IGNORE_STORED_UI_SIZE, SettingsKeys::IGNORE_STORED_UI_SIZE_DEFAULT);
    const float aspect = kit.aspect_ratio;
    constexpr auto reference = static_cast<float>(reference_height);
    int height = remembered_height;
    int width = static_cast<int>(static_cast<float>(remembered_height) * aspect);
    if (ignore_stored || remembered_height == -1)
    {
        height = static_cast<int>(scale * reference);
        width = static_cast<int>(aspect * reference * scale);
    }
    setBounds(getX(), getY(), width, height);
    initial_size_applied = true;
}

void PluginUi::resized()
{
    const int width = getWidth();
    const int height = getHeight();
    look_and_feel->popup_font_height = juce::jlimit(14.0f, 40.0f, static_cast<float>(height) / 40.0f);
    if (width > 0 && height > 0)
    {
        if (auto* master = kit.get_as<OGL_Layout>("ogl_master"))
        {
            master->setBounds(0, 0, width, height);
            master->update_layout();
        }
        plugin_processor->editor_height = height;
    }
    if (initial_size_applied)
        remember_scale();
}

void PluginUi::remember_scale()
{
    auto& settings = plugin_processor->settings;
    if (! settings.getBoolValue(SettingsKeys::REMEMBER_UI_DIMENSIONS, SettingsKeys::REMEMBER_UI_DIMENSIONS_DEFAULT))
        return;
    const auto scale = static_cast<float>(static_cast<double>(getHeight()) / reference_height);
    settings.setValue(SettingsKeys::DEFAULT_UI_SCALE, static_cast<double>(scale));
    settings.saveIfNeeded();
}

void PluginUi::paint(juce::Graphics& g)
{
    static NamedColour panel { "panel_back_clr" };
    g.fillAll(panel.colour());
}

bool PluginUi::keyPressed(const juce::KeyPress& key)
{
    return on_key_pressed(key);
}

bool PluginUi::on_key_pressed(const juce::KeyPress&)
{
    return false;
}

void PluginUi::poll()
{
    on_timer();
}

void PluginUi::show_error_message(const juce::String& text)
{
    log_error(text);
    plugin_processor->user_message->post_error(text);
}

void PluginUi::show_info_message(const juce::String& text)
{
    log(text);
    plugin_processor->user_message->post_info(text);
}
} // namespace vlmr
