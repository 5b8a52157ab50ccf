// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/show_message.h"

namespace tw {

namespace {
constexpr int MESSAGE_TOP = 11;
constexpr int MESSAGE_BOTTOM = 13;
constexpr int SCREEN_COLS = 80;
}  // namespace

InputKey show_message(TextUi& ui, std::string_view text) {
  const int length = static_cast<int>(text.size());
  // A 40-character text gives columns 18 to 60, so 41 inside the frame: the spare one keeps the
  // text off the last inside column, where writing would scroll the line away.
  const int left = (SCREEN_COLS - 4 - length) / 2;
  const int right = (length + SCREEN_COLS) / 2;
  const WindowHandle box = ui.open_shadowed_window(MESSAGE_TOP, left, MESSAGE_BOTTOM, right, FRAME_SINGLE);
  ui.window_print(box, text);
  const InputKey key = ui.wait_key(false);
  ui.close_shadowed_window(box);
  return key;
}

int answer_letter(const InputKey& key) {
  if (key.extended) return 0;
  // Other codes pass unchanged, so callers can also compare the answer with Enter or Esc.
  return key.code >= 'a' && key.code <= 'z' ? key.code - 'a' + 'A' : key.code;
}

}  // namespace tw
