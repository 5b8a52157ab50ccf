// SPDX-License-Identifier: GPL-2.0-or-later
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
// This is the module tidewicker-window.so (display_module.h), which the
// program loads when the window is chosen.  No SDL type appears here: the
// back end is reached through Platform alone.
#pragma once

#include <type_traits>

#include "platform/display_module.h"

// Opens the window; nullptr and a reason in `request.error` when there is no
// display to open it on (with `request.desktop_only`, when SDL's video runs
// only on its offscreen or dummy drivers).
TIDEWICKER_DISPLAY_FACTORY tw::platform::Platform* tidewicker_create_window_platform(
    tw::platform::DisplayRequest& request);
static_assert(std::is_same_v<decltype(tidewicker_create_window_platform), tw::platform::DisplayFactory>,
              "the program calls the factory as a DisplayFactory");
