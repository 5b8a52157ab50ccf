// SPDX-License-Identifier: GPL-2.0-or-later
// The bytes a terminal sends, decoded into the PC's keystrokes and mouse
// events (internal to the terminal back end, free of curses so that it can
// be tested on its own).
//
// Understood: UTF-8 text (shown as code page 437 where it has a byte);
// the xterm, VT220, rxvt and Linux console sequences of the cursor,
// editing and function keys, with xterm's modifier parameter (Ctrl+Left is
// ESC [ 1 ; 5 D); Alt as an Esc prefix (ESC x is Alt-X); CSI u keys; the
// xterm mouse in SGR (1006) and in the original encoding; the answer to
// the primary device attributes query, and kitty graphics replies
// (ESC _ G ... ESC \).  An Esc that no other byte follows
// within ESCAPE_TIMEOUT_MS is the Esc key.  After a sequence introducer
// (ESC [, ESC O, ESC _) the rest may come slowly, over a slow link or in
// pieces: it is waited for SEQUENCE_TIMEOUT_MS from the last byte, and a
// sequence still incomplete then (a reply cut short) is dropped, never
// taken for keys; nor is one that another sequence or a control byte
// breaks off.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"
#include "platform/mouse_driver.h"

namespace tw::platform {

struct TerminalEvent {
  enum class Kind {
    key,                // `key`
    ctrl_c,             // Ctrl+C: Ctrl-Break in the chart, a request to quit elsewhere
    mouse_move,         // the pointer is now over cell (`col`, `row`)
    mouse_press,        // `button` went down over (`col`, `row`)
    mouse_release,      // `button` went up over (`col`, `row`)
    device_attributes,  // the terminal's answer to ESC [ c: `attributes`
    graphics_reply,     // a kitty graphics reply; `graphics_ok` when it says OK
  };
  Kind kind = Kind::key;
  KeyStroke key{};
  MouseButton button = MouseButton::left;
  int col = 0, row = 0;  // from 0
  std::vector<int> attributes;
  bool graphics_ok = false;

  friend bool operator==(const TerminalEvent&, const TerminalEvent&) = default;
};

class TerminalInputDecoder {
 public:
  static constexpr int ESCAPE_TIMEOUT_MS = 50;
  static constexpr int SEQUENCE_TIMEOUT_MS = 400;

  void feed(std::string_view bytes, std::int64_t now_ms);
  // The next complete event, if any.  A lone Esc is held until more bytes
  // arrive or ESCAPE_TIMEOUT_MS pass (then it is the Esc key), a begun
  // sequence until it is complete or SEQUENCE_TIMEOUT_MS pass (then it is
  // dropped).
  std::optional<TerminalEvent> next(std::int64_t now_ms);
  // Milliseconds until what is held times out; -1 when nothing is held.
  int ms_until_timeout(std::int64_t now_ms) const;

 private:
  enum class Status { event, skip, incomplete };
  struct Parsed {
    Status status = Status::skip;
    std::size_t length = 1;
    std::optional<TerminalEvent> event = std::nullopt;
  };
  // `quiet_ms`: how long no byte has come.
  Parsed parse(std::string_view s, std::int64_t quiet_ms);
  Parsed parse_escape(std::string_view s, std::int64_t quiet_ms);
  Parsed parse_csi(std::string_view s);
  Parsed parse_ss3(std::string_view s);
  Parsed parse_apc(std::string_view s);
  // How long what is held waits for the bytes that complete it.
  int hold_limit_ms() const;
  Parsed parse_mouse_x10(std::string_view s);

  std::string pending_;
  std::int64_t last_feed_ms_ = 0;
  MouseButton last_pressed_ = MouseButton::left;  // the original encoding's releases name no button
};

}  // namespace tw::platform
