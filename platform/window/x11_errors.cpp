// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/window/x11_errors.h"

#if defined(TIDEWICKER_HAVE_X11)
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#endif

namespace tw::platform {

#if defined(TIDEWICKER_HAVE_X11)

namespace {

XErrorHandler previous_handler = nullptr;

int handle_x_error(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return previous_handler != nullptr ? previous_handler(display, error) : 0;
}

}  // namespace

void tolerate_messages_to_destroyed_windows() {
  static const bool installed = [] {
    previous_handler = XSetErrorHandler(handle_x_error);
    return true;
  }();
  (void)installed;
}

#else

void tolerate_messages_to_destroyed_windows() {}

#endif

}  // namespace tw::platform
