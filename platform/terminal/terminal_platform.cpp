// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal/terminal_platform.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <string_view>

#include "platform/cp437.h"
#include "platform/interactive_platform.h"
#include "platform/screen_dump.h"
#include "platform/screen_image.h"
#include "platform/terminal/size_message.h"
#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_picture.h"

// Last: the terminfo header defines macros named like ordinary words.
#include <term.h>

namespace tw::platform {

namespace {

constexpr int INPUT_FD = 0;
constexpr int OUTPUT_FD = 1;
// While the program polls without waiting, the screen is shown at most this
// often; an image, which is large, less often.
constexpr std::int64_t TEXT_PRESENT_PERIOD_US = 30000;
constexpr std::int64_t IMAGE_PRESENT_PERIOD_US = 80000;
// How long start-up waits for the terminal to say which images it shows.
constexpr int DEVICE_ATTRIBUTES_WAIT_MS = 300;
constexpr int SIXEL_ATTRIBUTE = 4;
// The number of the chart's image in the kitty graphics protocol.
constexpr int KITTY_IMAGE_ID = 7431;

// Mouse reporting: button presses and releases, all motion, SGR encoding.
constexpr std::string_view MOUSE_ON = "\x1B[?1000h\x1B[?1003h\x1B[?1006h";
constexpr std::string_view MOUSE_OFF = "\x1B[?1006l\x1B[?1003l\x1B[?1000l";

// ---------------------------------------------------------------------------
// Putting the terminal back.  Signal handlers may run at any moment, so what
// they need is prepared in advance and used through async-signal-safe calls
// only (write, tcsetattr, sigaction, raise).

struct TerminalRestore {
  termios saved{};
  bool have_saved = false;
  char reset[512] = {};
  std::size_t reset_length = 0;
  // Blanks the program's page before it is left: a terminal that resizes
  // the saved screen when the page goes (tmux, after the window grew) would
  // otherwise carry the page's rows over onto the user's own screen.  It is
  // part of `reset` too, from `blank_at` on.
  char blank[64] = {};
  std::size_t blank_length = 0;
  std::size_t blank_at = 0;
  volatile sig_atomic_t active = 0;
};
TerminalRestore g_restore;

volatile sig_atomic_t g_quit_signal = 0;       // SIGINT (outside the chart), SIGTERM or SIGHUP arrived
volatile sig_atomic_t g_break_signal = 0;      // SIGINT while the chart's break handler is installed
volatile sig_atomic_t g_break_installed = 0;   // mirrors Platform::break_handler_installed
volatile sig_atomic_t g_resized = 0;

constexpr int STOP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
struct sigaction g_previous[NSIG];

void write_all(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd, data, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, 100);
        continue;
      }
      return;
    }
    data += n;
    length -= static_cast<std::size_t>(n);
  }
}

void blank_program_screen() { write_all(OUTPUT_FD, g_restore.blank, g_restore.blank_length); }

// Puts the terminal back: its modes, and (unless curses has already left
// the program's page, and the user's screen must not be blanked) the
// prepared string.
void restore_terminal_now(bool page_left = false) {
  if (!g_restore.active) return;
  g_restore.active = 0;
  if (page_left) {
    write_all(OUTPUT_FD, g_restore.reset, g_restore.blank_at);
    const std::size_t after = g_restore.blank_at + g_restore.blank_length;
    write_all(OUTPUT_FD, g_restore.reset + after, g_restore.reset_length - after);
  } else {
    write_all(OUTPUT_FD, g_restore.reset, g_restore.reset_length);
  }
  if (g_restore.have_saved) ::tcsetattr(INPUT_FD, TCSANOW, &g_restore.saved);
}

void restore_at_exit() { restore_terminal_now(); }

[[noreturn]] void leave_by_signal(int sig) {
  restore_terminal_now();
  struct sigaction default_action{};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  ::sigaction(sig, &default_action, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, sig);
  ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  ::raise(sig);
  ::_exit(128 + sig);
}

void on_stop_signal(int sig) {
  if (sig == SIGINT && g_break_installed) {
    g_break_signal = 1;
    return;
  }
  if (g_quit_signal != 0) leave_by_signal(sig);  // asked twice: leave at once
  g_quit_signal = sig;
}

void on_crash_signal(int sig) {
  restore_terminal_now();
  // The handler that was there before (the default action, or a sanitizer's
  // report) takes the signal again as soon as this one returns.
  ::sigaction(sig, &g_previous[sig], nullptr);
  ::raise(sig);
}

void on_resize_signal(int) { g_resized = 1; }

void install_handler(int sig, void (*handler)(int)) {
  struct sigaction action{};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  ::sigaction(sig, &action, &g_previous[sig]);
}

void install_signal_handlers() {
  for (int sig : STOP_SIGNALS) install_handler(sig, on_stop_signal);
  for (int sig : CRASH_SIGNALS) install_handler(sig, on_crash_signal);
  install_handler(SIGWINCH, on_resize_signal);
}

void remove_signal_handlers() {
  for (int sig : STOP_SIGNALS) ::sigaction(sig, &g_previous[sig], nullptr);
  for (int sig : CRASH_SIGNALS) ::sigaction(sig, &g_previous[sig], nullptr);
  ::sigaction(SIGWINCH, &g_previous[SIGWINCH], nullptr);
}

// A terminfo string capability, or nullptr when the terminal lacks it.
const char* capability(const char* name) {
  char* value = tigetstr(name);
  return value == nullptr || value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

template <std::size_t N>
void append_to(char (&buffer)[N], std::size_t& length, std::string_view text) {
  const std::size_t n = std::min(N - length, text.size());
  std::memcpy(buffer + length, text.data(), n);
  length += n;
}

void append_reset(std::string_view text) { append_to(g_restore.reset, g_restore.reset_length, text); }

// ---------------------------------------------------------------------------

bool names_utf8(std::string_view codeset) {
  std::string lower;
  for (const char c : codeset) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
}

bool utf8_locale() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && names_utf8(codeset);
}

// The locale the user asked for the character type, with the environment's
// precedence: LC_ALL, then LC_CTYPE, then LANG.
std::string_view requested_ctype_locale() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return value;
  }
  return "C";
}

// Whether the terminal gets UTF-8: the character type of the user's locale
// decides (so LANG=C or LC_ALL=C give ASCII).  A UTF-8 locale that is not
// installed here becomes C.UTF-8, which has the same character type.
bool take_character_type_from_locale() {
  // Only the character type follows the user's locale: numbers and the like
  // stay as the program writes them.
  if (std::setlocale(LC_CTYPE, "") == nullptr) {
    if (!names_utf8(requested_ctype_locale()) || std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
      std::setlocale(LC_CTYPE, "C");
    }
  }
  return utf8_locale();
}

class TerminalPlatform final : public InteractivePlatform {
 public:
  TerminalPlatform(SCREEN* screen, bool utf8, ChartRequest chart_request, std::vector<ScriptCommand> script,
                   GraphicsAdapter adapter)
      : InteractivePlatform(std::move(script), adapter, TEXT_PRESENT_PERIOD_US), screen_(screen), utf8_(utf8) {
    colour_count_ = has_colors() ? std::max(COLORS, 0) : 0;
    cursor_shape_set_ = capability("Ss");
    write_all(OUTPUT_FD, MOUSE_ON.data(), MOUSE_ON.size());
    if (chart_request == ChartRequest::automatic || chart_request == ChartRequest::image) ask_for_pictures();
    chart_picture_ = choose_chart_picture(chart_request, answers_, iterm2_images_by_name());
    // A kitty image lies above the text, on no page: it must go on every way out.
    if (chart_picture_ == ChartPicture::kitty) append_reset(kitty_delete(KITTY_IMAGE_ID));
    check_size();
  }

  ~TerminalPlatform() override {
    // After release_display the terminal is the user's again and may carry
    // a message: curses must not touch it any more (leaving its page a
    // second time would put the cursor back over the message).
    if (!released_) {
      write_all(OUTPUT_FD, MOUSE_OFF.data(), MOUSE_OFF.size());
      take_image_away();
      if (const char* reset_shape = capability("Se")) putp(reset_shape);
      curs_set(1);
      blank_program_screen();
      endwin();
    }
    delscreen(screen_);
    restore_terminal_now(true);
    remove_signal_handlers();
  }

  // The message that follows must land on the user's own screen, not on the
  // full-screen page that leaving restores away.
  void release_display() override {
    if (released_) return;
    released_ = true;
    take_image_away();
    blank_program_screen();
    endwin();
    restore_terminal_now(true);
  }

 protected:
  void graphics_mode_changed() override {
    full_redraw_ = true;
    motion_residue_x_ = motion_residue_y_ = 0;
    if (graphics() == nullptr) take_image_away();
    // An image is large: while the chart is drawn it is sent less often.
    set_poll_present_period_us(graphics() != nullptr && chart_picture_ != ChartPicture::cells ? IMAGE_PRESENT_PERIOD_US
                                                                                             : TEXT_PRESENT_PERIOD_US);
    show(true);
  }

 private:
  // --- input ---------------------------------------------------------------

  void pump_events() override { pump_input(0); }
  void wait_for_host(int timeout_ms) override { pump_input(timeout_ms); }

  [[noreturn]] void give_up() override {
    restore_terminal_now();
    std::cerr << "tidewicker: asked to quit, but the program did not end; giving up\n";
    std::fflush(nullptr);
    std::_Exit(3);
  }

  // Reads what the terminal sent, waiting up to timeout_ms for the first byte.
  void pump_input(int timeout_ms) {
    g_break_installed = break_handler_installed() ? 1 : 0;
    const int held = decoder_.ms_until_timeout(monotonic_ms());
    if (held >= 0) timeout_ms = std::min(timeout_ms, held);
    pollfd p{INPUT_FD, POLLIN, 0};
    if (!input_closed_ && ::poll(&p, 1, std::max(0, timeout_ms)) > 0) {
      char buffer[4096];
      const ssize_t n = ::read(INPUT_FD, buffer, sizeof buffer);
      if (n > 0) decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)), monotonic_ms());
      else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        input_closed_ = true;  // the terminal went away
        request_quit();
      }
    } else if (input_closed_ && timeout_ms > 0) {
      ::poll(nullptr, 0, timeout_ms);
    }
    take_signals();
    while (auto event = decoder_.next(monotonic_ms())) handle_event(*event);
    give_up_when_overdue();
  }

  void take_signals() {
    if (g_break_signal) {
      g_break_signal = 0;
      signal_break();
    }
    if (g_quit_signal) request_quit();
    if (g_resized) {
      g_resized = 0;
      winsize size{};
      if (::ioctl(OUTPUT_FD, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        resizeterm(size.ws_row, size.ws_col);
      check_size();
      full_redraw_ = true;
      show(true);
    }
  }

  void handle_event(const TerminalEvent& event) {
    switch (event.kind) {
      case TerminalEvent::Kind::key:
        if (!too_small_) push_key(event.key);
        break;
      case TerminalEvent::Kind::ctrl_c:
        // Ctrl-Break in the chart; elsewhere what a terminal user means by it: quit.
        if (break_handler_installed()) signal_break();
        else request_quit();
        break;
      case TerminalEvent::Kind::mouse_move: mouse_at(event.col, event.row); break;
      case TerminalEvent::Kind::mouse_press:
        mouse_at(event.col, event.row);
        if (!too_small_) mouse().hardware_press(event.button);
        break;
      case TerminalEvent::Kind::mouse_release:
        mouse_at(event.col, event.row);
        if (!too_small_) mouse().hardware_release(event.button);
        break;
      case TerminalEvent::Kind::device_attributes:
        device_attributes_seen_ = true;
        answers_.sixel = std::find(event.attributes.begin(), event.attributes.end(), SIXEL_ATTRIBUTE) !=
                         event.attributes.end();
        break;
      case TerminalEvent::Kind::graphics_reply: answers_.kitty_images = answers_.kitty_images || event.graphics_ok; break;
    }
  }

  // Cell motion becomes mickeys: a cell is so many of the driver's virtual
  // pixels (8 x 8 in text mode, where the virtual screen is 640 x 200), and
  // the ratio is mickeys per 8 virtual pixels.
  void mouse_at(int col, int row) {
    if (!last_mouse_cell_) {
      last_mouse_cell_ = {col, row};
      return;
    }
    const int dcol = col - last_mouse_cell_->first;
    const int drow = row - last_mouse_cell_->second;
    last_mouse_cell_ = {col, row};
    if ((dcol == 0 && drow == 0) || too_small_) return;
    long long x_numerator = 8, x_denominator = 1, y_numerator = 8, y_denominator = 1;
    if (graphics() != nullptr) {
      x_numerator = graphics()->width(), x_denominator = std::max(1, graphics_cells_.first);
      y_numerator = graphics()->height(), y_denominator = std::max(1, graphics_cells_.second);
    }
    motion_residue_x_ += dcol * x_numerator * mouse().horizontal_ratio();
    motion_residue_y_ += drow * y_numerator * mouse().vertical_ratio();
    const long long dx = motion_residue_x_ / (x_denominator * 8);
    const long long dy = motion_residue_y_ / (y_denominator * 8);
    motion_residue_x_ -= dx * x_denominator * 8;
    motion_residue_y_ -= dy * y_denominator * 8;
    if (dx != 0 || dy != 0) mouse().hardware_motion(static_cast<int>(dx), static_cast<int>(dy));
  }

  // Asks which images the terminal shows: the kitty graphics query, then
  // the device attributes, which every terminal answers, after its answer
  // to the first where it has one.  The Linux console is not asked about
  // kitty images: it would show the query's letters.
  void ask_for_pictures() {
    static constexpr std::string_view PRIMARY_DEVICE_ATTRIBUTES = "\x1B[c";
    const char* term = std::getenv("TERM");
    std::string query;
    if (term == nullptr || !std::string_view(term).starts_with("linux")) query += KITTY_QUERY;
    query += PRIMARY_DEVICE_ATTRIBUTES;
    write_all(OUTPUT_FD, query.data(), query.size());
    const std::int64_t end = monotonic_ms() + DEVICE_ATTRIBUTES_WAIT_MS;
    for (std::int64_t now = monotonic_ms(); !device_attributes_seen_ && now < end && !input_closed_;
         now = monotonic_ms())
      pump_input(static_cast<int>(end - now));
  }

  // --- output --------------------------------------------------------------

  void check_size() {
    const bool small = LINES < TEXT_ROWS || COLS < TEXT_COLS;
    if (small != too_small_) full_redraw_ = true;
    too_small_ = small;
  }

  // Draws the screen when it changed since it was last shown (or always, with `force`).
  void show(bool force) override {
    const bool in_graphics = graphics() != nullptr;
    const bool same = !full_redraw_ && shown_graphics_ == in_graphics &&
                      (in_graphics ? shown_pixels_ == graphics()->pixels() && shown_texts_ == graphics()->texts() &&
                                         shown_cursor_line_ == graphics()->cursor_line()
                                   : shown_text_.cells == text().cells && shown_text_.cursor_row == text().cursor_row &&
                                         shown_text_.cursor_col == text().cursor_col &&
                                         shown_text_.cursor_shape == text().cursor_shape);
    if (same && !force) return;
    if (too_small_) {
      take_image_away();  // it would lie over the message
      show_size_message();
    } else if (in_graphics) {
      show_graphics();
    } else {
      show_text();
    }
    full_redraw_ = false;
    shown_graphics_ = in_graphics;
    if (in_graphics) {
      shown_pixels_ = graphics()->pixels();
      shown_texts_ = graphics()->texts();
      shown_cursor_line_ = graphics()->cursor_line();
    } else {
      shown_text_ = text();
    }
    presented();
  }

  void show_size_message() {
    erase();
    curs_set(0);
    const std::vector<std::string> message = size_message_lines(COLS, LINES);
    const int top = std::max(0, (LINES - static_cast<int>(message.size())) / 2);
    attron(A_BOLD);
    for (std::size_t i = 0; i < message.size(); ++i) {
      const int row = top + static_cast<int>(i);
      mvaddnstr(row, std::max(0, (COLS - static_cast<int>(message[i].size())) / 2), message[i].c_str(), COLS);
    }
    attroff(A_BOLD);
    refresh();
  }

  void show_text() {
    if (full_redraw_) clearok(curscr, TRUE);
    erase();
    const int top = (LINES - TEXT_ROWS) / 2;
    const int left = (COLS - TEXT_COLS) / 2;
    for (int row = 0; row < TEXT_ROWS; ++row)
      for (int col = 0; col < TEXT_COLS; ++col) put_cell(top + row, left + col, text().at(row, col));
    show_cursor(top, left);
    refresh();
  }

  void put_cell(int y, int x, Cell cell) {
    const char32_t cp = cp437_to_unicode(cell.ch);
    wchar_t glyph[2] = {utf8_ ? static_cast<wchar_t>(cp) : static_cast<wchar_t>(ascii_stand_in(cp)), 0};
    attr_t attrs = (cell.attr & 0x80) != 0 ? A_BLINK : A_NORMAL;
    short pair = 0;
    const int foreground = cell.attr & 15;
    const int background = (cell.attr >> 4) & 7;
    if (colour_count_ >= 8) {
      pair = colour_pair(terminal_colour(foreground, colour_count_), terminal_colour(background, colour_count_));
      if (colour_count_ < 16 && (foreground & 8) != 0) attrs |= A_BOLD;
    } else {
      if (background != 0) attrs |= A_REVERSE;
      if ((foreground & 8) != 0) attrs |= A_BOLD;
    }
    cchar_t c;
    setcchar(&c, glyph, attrs, pair, nullptr);
    mvadd_wch(y, x, &c);
  }

  short colour_pair(int foreground, int background) {
    const int key = foreground * 256 + background;
    if (auto found = pairs_.find(key); found != pairs_.end()) return found->second;
    const int next = static_cast<int>(pairs_.size()) + 1;
    if (next >= COLOR_PAIRS || next > 32767) return 0;
    init_pair(static_cast<short>(next), static_cast<short>(foreground), static_cast<short>(background));
    pairs_.emplace(key, static_cast<short>(next));
    return static_cast<short>(next);
  }

  // The text cursor where the terminal can show it: visible or not, and
  // (where the terminal takes the shape sequence) a bar or a block.
  void show_cursor(int top, int left) {
    const CursorLines shape = cursor_lines(text().cursor_shape);
    if (!shape.visible || !TextScreen::inside(text().cursor_row, text().cursor_col)) {
      curs_set(0);
      return;
    }
    const bool thin = shape.start <= shape.end && shape.end - shape.start < TEXT_CELL_HEIGHT / 4;
    if (cursor_shape_set_ != nullptr && thin != shown_thin_cursor_) {
      putp(tiparm(cursor_shape_set_, thin ? 3 : 1));  // blinking underline or blinking block
      shown_thin_cursor_ = thin;
    }
    curs_set(thin ? 1 : 2);
    move(top + text().cursor_row, left + text().cursor_col);
  }

  void show_graphics() {
    switch (chart_picture_) {
      case ChartPicture::sixel:
        if (show_sixel()) return;
        break;  // too small for a whole factor: in cells
      case ChartPicture::kitty:
      case ChartPicture::iterm2:
        if (show_png_image()) return;
        break;
      case ChartPicture::cells: break;
    }
    show_cells();
  }

  // The chart in character cells: its texts as text, the rest in braille
  // dots (terminal_picture.h), centred.
  void show_cells() {
    if (full_redraw_) clearok(curscr, TRUE);
    erase();
    curs_set(0);
    const CellPicture picture =
        cell_picture(*graphics(), COLS, LINES, utf8_ ? CellCharacters::unicode : CellCharacters::ascii);
    graphics_cells_ = {picture.cols, picture.rows};
    const int top = (LINES - picture.rows) / 2;
    const int left = (COLS - picture.cols) / 2;
    for (int row = 0; row < picture.rows; ++row)
      for (int col = 0; col < picture.cols; ++col) put_chart_cell(top + row, left + col, picture.at(col, row));
    refresh();
  }

  void put_chart_cell(int y, int x, const ChartCell& cell) {
    wchar_t glyph[2] = {static_cast<wchar_t>(cell.glyph), 0};
    attr_t attrs = A_NORMAL;
    short pair = 0;
    if (colour_count_ >= 8) {
      pair = colour_pair(terminal_colour(cell.foreground, colour_count_), terminal_colour(cell.background, colour_count_));
      if (colour_count_ < 16 && (cell.foreground & 8) != 0) attrs |= A_BOLD;
    } else {
      // Without colours, filled cells and the cursor's column show in reverse.
      if (cell.background != 0) attrs |= A_REVERSE;
      if ((cell.foreground & 8) != 0) attrs |= A_BOLD;
    }
    cchar_t c;
    setcchar(&c, glyph, attrs, pair, nullptr);
    mvadd_wch(y, x, &c);
  }

  // The chart as a PNG in the kitty or the iTerm2 protocol, which the
  // terminal scales into the cells given: as large as fits in the chart's
  // shape, centred.  iTerm2 moves the cursor below the image, so its last
  // row stays free (the screen would scroll).  Gives false when the
  // picture cannot be encoded, so the cells stand in.
  bool show_png_image() {
    std::string png, error;
    if (!encode_png(*graphics(), png, error)) return false;
    winsize size{};
    ::ioctl(OUTPUT_FD, TIOCGWINSZ, &size);
    const bool kitty = chart_picture_ == ChartPicture::kitty;
    const ImagePlacement place = fit_image(COLS, LINES, size.ws_xpixel, size.ws_ypixel, graphics()->width(),
                                           shown_height(*graphics()), kitty ? 0 : 1);
    graphics_cells_ = {place.cols, place.rows};
    if (full_redraw_) {
      clearok(curscr, TRUE);
      erase();
      curs_set(0);
      refresh();
    }
    std::string out = "\x1B[" + std::to_string(place.row + 1) + ';' + std::to_string(place.col + 1) + 'H';
    out += kitty ? kitty_image(png, place.cols, place.rows, KITTY_IMAGE_ID) : iterm2_image(png, place.cols, place.rows);
    write_all(OUTPUT_FD, out.data(), out.size());
    kitty_image_shown_ = kitty_image_shown_ || kitty;
    return true;
  }

  // A kitty image stays above whatever is drawn after it: it goes when the
  // chart does.
  void take_image_away() {
    if (!kitty_image_shown_) return;
    const std::string remove = kitty_delete(KITTY_IMAGE_ID);
    write_all(OUTPUT_FD, remove.data(), remove.size());
    kitty_image_shown_ = false;
  }

  // The chart as a sixel image, as large as fits by a whole factor, centred
  // when the terminal tells its size in pixels.  Gives false when it does
  // not fit, so the cells stand in.
  bool show_sixel() {
    winsize size{};
    ::ioctl(OUTPUT_FD, TIOCGWINSZ, &size);
    const int picture_width = graphics()->width();
    const int picture_height = shown_height(*graphics());
    int scale = 1, top = 0, left = 0;
    graphics_cells_ = {COLS, LINES};
    if (size.ws_xpixel > 0 && size.ws_ypixel > 0 && size.ws_col > 0 && size.ws_row > 0) {
      const int cell_width = std::max(1, size.ws_xpixel / size.ws_col);
      const int cell_height = std::max(1, size.ws_ypixel / size.ws_row);
      scale = std::min(size.ws_xpixel / picture_width, (size.ws_ypixel - cell_height) / picture_height);
      if (scale < 1) return false;
      const int cols = (picture_width * scale + cell_width - 1) / cell_width;
      const int rows = (picture_height * scale + cell_height - 1) / cell_height;
      left = std::max(0, (size.ws_col - cols) / 2);
      top = std::max(0, (size.ws_row - rows) / 2);
      graphics_cells_ = {std::max(1, picture_width * scale / cell_width),
                         std::max(1, picture_height * scale / cell_height)};
    }
    if (full_redraw_) {
      clearok(curscr, TRUE);
      erase();
      curs_set(0);
      refresh();
    }
    std::string out = "\x1B[" + std::to_string(top + 1) + ';' + std::to_string(left + 1) + 'H';
    out += sixel_image(*graphics(), scale);
    write_all(OUTPUT_FD, out.data(), out.size());
    return true;
  }

  SCREEN* screen_;
  bool utf8_;
  int colour_count_ = 0;
  std::map<int, short> pairs_;
  const char* cursor_shape_set_ = nullptr;
  std::optional<bool> shown_thin_cursor_;
  ChartPicture chart_picture_ = ChartPicture::cells;
  TerminalAnswers answers_;
  bool device_attributes_seen_ = false;
  bool kitty_image_shown_ = false;
  bool too_small_ = false;
  bool full_redraw_ = true;
  bool input_closed_ = false;
  bool released_ = false;  // the terminal was given back before the end

  bool shown_graphics_ = false;
  TextScreen shown_text_{};
  std::vector<std::uint8_t> shown_pixels_;
  std::vector<SurfaceText> shown_texts_;
  std::optional<CursorMark> shown_cursor_line_;
  std::pair<int, int> graphics_cells_{TEXT_COLS, TEXT_ROWS};

  TerminalInputDecoder decoder_;
  std::optional<std::pair<int, int>> last_mouse_cell_;
  long long motion_residue_x_ = 0, motion_residue_y_ = 0;
};

// Takes over the terminal (terminal_platform.h).
Platform* open_terminal(DisplayRequest& request) {
  std::string& error = request.error;
  if (::isatty(INPUT_FD) != 1 || ::isatty(OUTPUT_FD) != 1) {
    error = "the terminal display needs standard input and output to be a terminal";
    return nullptr;
  }
  ChartRequest chart_request = ChartRequest::automatic;
  if (!chart_request_from_environment(chart_request, error)) return nullptr;
  const bool utf8 = take_character_type_from_locale();

  g_restore.have_saved = ::tcgetattr(INPUT_FD, &g_restore.saved) == 0;
  install_signal_handlers();  // before curses, which then leaves these signals to us
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    remove_signal_handlers();
    const char* term = std::getenv("TERM");
    error = std::string("cannot use the terminal (TERM=") + (term ? term : "unset") + ")";
    return nullptr;
  }
  set_term(screen);
  raw();  // no signals from the keyboard: Ctrl+C arrives as a key
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);
  if (has_colors()) start_color();

  g_restore.reset_length = 0;
  append_reset(MOUSE_OFF);
  append_reset("\x1B[0m");
  if (const char* reset_shape = capability("Se")) append_reset(reset_shape);
  if (const char* normal_cursor = capability("cnorm")) append_reset(normal_cursor);
  g_restore.blank_length = 0;
  append_to(g_restore.blank, g_restore.blank_length, "\x1B[0m");
  const char* clear_sequence = capability("clear");
  append_to(g_restore.blank, g_restore.blank_length, clear_sequence != nullptr ? clear_sequence : "\x1B[H\x1B[2J");
  g_restore.blank_at = g_restore.reset_length;
  append_reset({g_restore.blank, g_restore.blank_length});
  if (const char* leave_screen = capability("rmcup")) append_reset(leave_screen);
  g_restore.active = 1;
  static bool exit_hook = false;
  if (!exit_hook) exit_hook = std::atexit(restore_at_exit) == 0;

  return new TerminalPlatform(screen, utf8, chart_request, std::move(request.script), request.adapter);
}

}  // namespace

}  // namespace tw::platform

TIDEWICKER_DISPLAY_FACTORY tw::platform::Platform* tidewicker_create_terminal_platform(
    tw::platform::DisplayRequest& request) {
  return tw::platform::open_terminal(request);
}
