#pragma once

namespace vlmr::test
{
// A real left click at a screen position through the X server's test extension, as a user's
// mouse makes it; false when no display can be opened.
bool click_screen(int x, int y);
// Moves the pointer there without a click, as a user's hand does before clicking a menu item.
bool move_screen_pointer(int x, int y);
// Presses or releases the left button where the pointer is: a drag is a press, moves and a
// release, with the host's message loop running between them.
bool set_screen_button(bool down);
// Presses and releases the keys of the text on the focused window, one after the other, as a
// user types: lower-case letters, digits, spaces and '\n' for Return.
bool type_screen_key(char key);
} // namespace vlmr::test
