#include "editor/PluginUi.h"

#include "foundation/UiTypeface.h"
#include "foundation/UserMessage.h"
#include "identifiers/SettingsKeys.h"
#include "uikit/ColourRegistry.h"
#include "uikit/NamedColour.h"
#include "uikit/OGL_Layout.h"
#include "uikit/Resources.h"
#include "uikit/StaleWindowErrorGuard.h"
#include "widgets/WidgetMakers.h"

#include <cmath>

namespace vlmr
{
namespace plugin_ui_cpp
{
// What the layout leaves for the host's title and task bars below the display's user area.
constexpr int window_frame_allowance = 24;
constexpr int min_width = 150;
constexpr int min_height = 400;
const juce::Rectangle<int> fallback_user_area { 0, 0, 1920, 1080 };
// Keeps the title bar reachable: the window may leave the screen sideways and downwards only.
constexpr int whole_edge = 65536;
constexpr int visible_side = 16;

// The largest rectangle of the layout's aspect (width over height) that fits the area, centred:
// a host or window manager may give the editor any size, and the layout must not stretch.
juce::Rectangle<int> fit_to_aspect(juce::Rectangle<int> area, float aspect)
{
    if (aspect <= 0.0f || area.isEmpty())
        return area;
    const auto width = static_cast<float>(area.getWidth());
    const auto height = static_cast<float>(area.getHeight());
    if (width > height * aspect)
        return area.withSizeKeepingCentre(juce::jmax(1, juce::roundToInt(height * aspect)), area.getHeight());
    return area.withSizeKeepingCentre(area.getWidth(), juce::jmax(1, juce::roundToInt(width / aspect)));
}

void install_ui_font()
{
    // The framework clears its typeface cache when the typeface changes.
    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface(create_ui_typeface());
}
} // namespace plugin_ui_cpp

SharedLookAndFeel::Handle PluginUi::read_colours_and_share_look()
{
    const auto colours = EmbeddedResources::get_named("Colours_cpp");
    juce::MemoryInputStream stream(colours.data, static_cast<size_t>(colours.size), false);
    ColourRegistry::shared().read(stream);
    return SharedLookAndFeel::acquire();
}

PluginUi::PluginUi(EngineSurface& engine)
    : juce::AudioProcessorEditor(engine.audio_processor()),
      Layoutable(this),
      Logging(engine.log_channel()),
      opengl_disabled(
          engine.settings().getBoolValue(SettingsKeys::DISABLE_OPEN_GL, SettingsKeys::DISABLE_OPEN_GL_DEFAULT)),
      look_and_feel(read_colours_and_share_look()),
      layout_reader(this, engine.log_channel(), make_node_makers(&selection_groups)),
      surface(engine),
      undo_manager(&engine.undo_history())
{
    surface.editor_opened();
    // From the first editor on, so that a late error about a window the host or its window
    // manager has destroyed cannot end the host.
    StaleWindowErrorGuard::guard_framework_display();
    id = "plugin_ui";
    plugin_ui_cpp::install_ui_font();
    start_polling(tick_interval_ms);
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
    surface.editor_closed();
    stop_polling();
}

void PluginUi::register_widget(const juce::String& widget_id, juce::Component* widget, bool owned)
{
    kit.add(widget_id, widget, owned);
}

juce::Rectangle<int> PluginUi::user_area_around(juce::Rectangle<int> screen_area)
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect(screen_area);
    return display != nullptr ? display->userArea : plugin_ui_cpp::fallback_user_area;
}

void PluginUi::set_size_limits()
{
    using namespace plugin_ui_cpp;
    const auto user_area = user_area_around(getScreenBounds());
    setResizeLimits(min_width, min_height, std::max(min_width, user_area.getWidth()),
                    std::max(min_height, user_area.getHeight() - window_frame_allowance));
    auto* limits = getConstrainer();
    limits->setFixedAspectRatio(std::max(0.0, static_cast<double>(kit.aspect_ratio)));
    limits->setMinimumOnscreenAmounts(whole_edge, visible_side, whole_edge, visible_side);
}

void PluginUi::apply_initial_size()
{
    setResizable(true, false);
    if (grip.getParentComponent() == nullptr)
    {
        addAndMakeVisible(grip);
        grip.setAlwaysOnTop(true);
    }
    initial_size_applied = false;
    const int remembered_height = surface.editor_height();
    set_size_limits();

    const auto& settings = surface.settings();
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

juce::Rectangle<int> PluginUi::get_content_bounds() const
{
    return plugin_ui_cpp::fit_to_aspect(getLocalBounds(), kit.aspect_ratio);
}

void PluginUi::resized()
{
    // What the content leaves free shows the editor's own panel colour (see paint).
    const auto content = get_content_bounds();
    look_and_feel->popup_font_height = juce::jlimit(14.0f, 40.0f, static_cast<float>(content.getHeight()) / 40.0f);
    if (! content.isEmpty())
    {
        if (auto* master = kit.get_as<OGL_Layout>("ogl_master"))
        {
            master->setBounds(content);
            master->update_layout();
            place_grip(content, master->corner_size);
        }
        surface.set_editor_height(content.getHeight());
    }
    if (initial_size_applied)
        remember_scale(content.getHeight());
}

// Over the grip the root layout draws in its own corner.
void PluginUi::place_grip(juce::Rectangle<int> content, float corner_size)
{
    const int side =
        ResizeGrip::side_for(static_cast<int>(std::ceil(static_cast<float>(content.getWidth()) * corner_size)));
    grip.setBounds(content.getRight() - side, content.getBottom() - side, side, side);
}

void PluginUi::remember_scale(int content_height)
{
    auto& settings = surface.settings();
    if (! settings.getBoolValue(SettingsKeys::REMEMBER_UI_DIMENSIONS, SettingsKeys::REMEMBER_UI_DIMENSIONS_DEFAULT))
        return;
    const auto scale = static_cast<float>(static_cast<double>(content_height) / reference_height);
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
    surface.user_message().post_error(text);
}

void PluginUi::show_info_message(const juce::String& text)
{
    log(text);
    surface.user_message().post_info(text);
}
} // namespace vlmr
