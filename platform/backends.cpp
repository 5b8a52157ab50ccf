// SPDX-License-Identifier: GPL-2.0-or-later
// Choice of the back end from the environment.  The headless back end is
// part of the program; the window and the terminal are modules loaded only
// when chosen (module_loader.h), so that a headless run maps none of their
// libraries.
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string_view>

#include "platform/display_module.h"
#include "platform/headless/headless_platform.h"
#include "platform/module_loader.h"
#include "platform/platform.h"
#include "platform/script_player.h"

namespace tw::platform {

namespace {

// What a user without the window's module is told: on Debian the window is
// a package of its own, so that the terminal and the batch programs can be
// had without SDL and X.
constexpr const char* WINDOW_PACKAGE_HINT =
    "the window display needs the package tidewicker-window (apt install tidewicker-window)";

std::unique_ptr<Platform> create_headless(GraphicsAdapter adapter, std::string& error) {
  std::vector<ScriptCommand> script;
  if (!load_key_script(true, script, error)) return nullptr;
  return std::make_unique<HeadlessPlatform>(std::move(script), adapter);
}

// The Platform of a display module; `failure` goes before the reason when
// the module itself cannot be had ("cannot open a window"), and `missing`
// tells that its file is not there.
std::unique_ptr<Platform> create_from_module(const DisplayModule& module, const char* failure, DisplayRequest request,
                                             std::string& error, bool& missing) {
  DisplayFactory* factory = load_display_module(module, error, &missing);
  if (factory == nullptr) {
    error = failure + (": " + error);
    return nullptr;
  }
  std::unique_ptr<Platform> platform(factory(request));
  if (!platform) error = std::move(request.error);
  return platform;
}

// An environment variable that is set to something (an empty DISPLAY names no display).
[[maybe_unused]] bool named_in_environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// The window; `automatic` when no display was named, which takes a real
// desktop display only.  `missing` tells that the window's module is not
// installed.
std::unique_ptr<Platform> create_window([[maybe_unused]] bool automatic, [[maybe_unused]] GraphicsAdapter adapter,
                                        std::string& error, bool& missing) {
  missing = false;
#if TIDEWICKER_HAVE_WINDOW
  DisplayRequest request;
  if (!load_key_script(false, request.script, error)) return nullptr;
  // Without a desktop display the window module is not even loaded.
  if (automatic && !named_in_environment("DISPLAY") && !named_in_environment("WAYLAND_DISPLAY")) {
    error = "no desktop display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return nullptr;
  }
  request.adapter = adapter;
  request.desktop_only = automatic;
  auto window = create_from_module(WINDOW_MODULE, "cannot open a window", std::move(request), error, missing);
  if (missing) error += std::string("; ") + WINDOW_PACKAGE_HINT;
  return window;
#else
  error = "this build has no window display (SDL2 was not found when it was built)";
  return nullptr;
#endif
}

bool terminal_reachable() {
#if TIDEWICKER_HAVE_TERMINAL
  return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1;
#else
  return false;
#endif
}

std::unique_ptr<Platform> create_terminal([[maybe_unused]] GraphicsAdapter adapter, std::string& error) {
#if TIDEWICKER_HAVE_TERMINAL
  DisplayRequest request;
  if (!load_key_script(false, request.script, error)) return nullptr;
  request.adapter = adapter;
  bool missing = false;
  return create_from_module(TERMINAL_MODULE, "cannot use the terminal", std::move(request), error, missing);
#else
  error = "this build has no terminal display (ncursesw was not found when it was built)";
  return nullptr;
#endif
}

}  // namespace

std::unique_ptr<Platform> create_platform(std::string_view display, std::string& error) {
  GraphicsAdapter adapter{};
  if (!adapter_from_environment(adapter, error)) return nullptr;
  std::string_view name = display;
  if (name.empty()) {
    const char* choice = std::getenv("TIDEWICKER_DISPLAY");
    if (choice != nullptr) name = choice;
  }
  bool window_missing = false;
  if (name == "headless") return create_headless(adapter, error);
  if (name == "window") return create_window(false, adapter, error, window_missing);
  if (name == "terminal") return create_terminal(adapter, error);
  if (!name.empty()) {
    error = "unknown TIDEWICKER_DISPLAY \"" + std::string(name) + "\" (use window, terminal or headless)";
    return nullptr;
  }
  std::string window_error;
  if (auto window = create_window(true, adapter, window_error, window_missing)) return window;
  if (terminal_reachable()) {
    // A desktop display is there, but the window is not installed: say how
    // to get it, on the user's screen before the terminal takes it over.
    if (window_missing) std::cerr << "tidewicker: " << WINDOW_PACKAGE_HINT << "; using the terminal\n";
    return create_terminal(adapter, error);
  }
  error = "no display: " + window_error +
          ", and standard input and output are not a terminal; set TIDEWICKER_DISPLAY=headless with a key "
          "script (TIDEWICKER_SCRIPT, or standard input)";
  return nullptr;
}

}  // namespace tw::platform
