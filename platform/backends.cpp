// Choice of the back end from the environment.
#include <cstdlib>
#include <string_view>

#include "platform/headless/headless_platform.h"
#include "platform/platform.h"
#include "platform/script_player.h"
#if TIDEWICKER_HAVE_WINDOW
#include "platform/window/window_platform.h"
#endif
#if TIDEWICKER_HAVE_TERMINAL
#include "platform/terminal/terminal_platform.h"
#endif

namespace tw::platform {

namespace {

std::unique_ptr<Platform> create_headless(std::string& error) {
  std::vector<ScriptCommand> script;
  if (!load_key_script(true, script, error)) return nullptr;
  return std::make_unique<HeadlessPlatform>(std::move(script), adapter_from_environment());
}

// The window; `automatic` when no display was named, which takes a real
// desktop display only.
std::unique_ptr<Platform> create_window([[maybe_unused]] bool automatic, std::string& error) {
#if TIDEWICKER_HAVE_WINDOW
  std::vector<ScriptCommand> script;
  if (!load_key_script(false, script, error)) return nullptr;
  return create_window_platform(std::move(script), adapter_from_environment(),
                                automatic ? WindowRequirement::desktop : WindowRequirement::any, error);
#else
  error = "this build has no window display (SDL2 was not found when it was built)";
  return nullptr;
#endif
}

bool terminal_reachable() {
#if TIDEWICKER_HAVE_TERMINAL
  return terminal_available();
#else
  return false;
#endif
}

std::unique_ptr<Platform> create_terminal(std::string& error) {
#if TIDEWICKER_HAVE_TERMINAL
  std::vector<ScriptCommand> script;
  if (!load_key_script(false, script, error)) return nullptr;
  return create_terminal_platform(std::move(script), adapter_from_environment(), error);
#else
  error = "this build has no terminal display (ncursesw was not found when it was built)";
  return nullptr;
#endif
}

}  // namespace

std::unique_ptr<Platform> create_platform(std::string& error) {
  const char* choice = std::getenv("TIDEWICKER_DISPLAY");
  const std::string_view name = choice == nullptr ? std::string_view{} : std::string_view(choice);
  if (name == "headless") return create_headless(error);
  if (name == "window") return create_window(false, error);
  if (name == "terminal") return create_terminal(error);
  if (!name.empty()) {
    error = "unknown TIDEWICKER_DISPLAY \"" + std::string(name) + "\" (use window, terminal or headless)";
    return nullptr;
  }
  std::string window_error;
  if (auto window = create_window(true, window_error)) return window;
  if (terminal_reachable()) return create_terminal(error);
  error = "no display: " + window_error +
          ", and standard input and output are not a terminal; set TIDEWICKER_DISPLAY=headless with a key "
          "script (TIDEWICKER_SCRIPT, or standard input)";
  return nullptr;
}

}  // namespace tw::platform
