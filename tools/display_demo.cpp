// SPDX-License-Identifier: GPL-2.0-or-later
// tw-display-demo: shows what a display back end can do, and logs what it
// receives.  The text screen has frames, the 16 colours on the 8
// backgrounds, a blinking text, every code page 437 glyph and a cursor; G
// switches to a graphics test picture (any key or a click goes back,
// Ctrl-Break too), C steps through cursor shapes, Esc quits.  Every key and
// mouse event is listed on the screen and, given a file name, written to it
// one line each ("key 0 72", "mouse 1 4 0" ...).
//
//   TIDEWICKER_DISPLAY=window|terminal|headless tw-display-demo [LOG]
#include <array>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/graphics/graphics.h"
#include "platform/platform.h"

namespace {

using namespace tw::platform;

constexpr std::array<CursorShape, 4> CURSOR_SHAPES = {{{6, 7}, {0, 7}, {4, 7}, {0x20, 0}}};
constexpr int LOG_TOP = 16, LOG_LINES = 6;

class Demo {
 public:
  Demo(Platform& platform, const char* log_path) : p_(platform) {
    if (log_path != nullptr) log_file_.open(log_path, std::ios::trunc);
    if (p_.mouse().reset().present != 0) {
      p_.mouse().set_handler(0x7F, [this](const MouseReport& r) { mouse_condition_ |= r.condition; });
      p_.mouse().set_ratio(48, 48);
    }
  }

  int run() {
    draw_text_screen();
    for (;;) {
      if (mouse_condition_ != 0) log_mouse();
      if (!p_.key_waiting()) {
        p_.wait_for_input(20);
        continue;
      }
      const KeyStroke key = p_.read_key();
      log("key " + std::to_string(key.ch) + " " + std::to_string(key.scan));
      if (key.ch == 27) return 0;
      if (key.ch == 'g' || key.ch == 'G') show_graphics();
      if (key.ch == 'c' || key.ch == 'C') next_cursor();
      draw_log();
    }
  }

 private:
  void put(int row, int col, const std::string& s, std::uint8_t attr) {
    for (std::size_t i = 0; i < s.size() && col + static_cast<int>(i) < TEXT_COLS; ++i)
      p_.text().at(row, col + static_cast<int>(i)) = Cell{static_cast<std::uint8_t>(s[i]), attr};
  }

  void frame(int top, int left, int bottom, int right, std::uint8_t attr) {
    for (int c = left + 1; c < right; ++c) p_.text().at(top, c) = p_.text().at(bottom, c) = Cell{205, attr};
    for (int r = top + 1; r < bottom; ++r) p_.text().at(r, left) = p_.text().at(r, right) = Cell{186, attr};
    p_.text().at(top, left) = Cell{201, attr};
    p_.text().at(top, right) = Cell{187, attr};
    p_.text().at(bottom, left) = Cell{200, attr};
    p_.text().at(bottom, right) = Cell{188, attr};
  }

  void draw_text_screen() {
    for (Cell& c : p_.text().cells) c = Cell{' ', 0x1E};
    frame(0, 0, 24, 79, 0x1E);
    put(0, 30, "\271 Display demo \314", 0x1E);
    put(2, 3, "Colours:", 0x1F);
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < 16; ++fg) put(2 + bg, 13 + fg * 2, "\376", static_cast<std::uint8_t>(bg << 4 | fg));
    put(2, 48, " Blinking ", 0xCE);
    put(3, 48, " Bright   ", 0x4E);
    put(5, 48, "Field: [          ]", 0x1F);
    for (int ch = 0; ch < 256; ++ch) p_.text().at(11 + ch / 64, 8 + ch % 64) = Cell{static_cast<std::uint8_t>(ch), 0x70};
    frame(LOG_TOP - 1, 2, LOG_TOP + LOG_LINES, 77, 0x6E);
    put(LOG_TOP - 1, 5, " Input ", 0x6E);
    put(23, 3, "G graphics   C cursor shape   Esc quit", 0x1E);
    p_.text().cursor_row = 5;
    p_.text().cursor_col = 56;
    p_.text().cursor_shape = CURSOR_SHAPES[cursor_index_];
    draw_log();
  }

  void next_cursor() {
    cursor_index_ = (cursor_index_ + 1) % CURSOR_SHAPES.size();
    p_.text().cursor_shape = CURSOR_SHAPES[cursor_index_];
  }

  void log(const std::string& line) {
    lines_.push_back(line);
    if (lines_.size() > LOG_LINES) lines_.pop_front();
    if (log_file_.is_open()) log_file_ << line << '\n' << std::flush;
  }

  void log_mouse() {
    const MouseMotion m = p_.mouse().read_motion();
    log("mouse " + std::to_string(mouse_condition_) + " " + std::to_string(m.dx) + " " + std::to_string(m.dy));
    mouse_condition_ = 0;
    draw_log();
  }

  void draw_log() {
    for (int i = 0; i < LOG_LINES; ++i) {
      std::string text = i < static_cast<int>(lines_.size()) ? lines_[static_cast<std::size_t>(i)] : "";
      text.resize(74, ' ');
      put(LOG_TOP + i, 3, text, 0x6F);
    }
  }

  void draw_test_picture(GraphicsContext& g) {
    const int w = g.max_x(), h = g.max_y();
    for (int c = 0; c < 16; ++c) {
      g.set_fill_style(FillStyle::solid, c);
      g.bar(c * 40, h / 2, c * 40 + 39, h * 3 / 4);
    }
    g.set_colour(15);
    g.rectangle(0, 0, w, h);
    g.set_colour(14);
    g.line(0, 0, w, h);
    g.line(0, h, w, 0);
    g.set_colour(12);
    g.set_text_justify(HorizontalJustify::centre, VerticalJustify::top);
    g.set_text_style(Font::triplex, TextDirection::horizontal, 4);
    g.out_text_xy(w / 2, 16, "Graphics test");
    g.set_text_style(Font::default_font, TextDirection::horizontal, 1);
    g.out_text_xy(w / 2, h - 20, "any key or a click: back;  Ctrl-Break: back");
  }

  void show_graphics() {
    GraphicsContext g;
    if (g.open(p_) != GraphicsError::ok) {
      log("no graphics adapter");
      return;
    }
    p_.set_break_handler_installed(true);
    draw_test_picture(g);
    mouse_condition_ = 0;
    // Like the chart's key loop: poll without waiting.
    for (;;) {
      if (p_.take_break()) {
        log("ctrl-break");
        break;
      }
      if (mouse_condition_ & ~mouse_condition::MOVED & 0x54) {
        log_mouse();
        break;
      }
      if (mouse_condition_ != 0) {
        const MouseMotion m = p_.mouse().read_motion();
        g.set_write_mode(WriteMode::exclusive_or);
        g.set_colour(15);
        g.line(320 + m.dx, 0, 320 + m.dx, g.max_y());
        g.set_write_mode(WriteMode::copy);
        log("mouse " + std::to_string(mouse_condition_) + " " + std::to_string(m.dx) + " " + std::to_string(m.dy));
        mouse_condition_ = 0;
      }
      if (p_.key_waiting()) {
        const KeyStroke key = p_.read_key();
        log("key " + std::to_string(key.ch) + " " + std::to_string(key.scan));
        break;
      }
    }
    p_.set_break_handler_installed(false);
    g.close();
  }

  Platform& p_;
  std::ofstream log_file_;
  std::deque<std::string> lines_;
  std::uint16_t mouse_condition_ = 0;
  std::size_t cursor_index_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto platform = create_platform("", error);
  if (!platform) {
    std::cerr << "tw-display-demo: " << error << '\n';
    return 2;
  }
  return Demo(*platform, argc > 1 ? argv[1] : nullptr).run();
}
