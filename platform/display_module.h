// SPDX-License-Identifier: GPL-2.0-or-later
// The seam between a program and its display modules.
//
// The window (SDL2) and the terminal (ncursesw) back ends are shared modules,
// tidewicker-window.so and tidewicker-terminal.so, that a program loads
// (dlopen) only when that display is chosen: a headless run or a batch tool
// never maps SDL, curses or the libraries they pull in.  Each module exports
// one C function that makes its Platform; the program finds it by name
// (`WINDOW_MODULE` ...) in the modules' directory beside the program
// (module_loader.h).
//
// Module and program come from the same build: the request and Platform
// cross the seam as C++ objects, and each module carries its own copy of the
// platform layer it uses, with every symbol but its factory kept inside it.
#pragma once

#include <string>
#include <vector>

#include "platform/headless/key_script.h"
#include "platform/platform.h"

namespace tw::platform {

// What the program hands to a module's factory, and the reason it gives back
// when it makes no Platform.
struct DisplayRequest {
  std::vector<ScriptCommand> script;  // played before the user's input
  GraphicsAdapter adapter = GraphicsAdapter::vga;
  // The window: only a real desktop display will do (the automatic choice);
  // otherwise any video driver SDL offers.  The program itself checks that
  // DISPLAY or WAYLAND_DISPLAY names one before it loads the module.
  bool desktop_only = false;
  std::string error;  // set when the factory returns nullptr
};

// A module and the name of its factory.
struct DisplayModule {
  const char* file;     // in the modules' directory
  const char* factory;  // an extern "C" function of type DisplayFactory
};
inline constexpr DisplayModule WINDOW_MODULE{"tidewicker-window.so", "tidewicker_create_window_platform"};
inline constexpr DisplayModule TERMINAL_MODULE{"tidewicker-terminal.so", "tidewicker_create_terminal_platform"};

// A factory: a new Platform, which the caller owns (and deletes through
// Platform's virtual destructor), or nullptr and `request.error`.
using DisplayFactory = Platform*(DisplayRequest& request);

}  // namespace tw::platform

// The factories' definitions are marked with this: the only symbols a module exports.
#define TIDEWICKER_DISPLAY_FACTORY extern "C" __attribute__((visibility("default")))
