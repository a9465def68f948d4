#pragma once

#include <juce_core/juce_core.h>

// Keys of the per-user settings file, with the value a reader assumes when the
// file lacks the key. The settings file compares keys without regard to case.
namespace vlmr::SettingsKeys
{
// Sample folders as RecentlyOpenedFilesList writes them: paths joined by "\n", newest first.
inline const juce::String RECENTLY_USED_WAV_DIRS { "RECENTLY_USED_WAV_DIRS" };
inline const juce::String SHOW_TOOLTIPS { "SHOW_TOOLTIPS" };
inline const juce::String DISABLE_OPEN_GL { "DISABLE_OPEN_GL" };
// Editor height as a factor of the 800-pixel reference height.
inline const juce::String DEFAULT_UI_SCALE { "DEFAULT_UI_SCALE" };
inline const juce::String IGNORE_STORED_UI_SIZE { "IGNORE_STORED_UI_SIZE" };
inline const juce::String REMEMBER_UI_DIMENSIONS { "REMEMBER_UI_DIMENSIONS" };

constexpr bool SHOW_TOOLTIPS_DEFAULT = true;
// OpenGL stays off unless a user turns it on by hand in the settings file.
constexpr bool DISABLE_OPEN_GL_DEFAULT = true;
constexpr double DEFAULT_UI_SCALE_DEFAULT = 1.0;
constexpr bool IGNORE_STORED_UI_SIZE_DEFAULT = false;
constexpr bool REMEMBER_UI_DIMENSIONS_DEFAULT = false;

// Reserved: settings files of other versions may hold them; nothing here reads or writes them.
inline const juce::String MASTER_TUNE { "MASTER_TUNE" };
inline const juce::String SAVE_ON_NAME_CHANGE { "SAVE_ON_NAME_CHANGE" };
inline const juce::String INIT_PATCH { "INIT_PATCH" };
inline const juce::String FAVS { "FAVS" };
inline const juce::String SAVE_SAMPLES_IN_PATCH { "SAVE_SAMPLES_IN_PATCH" };
inline const juce::String LANE_SRC_DIRS { "LANE_SRC_DIRS" };
inline const juce::String LANE_SRC_SAVE_DIR { "LANE_SRC_SAVE_DIR" };
inline const juce::String USER_PATCH_DIRS { "USER_PATCH_DIRS" };
inline const juce::String USER_PATCH_SAVE_DIR { "USER_PATCH_SAVE_DIR" };
inline const juce::String PACK_DIRS { "PACK_DIRS" };
inline const juce::String SORT_PATCHES_STRICTLY_ALPHABETICAL { "SORT_PATCHES_STRICTLY_ALPHABETICAL" };
} // namespace vlmr::SettingsKeys
