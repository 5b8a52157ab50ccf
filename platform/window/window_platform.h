// The window back end: the PC screen in a desktop window (SDL2).
//
// The 80 x 25 text screen is drawn with the VGA's 8 x 16 glyphs and 16
// colours, its cursor with the shape the program set, the graphics screen
// when graphics mode is on; the picture is scaled by a whole factor to fit
// the window.  Keys arrive as the PC's characters and scan codes, pointer
// motion as mickeys, clicks as button presses and releases.  A key script
// (TIDEWICKER_SCRIPT) may be played first, as in the headless back end,
// while the window really shows the screen; the user's input follows it.
//
// No SDL type appears here: the back end is reached through Platform alone.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/key_script.h"
#include "platform/platform.h"

namespace tw::platform {

enum class WindowRequirement {
  desktop,  // only a real desktop display will do (the automatic choice)
  any,      // any video driver SDL offers (TIDEWICKER_DISPLAY=window)
};

// Opens the window; nullptr and a reason in `error` when there is no
// display to open it on.
std::unique_ptr<Platform> create_window_platform(std::vector<ScriptCommand> script, GraphicsAdapter adapter,
                                                 WindowRequirement requirement, std::string& error);

}  // namespace tw::platform
