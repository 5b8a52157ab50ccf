// SPDX-License-Identifier: GPL-2.0-or-later
// The machine the program runs on, as the program sees it: text screen
// memory, a keyboard with the PC's key codes, a mouse driver, the clock, a
// graphics screen that can be switched on, and the speaker.
//
// A back end (headless, window, terminal) derives from Platform and supplies
// input, timing and presentation; the memory-like parts (text cells, mouse
// driver state, graphics frame buffer) are kept here so that every back end
// shares them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/graphics_surface.h"
#include "platform/keys.h"
#include "platform/mouse_driver.h"
#include "platform/text_screen.h"

namespace tw::platform {

// The graphics adapters the chart can run on, each with its best mode.
enum class GraphicsAdapter {
  vga,   // 640 x 480, 16 colours (BIOS mode 18)
  ega,   // 640 x 350, 16 colours (BIOS mode 16)
  cga,   // 640 x 200, 2 colours (BIOS mode 6)
  none,  // no graphics adapter: switching graphics on fails
};

// The adapter named by TIDEWICKER_ADAPTER ("vga", "ega", "cga", "none"; VGA
// when unset or empty), or false and a message in `error` for any other value.
bool adapter_from_environment(GraphicsAdapter& adapter, std::string& error);

class Platform {
 public:
  explicit Platform(bool mouse_installed, GraphicsAdapter adapter = GraphicsAdapter::vga);
  virtual ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // Text screen memory and cursor (what the display BIOS and B800h held).
  TextScreen& text() { return text_; }
  const TextScreen& text() const { return text_; }

  MouseDriver& mouse() { return mouse_; }

  // Keyboard.  key_waiting never blocks; read_key waits for a key.
  virtual bool key_waiting() = 0;
  virtual KeyStroke read_key() = 0;
  // Ctrl-Break handling.  While a break handler is installed, a Ctrl-Break
  // is kept until take_break reports it (and clears it); without one it is
  // dropped, as the program reacts to Ctrl-Break only while the chart is shown.
  void set_break_handler_installed(bool installed) {
    break_handler_installed_ = installed;
    break_pending_ = false;
  }
  bool break_handler_installed() const { return break_handler_installed_; }
  bool take_break();
  // The program has nothing to do until input arrives: wait up to timeout_ms
  // for an event (keys and mouse events are then delivered by the next poll).
  virtual void wait_for_input(int timeout_ms) = 0;

  // Clock.
  virtual CalendarDate today() = 0;
  virtual void delay_ms(int milliseconds) = 0;

  // Graphics screen.  enter_graphics switches to the adapter's best mode and
  // gives the cleared surface, or nullptr when there is no adapter;
  // leave_graphics returns to the text mode.
  GraphicsSurface* enter_graphics();
  void leave_graphics();
  GraphicsSurface* graphics() { return graphics_.get(); }
  const GraphicsSurface* graphics() const { return graphics_.get(); }
  GraphicsAdapter adapter() const { return adapter_; }
  // The BIOS video mode in force: 3 (or 7) in text mode, 18, 16 or 6 in graphics.
  int video_mode() const;

  // The PC speaker: on at a frequency, or off.
  virtual void speaker(bool on, int frequency_hz);
  int speaker_frequency() const { return speaker_frequency_; }

  // Show the current screen now (back ends also do this whenever they wait).
  virtual void present() {}

  // Gives the display back before the program ends with a message on the
  // standard output, so that the message can be read (the terminal leaves
  // its full-screen mode).
  virtual void release_display() {}

 protected:
  // Back ends hear of mode switches to adapt their presentation.
  virtual void graphics_mode_changed() {}
  // Back ends report a Ctrl-Break as it arrives.
  void signal_break() {
    if (break_handler_installed_) break_pending_ = true;
  }
  // Lets a back end collect keyboard events before take_break looks at the flag.
  virtual void poll_keyboard() {}

 private:
  TextScreen text_;
  MouseDriver mouse_;
  GraphicsAdapter adapter_;
  std::unique_ptr<GraphicsSurface> graphics_;
  int speaker_frequency_ = 0;
  bool break_handler_installed_ = false;
  bool break_pending_ = false;
};

// Creates the back end named by `display` (headless, window, terminal) or,
// when that is empty, by TIDEWICKER_DISPLAY; when neither names one, the
// window when a desktop display is reachable, else the terminal when
// standard input and output are terminals.  The graphics adapter comes from
// TIDEWICKER_ADAPTER.  On failure gives nullptr and a message in `error`.
std::unique_ptr<Platform> create_platform(std::string_view display, std::string& error);

}  // namespace tw::platform
