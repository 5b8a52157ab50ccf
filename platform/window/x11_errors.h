// SPDX-License-Identifier: GPL-2.0-or-later
// Keeps one harmless X protocol error of SDL's from ending the program.
#pragma once

namespace tw::platform {

// SDL wakes a thread that waits for events by sending a message to its window
// over a second connection to the X server.  When the window is destroyed
// just after (the program ends), the server may handle the destruction first
// and answer the message with BadWindow, which Xlib's default handler turns
// into exit(1).  From this call on, BadWindow errors of X_SendEvent are
// ignored; every other X error goes to the handler that was in place.
// Does nothing where the window back end is built without Xlib.
void tolerate_messages_to_destroyed_windows();

}  // namespace tw::platform
