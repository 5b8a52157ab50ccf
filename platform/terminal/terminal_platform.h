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
// No curses type appears here: the back end is reached through Platform alone.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/key_script.h"
#include "platform/platform.h"

namespace tw::platform {

// Whether standard input and output are both terminals.
bool terminal_available();

std::unique_ptr<Platform> create_terminal_platform(std::vector<ScriptCommand> script, GraphicsAdapter adapter,
                                                   std::string& error);

}  // namespace tw::platform
