#pragma once
// The display goes away under the running program (the X server killed or crashed, a desktop
// session that died): Qt's X11 platform then ends the process at once with exit(), from inside the
// message loop, and no close step, signal or quit runs. The watch gives the program one call
// before that end, on the thread of the windows, while every window and the document still exist.
//
// Qt says why it ends just before it calls exit() ("The X11 connection broke ..."): each message
// on the windows' thread asks the X connection whether it has broken, whatever the words. Should
// the end come without a message (Xlib's own handler, another platform version), the same check
// runs once more when exit() calls the handlers registered with atexit(). Without an X11 display
// (Wayland, offscreen) nothing is watched.
#include <functional>

// Watches the display of the application object that exists now; onLoss runs at most once. One
// watch at a time; a second call replaces the first.
void watchDisplayLoss(std::function<void()> onLoss);
// Ends the watch, before the windows that onLoss writes from go.
void unwatchDisplayLoss();
