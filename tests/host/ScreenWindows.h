#pragma once

#include <vector>

namespace vlmr::test
{
// A window the X server shows at the top level of the screen, in screen pixels.
struct ScreenWindow
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Every top-level window the X server shows now, whichever client made it: the plug-in's own
// framework copy makes its menus and dialogs with a connection of its own, so the host's
// desktop does not see them. Empty when no display can be opened.
std::vector<ScreenWindow> shown_windows();
// Whether a window manager runs on the screen (one that says so, as every EWMH one does).
bool window_manager_runs();
} // namespace vlmr::test
