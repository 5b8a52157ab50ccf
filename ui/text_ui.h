// SPDX-License-Identifier: GPL-2.0-or-later
// The text-mode UI kit: cells, cursor and frames on the 80 x 25 text screen,
// a stack of overlapping windows, pop-up list menus, number and text fields,
// and the keyboard merged with the mouse.
//
// One TextUi serves the whole run.  It works on the platform's text screen
// memory and mouse driver and keeps the kit-wide state: the current text and
// frame attributes, the 25 window records, the 10 menu slots and the menu
// colours.  The implementation is split by layer:
//   screen.cpp      cells, cursor, colours, frames, rectangle copies
//   input.cpp       the mouse driver requests and wait_key
//   windows.cpp     the window stack
//   menu.cpp        pop-up menus
//   line_input.cpp  the number field and the text field
//
// Coordinates are screen row then column, both from 0, unless a function
// says they are inside coordinates of a window.  Texts are code page 437
// bytes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "settings/current_settings.h"
#include "ui/colours.h"
#include "ui/frame_styles.h"
#include "ui/text_format.h"

namespace tw {

// A window handle: 0 to 24, or NO_WINDOW.
using WindowHandle = int;
inline constexpr WindowHandle NO_WINDOW = -1;
inline constexpr int WINDOW_COUNT = 25;

// A menu: its slot number 0 to 9, or NO_MENU.
using MenuWindow = int;
inline constexpr MenuWindow NO_MENU = -1;
inline constexpr int MENU_SLOTS = 10;
inline constexpr int MENU_MAX_ITEMS = 24;
inline constexpr int MENU_MIN_WIDTH = 20;

// run_menu results besides an item index.
inline constexpr int MENU_ESCAPED = -1;  // Esc or the right mouse button
inline constexpr int MENU_RIGHT = -2;    // Right arrow, paged mode only
inline constexpr int MENU_LEFT = -3;     // Left arrow, paged mode only
inline constexpr int MENU_PAGE_UP = -4;    // PgUp, when the caller asks for the page keys
inline constexpr int MENU_PAGE_DOWN = -5;  // PgDn, likewise
// run_menu start values: start item n in paged mode, or chosen at once.
constexpr int paged_start(int item) { return -item - 1; }
constexpr int immediate_start(int item) { return item + 25; }

// Editor results.
inline constexpr int FIELD_ENTER = 0;
inline constexpr int FIELD_ESCAPED = 27;
inline constexpr int NUMBER_ESCAPED = 127;  // what input_number gives for Esc

// The date dialog's calendar, coupled to a number field: called with
// calendar_move::NONE (settings/calendar.h) when the field opens and with a direction for each
// arrow key.  It highlights the day in `CurrentSettings` and writes it into
// the field.  An empty hook means a plain number field.
using CalendarHook = std::function<void(int direction)>;

// The mouse driver's call mask bits the program installs its handler for.
inline constexpr std::uint16_t MOUSE_CALL_MASK = 0x55;  // moved, left, right, middle released
inline constexpr int MOUSE_RATIO = 48;                  // mickeys per 8 pixels, both ways
inline constexpr int MOTION_THRESHOLD = 30;             // mickeys of motion worth one arrow key
inline constexpr int BEEP_FREQUENCY_HZ = 33000;

// The last event the mouse driver reported.  Readers test and clear `condition`.
struct MouseEvent {
  std::uint16_t condition = 0;  // bit 0 moved, bit 2 left released, bit 4 right released, bit 6 middle released
  std::uint16_t buttons = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
};

// A key as wait_key delivers it: a character, or the scan code of an
// extended key (the mouse's arrows included).
struct InputKey {
  int code = 0;
  bool extended = false;
  constexpr bool is_char(int ch) const { return !extended && code == ch; }
  constexpr bool is_scan(int scan) const { return extended && code == scan; }
};

struct WindowRecord {
  std::int16_t top = 0, bottom = 0, left = 0, right = 0;  // screen edges (frame included)
  std::int16_t cur_row = 0, cur_col = 0;                  // text cursor, inside coordinates
  std::int16_t scroll_top = 0, scroll_bottom = 0;         // scroll region rows, inside coordinates
  std::int16_t frame_style = FRAME_NONE;
  std::uint8_t text_attr = DEFAULT_ATTR;
  std::uint8_t frame_attr = DEFAULT_ATTR;
  WindowHandle below = NO_WINDOW;
  WindowHandle above = NO_WINDOW;
  bool in_use = false;
  std::int16_t border = 0;  // 1 when framed
  // The screen beneath the window while it is shown; its own contents while
  // it is lifted off the screen.
  std::vector<platform::Cell> saved_under;
};

// A saved rectangle of cells, clipped to the screen.
struct SavedRect {
  int top = 0, left = 0, bottom = -1, right = -1;
  std::vector<platform::Cell> cells;
};

inline constexpr int NOT_SELECTABLE = 1;  // the select_key of separators and '#' items

struct MenuSlot {
  int item_count = 0;  // 0: the slot is free
  int current = 0;     // item under the bar; -1 after Esc
  int previous = 0;    // item that last received the bar
  WindowHandle window = NO_WINDOW;
  int width = 0;  // of an item line: the inside width of the window
  std::array<int, MENU_MAX_ITEMS> select_key{};  // 'A' + index, or NOT_SELECTABLE
  std::array<std::string, MENU_MAX_ITEMS> item_text;
  std::array<bool, MENU_MAX_ITEMS> separator_row{};
};

class TextUi {
 public:
  // Finds the text screen's kind from the video mode in force now.
  TextUi(platform::Platform& platform, CurrentSettings& settings);
  // Drops the mouse handler, which refers to this kit.
  ~TextUi();
  TextUi(const TextUi&) = delete;
  TextUi& operator=(const TextUi&) = delete;

  platform::Platform& platform() { return platform_; }
  CurrentSettings& settings() { return settings_; }
  // The mouse driver's last report, which the kit's handler stores.
  MouseEvent& mouse_event() { return mouse_event_; }

  // ---- Cursor and cells --------------------------------------------------
  void set_cursor(int row, int col);
  void get_cursor_pos(int& row, int& col) const;
  // Row in the high byte, column in the low byte; also kept as saved_pos.
  std::uint16_t save_cursor_pos();
  // Back to `pos`, or to the last saved position when `pos` is 0.
  void restore_cursor_pos(std::uint16_t pos);
  void hide_cursor();
  void normal_cursor();  // lines 6 to 7, or 12 to 13 on a monochrome display
  void set_cursor_shape(int start, int end);
  int get_video_mode() const;

  // Cells at the cursor: write_cell and write_cell_repeat leave the cursor
  // where it is, write_cell_advance moves it one column right (no wrap).
  void write_cell(std::uint8_t ch, std::uint8_t attr);
  void write_cell_advance(std::uint8_t ch, std::uint8_t attr);
  void write_cell_repeat(std::uint8_t ch, std::uint8_t attr, int count);
  void write_text(std::string_view text, std::uint8_t attr);
  void write_text_at(int row, int col, std::string_view text);  // in text_attr_current
  void clear_screen(std::uint8_t attr);                         // then the cursor to 0, 0
  // Scrolls the rectangle up (direction 0) or down (1) by `lines`, filling
  // with blanks in `attr`; 0 lines (or as many as it has) clears it.
  void bios_scroll(int top, int left, int bottom, int right, int direction, int lines, std::uint8_t attr);

  // ---- Colours -------------------------------------------------------------
  // -1 gives text_attr_current unchanged; any other value is adapted for
  // monochrome and becomes the current text and frame attribute.
  int set_text_attr(int attr);
  std::uint8_t mono_attr(std::uint8_t attr) const;  // unchanged on a colour display
  std::uint8_t text_attr_current() const { return text_attr_current_; }
  std::uint8_t frame_attr_current() const { return frame_attr_current_; }
  bool plain_copy() const { return plain_copy_; }

  // ---- Frames and lines, in frame_attr_current ----------------------------
  void draw_box(int top, int left, int bottom, int right, int frame_style);
  void draw_hline(int row, int left, int right, int frame_style);
  void draw_vline(int col, int top, int bottom, int frame_style);

  // ---- Screen memory ---------------------------------------------------------
  // Cells of the rectangle row after row; the buffer holds at least
  // (right - left + 1) x (bottom - top + 1) cells.  Cells off the screen are skipped.
  void save_rect(int top, int left, int bottom, int right, std::span<platform::Cell> buffer) const;
  void restore_rect(int top, int left, int bottom, int right, std::span<const platform::Cell> buffer);
  std::vector<platform::Cell> save_rect(int top, int left, int bottom, int right) const;
  // The whole screen into the kit's one screen buffer, and back.
  void save_screen();
  void restore_screen();

  // A rejected keystroke: the speaker on at BEEP_FREQUENCY_HZ, left on.
  void beep();

  // ---- Mouse and keys --------------------------------------------------------
  // Resets the driver; when one is present installs the handler (which only
  // stores each report into mouse_event()) with `call_mask`
  // and sets the ratio to 48/48.
  void setup_mouse(std::uint16_t call_mask);
  bool mouse_present() const { return mouse_status_.present != 0; }
  platform::MouseStatus mouse_status() const { return mouse_status_; }
  // Thin driver requests, skipped when no driver is present.
  platform::MouseStatus mouse_reset();
  void mouse_set_x_range(int minimum, int maximum);
  void mouse_set_y_range(int minimum, int maximum);
  void mouse_set_text_pointer(int type, std::uint16_t screen_mask, std::uint16_t pointer_mask);
  platform::MouseMotion mouse_read_motion();
  void mouse_set_handler(std::uint16_t call_mask);
  void mouse_set_ratio(int horizontal_mickeys, int vertical_mickeys);

  // Waits for a key (never code 0).  With `use_mouse` motion beyond the
  // threshold gives an arrow key (at most one per call); with or without it a
  // left release alone gives Enter and a right release alone Esc.  Mouse
  // events and keys come in the order they arrived; none is dropped for
  // another.
  InputKey wait_key(bool use_mouse);
  // One reading of the motion counters into the caller's accumulators: an
  // arrow scan code, or 0 (only a report of pure motion is looked at).
  int motion_key(int& dx, int& dy);
  bool key_extended() const { return key_extended_; }
  // The next keystroke from the keyboard alone, waiting without spinning.
  platform::KeyStroke read_keyboard();

  // ---- Windows -------------------------------------------------------------------
  // The attributes new windows take, adapted for monochrome.
  void set_window_colours(std::uint8_t text_attr, std::uint8_t frame_attr);
  // Saves the screen under the rectangle, clears it in text_attr_current and
  // frames it (style 0: no frame).  NO_WINDOW when all 25 are open or the
  // rectangle does not lie on the screen; then nothing changes.
  WindowHandle open_window(int top, int left, int bottom, int right, int frame_style);
  // The same with a shadow two columns right and one row below (in light grey on black).
  WindowHandle open_shadowed_window(int top, int left, int bottom, int right, int frame_style);
  // 0, or -1 when h is not open.  The screen beneath comes back, a shadow's
  // strips included, wherever h lies in the stack.
  int close_window(WindowHandle h);
  void close_shadowed_window(WindowHandle h);  // the same as close_window
  int raise_window(WindowHandle h);  // 1, or -1 when h is not open
  // Moves the text cursor to inside (row, col), clamped at the last inside
  // row and column, and the screen cursor with it; raises h first.
  void window_goto(WindowHandle h, int row, int col);
  // Prints at the text cursor, wrapping and scrolling; handles Tab, CR, LF
  // and FF.  0, or -1 when h is not open.
  int window_print(WindowHandle h, std::string_view text);
  void window_print_at(WindowHandle h, int row, int col, std::string_view text);
  void window_scroll(WindowHandle h, int direction, int lines);  // the scroll region
  void window_clear(WindowHandle h);
  // Text on the top or bottom frame row in the frame attribute: align 0
  // centred, 1 from 2 columns right of the left corner, 2 ending 2 columns
  // left of the right corner.  Parks the screen cursor off the screen.
  void window_title(WindowHandle h, std::string_view text, int align);
  void window_footer(WindowHandle h, std::string_view text, int align);
  void window_hline(WindowHandle h, int row);  // across the window, joining the frame
  void window_vline(WindowHandle h, int col);
  int window_reframe(WindowHandle h, int frame_style);  // 1, or -1 for a frameless window
  // The last inside row and column index (inside height and width less one).
  int window_rows(WindowHandle h) const;
  int window_cols(WindowHandle h) const;
  // Less used window operations.
  void window_put_char(WindowHandle h, std::uint8_t ch);  // Backspace steps back without erasing
  void window_set_scroll_region(WindowHandle h, int first_row, int last_row);
  void window_insert_line(WindowHandle h);  // at the cursor row, within the scroll region
  void window_delete_line(WindowHandle h);
  void window_set_colours(WindowHandle h, std::uint8_t text_attr, std::uint8_t frame_attr);
  void window_home(WindowHandle h);
  const WindowRecord& window(WindowHandle h) const { return windows_[static_cast<std::size_t>(h)]; }
  bool window_open(WindowHandle h) const;
  WindowHandle top_window() const { return top_window_; }
  int open_window_count() const { return open_count_ + 1; }

  // ---- Menus ---------------------------------------------------------------------
  void set_menu_colours(std::uint8_t item_attr, std::uint8_t frame_attr, std::uint8_t bar_attr);
  std::uint8_t menu_item_attr() const { return menu_item_attr_; }
  std::uint8_t menu_frame_attr() const { return menu_frame_attr_; }
  std::uint8_t menu_bar_attr() const { return menu_bar_attr_; }
  // A shadowed window at (row, col) with one line per item, lettered from A.
  // An item beginning with '-' is a separator line (framed menus only), one
  // beginning with '#' is shown without the '#' and cannot be chosen.
  // NO_MENU when no slot or window is free or `items` holds no 1 to 24 texts.
  MenuWindow open_menu(int row, int col, std::string_view title, std::span<const std::string_view> items,
                       int frame_style);
  // start 0 to 24: the bar starts there; paged_start(n): Right and Left give
  // MENU_RIGHT and MENU_LEFT; immediate_start(n): item n (or the next one
  // that can be chosen) is chosen without reading a key.  Gives the item
  // index or MENU_ESCAPED; with page_keys also MENU_PAGE_UP and
  // MENU_PAGE_DOWN for PgUp and PgDn.
  int run_menu(MenuWindow menu, int start, bool page_keys = false);
  void close_menu(MenuWindow menu);
  // Keeps the pointer on the cells of `items` (usually the first few of a
  // menu's items) when the first of them lies at row + 1, col + 1: the
  // pointer never shows, but it stops at the edges of the list.
  void limit_mouse_to_menu(int row, int col, std::span<const std::string_view> items);
  // For cascading menus: the slot's state after run_menu, and repainting an
  // item (for instance to take the bar off the row that opened the next menu).
  const MenuSlot& menu(MenuWindow menu) const { return menus_[static_cast<std::size_t>(menu)]; }
  int menu_current(MenuWindow menu) const { return this->menu(menu).current; }
  WindowHandle menu_window(MenuWindow menu) const { return this->menu(menu).window; }
  void paint_menu_item(MenuWindow menu, int item, std::uint8_t attr);

  // ---- Fields --------------------------------------------------------------------
  // A decimal number of up to `width` digits at inside (row, col) of the
  // window, in field_attr, showing `default_value` until a digit is typed.
  // FIELD_ENTER with `value` set, or FIELD_ESCAPED with `value` unchanged.
  int edit_number_field(WindowHandle window, int row, int col, int width, std::int16_t& value, int default_value,
                        const CalendarHook& calendar = {});
  // The number field until the number lies in min..max (with a calendar:
  // 1 to the length of the current month), refusing others with " Out of
  // Range, Rekey " on the bottom frame.  Gives the number (also stored into
  // `value`), or NUMBER_ESCAPED for Esc with `value` unchanged; `escaped`,
  // when given, tells a typed 127 from Esc.  min == max: `default_value` at
  // once, nothing shown.
  int input_number(WindowHandle window, int row, int col, int width, std::int16_t& value, int min, int max,
                   int default_value, const CalendarHook& calendar = {}, bool* escaped = nullptr);
  // One line of at most `width` characters over a dotted field in 0x4E,
  // starting with `initial` (replaced by the first character typed).  Gives
  // FIELD_ENTER, FIELD_ESCAPED or the scan code of the exit key (Home, Up,
  // PgUp, End, Down, PgDn, Alt-Q, Alt-E, Alt-H); the text goes into `result`
  // in every case.
  int edit_text_field(WindowHandle window, int row, int col, int width, std::string& result,
                      std::string_view initial);

 private:
  platform::TextScreen& screen() { return platform_.text(); }
  const platform::TextScreen& screen() const { return platform_.text(); }
  WindowRecord& record(WindowHandle h) { return windows_[static_cast<std::size_t>(h)]; }
  MenuSlot& slot(MenuWindow menu) { return menus_[static_cast<std::size_t>(menu)]; }
  void swap_window(WindowHandle h);
  std::vector<WindowHandle> windows_above(WindowHandle h) const;  // from the top down
  void frame_text(WindowHandle h, int row, std::string_view text, int align);
  void cast_shadow(WindowHandle h);
  void lift_shadow(WindowHandle h);
  // Swaps windows off the screen (given from the top of the stack down),
  // each with its shadow, and back on in the reverse order.
  void lift_windows(const std::vector<WindowHandle>& top_down);
  void set_windows_down(const std::vector<WindowHandle>& top_down);
  void move_bar(MenuSlot& menu, MenuWindow id, int item, bool forward);
  int select_by_letter(const MenuSlot& menu, int ch) const;
  void on_mouse_report(const platform::MouseReport& report);

  platform::Platform& platform_;
  CurrentSettings& settings_;

  // Screen and colours.
  bool plain_copy_ = false;  // a monochrome or black-and-white text mode
  std::uint8_t text_attr_current_ = DEFAULT_ATTR;
  std::uint8_t frame_attr_current_ = DEFAULT_ATTR;
  std::uint16_t saved_pos_ = 0;
  std::vector<platform::Cell> screen_save_;

  // Input.
  platform::MouseStatus mouse_status_{};
  MouseEvent mouse_event_;
  bool key_extended_ = false;

  // Windows.
  std::array<WindowRecord, WINDOW_COUNT> windows_{};
  std::array<SavedRect, WINDOW_COUNT> shadow_right_{};
  std::array<SavedRect, WINDOW_COUNT> shadow_below_{};
  std::array<bool, WINDOW_COUNT> shadowed_{};
  WindowHandle top_window_ = NO_WINDOW;
  int open_count_ = -1;  // open windows less one

  // Menus.
  std::array<MenuSlot, MENU_SLOTS> menus_{};
  std::uint8_t menu_item_attr_ = 0x1F;
  std::uint8_t menu_frame_attr_ = 0x71;
  std::uint8_t menu_bar_attr_ = 0x31;
};

}  // namespace tw
