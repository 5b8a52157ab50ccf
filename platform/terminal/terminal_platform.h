// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal back end: the PC screen in a text terminal (curses), locally
// or over ssh.
//
// The 80 x 25 text screen is drawn centred in the terminal in its colours,
// code page 437 through its Unicode equivalents; keys come from the
// terminal's sequences as the PC's characters and scan codes (Alt as an Esc
// prefix), the mouse from xterm's mouse reporting, turned into mickeys.
// The chart is an image where the terminal shows them (the kitty graphics
// protocol, iTerm2 inline images, sixel), else character cells: its texts
// as text over braille dots.  A terminal smaller than 80 x 25 shows a
// message until it is made larger.  The terminal is put back as it was on
// every way out: a normal end, exit(), SIGINT, SIGTERM, SIGHUP, a crash.
//
// This is the module tidewicker-terminal.so (display_module.h), which the
// program loads when the terminal is chosen.  No curses type appears here:
// the back end is reached through Platform alone.
#pragma once

#include <type_traits>

#include "platform/display_module.h"

// Takes over the terminal of standard input and output; nullptr and a reason
// in `request.error` when they are not a terminal or curses cannot use it.
TIDEWICKER_DISPLAY_FACTORY tw::platform::Platform* tidewicker_create_terminal_platform(
    tw::platform::DisplayRequest& request);
static_assert(std::is_same_v<decltype(tidewicker_create_terminal_platform), tw::platform::DisplayFactory>,
              "the program calls the factory as a DisplayFactory");
