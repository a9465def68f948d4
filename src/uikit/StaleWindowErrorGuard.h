#pragma once

// Xlib's own name for a connection (its Display), declared here so that Xlib's macros stay out of
// every source that includes this header.
struct _XDisplay; // NOLINT(bugprone-reserved-identifier)

namespace vlmr
{
// Keeps an X error about a window that no longer exists, raised on the framework's own X
// connection, from ending the host. The framework installs its X error handler in standalone
// applications only, so in a plug-in such an error reaches the host's handler, and GTK's ends the
// process: under openbox a focus-out that arrives after the editor's close asks (XQueryTree) about
// a window of the window manager that the close has just destroyed.
// While a connection is guarded, our handler sits in front of the one installed before it: a
// BadWindow error on the guarded connection goes no further (the first few a connection are logged
// a line each, the rest counted in one line as it closes); every other error, on every connection,
// reaches the handler before ours unchanged (or Xlib's default, which prints and exits, if there was
// none). A connection stays guarded until it closes: the framework keeps its connection beyond the
// last editor while instances remain, and errors about requests made while an editor was open may
// arrive as late as the connection's last sync, when it closes. The handler is taken out then, or
// as the process exits, and only if it is still the installed one, checked and put back under
// Xlib's own lock: a handler installed after ours may pass errors on to it, so it stays, and ours
// with it. Since such a chain may reach ours at any later time, the library that holds it stays
// loaded once it has been installed.
// Threads: the guard calls run on the message thread; the handler runs on whichever thread Xlib
// reports an error on and reads only atomics; the take-out runs on the thread that closes the
// connection.
class StaleWindowErrorGuard
{
public:
    // Guards the framework's connection; every editor calls it as it opens. A connection that is
    // guarded already stays as it is.
    static void guard_framework_display();
    // Guards one connection until XCloseDisplay closes it, in place of the one guarded before.
    static void guard_display(_XDisplay* display);

    StaleWindowErrorGuard() = delete;
};
} // namespace vlmr
