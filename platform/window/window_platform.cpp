// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/window/window_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string_view>

#include "platform/cp437.h"
#include "platform/interactive_platform.h"
#include "platform/window/x11_errors.h"
#include "platform/screen_image.h"
#include "platform/window/window_keys.h"

namespace tw::platform {

namespace {

constexpr const char* WINDOW_TITLE = "Tidewicker";
// The window is sized for the tallest picture, the 480-line chart, so that
// switching modes never needs a smaller scale.
constexpr int WINDOW_BASE_WIDTH = 640;
constexpr int WINDOW_BASE_HEIGHT = 480;
// While the program polls without waiting, the screen is shown at most this often.
constexpr std::int64_t POLL_PRESENT_PERIOD_US = 16000;

// What the window last showed, to draw again only when something changed.
struct ShownPicture {
  bool valid = false;
  bool graphics = false;
  TextScreen text{};
  BlinkPhase phase{};
  std::vector<std::uint8_t> pixels;
  int output_width = 0, output_height = 0;
};

// Whether the picture changes with the blink phase: a cursor on the screen
// or a character with the blink attribute.
bool screen_blinks(const TextScreen& text) {
  if (TextScreen::inside(text.cursor_row, text.cursor_col) && cursor_lines(text.cursor_shape).visible) return true;
  return std::any_of(text.cells.begin(), text.cells.end(), [](Cell c) { return (c.attr & 0x80) != 0; });
}

// Decodes UTF-8 text input into code points.
template <typename Fn>
void for_each_code_point(const char* text, Fn&& fn) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p != 0) {
    char32_t cp = *p;
    int extra = 0;
    if (cp >= 0xF0) cp &= 0x07, extra = 3;
    else if (cp >= 0xE0) cp &= 0x0F, extra = 2;
    else if (cp >= 0xC0) cp &= 0x1F, extra = 1;
    ++p;
    for (; extra > 0 && (*p & 0xC0) == 0x80; --extra, ++p) cp = cp << 6 | (*p & 0x3F);
    if (extra == 0) fn(cp);
  }
}

class WindowPlatform final : public InteractivePlatform {
 public:
  WindowPlatform(SDL_Window* window, SDL_Renderer* renderer, std::vector<ScriptCommand> script,
                 GraphicsAdapter adapter)
      : InteractivePlatform(std::move(script), adapter, POLL_PRESENT_PERIOD_US),
        window_(window),
        renderer_(renderer) {
    SDL_StartTextInput();
  }

  ~WindowPlatform() override {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
  }

 protected:
  void graphics_mode_changed() override {
    motion_residue_x_ = motion_residue_y_ = 0;
    show(true);
  }

 private:
  [[noreturn]] void give_up() override {
    std::cerr << "tidewicker: the window was closed but the program did not end; giving up\n";
    std::fflush(nullptr);
    SDL_Quit();
    std::_Exit(3);
  }

  // Sleeps until an event arrives, the timeout passes or the blink changes.
  void wait_for_host(int timeout_ms) override {
    int wait_ms = std::max(0, timeout_ms);
    if (graphics() == nullptr && screen_blinks(text())) {
      const auto now = monotonic_ms();
      const auto to_next_change = CURSOR_BLINK_HALF_PERIOD_MS - now % CURSOR_BLINK_HALF_PERIOD_MS;
      wait_ms = std::min<int>(wait_ms, static_cast<int>(to_next_change));
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, wait_ms)) handle_event(event);
    pump_events();
  }

  void pump_events() override {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle_event(event);
    give_up_when_overdue();
  }

  void handle_event(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT: close_requested(); break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) close_requested();
        else if (event.window.event == SDL_WINDOWEVENT_ENTER || event.window.event == SDL_WINDOWEVENT_LEAVE)
          pointer_known_ = false;  // motion counts from where the pointer comes in, not from where it left
        else shown_.valid = false;  // exposed, resized, restored: draw afresh
        break;
      case SDL_KEYDOWN: key_down(event.key); break;
      case SDL_TEXTINPUT: text_input(event.text.text); break;
      case SDL_MOUSEMOTION: pointer_at(event.motion.x, event.motion.y); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: mouse_button(event.button); break;
      default: break;
    }
  }

  void close_requested() {
    request_quit();
    SDL_HideWindow(window_);
  }

  void key_down(const SDL_KeyboardEvent& event) {
    const WindowKey key = translate_window_key(event.keysym.sym, event.keysym.scancode, event.keysym.mod);
    swallow_text_ = key.swallow_text;
    switch (key.action) {
      case WindowKey::Action::key: push_key(key.key); break;
      case WindowKey::Action::ctrl_break: signal_break(); break;
      case WindowKey::Action::none: break;
    }
  }

  void text_input(const char* text) {
    if (swallow_text_) {
      swallow_text_ = false;
      return;
    }
    for_each_code_point(text, [this](char32_t cp) {
      const std::uint8_t ch = unicode_to_cp437(cp, 0);
      if (ch >= 32) push_key(plain_key(ch));
    });
  }

  void pointer_at(int x, int y) {
    if (pointer_known_) mouse_motion(x - pointer_x_, y - pointer_y_);
    pointer_known_ = true;
    pointer_x_ = x;
    pointer_y_ = y;
  }

  // Pointer motion in window pixels becomes mickeys: window pixels / scale
  // are picture pixels; the driver's virtual screen is 640 x 200 in text
  // mode (a cell is 8 x 8 virtual pixels) and the graphics mode's own size
  // in graphics; the ratio is mickeys per 8 virtual pixels.
  void mouse_motion(int dx_window, int dy_window) {
    const int picture_height = graphics() ? graphics_screen_height() : TEXT_IMAGE_HEIGHT;
    const int virtual_height = graphics() ? graphics()->height() : 200;
    const long long x_denominator = 8LL * view_.scale;
    const long long y_denominator = 8LL * view_.scale * picture_height;
    // Window coordinates are points; on a high-density screen a point is several pixels.
    int window_width = 1, window_height = 1;
    SDL_GetWindowSize(window_, &window_width, &window_height);
    const long long dx_pixels = static_cast<long long>(dx_window) * shown_.output_width / std::max(1, window_width);
    const long long dy_pixels = static_cast<long long>(dy_window) * shown_.output_height / std::max(1, window_height);
    motion_residue_x_ += dx_pixels * mouse().horizontal_ratio();
    motion_residue_y_ += dy_pixels * mouse().vertical_ratio() * virtual_height;
    const long long dx = motion_residue_x_ / x_denominator;
    const long long dy = motion_residue_y_ / y_denominator;
    motion_residue_x_ -= dx * x_denominator;
    motion_residue_y_ -= dy * y_denominator;
    if (dx != 0 || dy != 0) mouse().hardware_motion(static_cast<int>(dx), static_cast<int>(dy));
  }

  int graphics_screen_height() const { return graphics()->height() <= 200 ? graphics()->height() * 2 : graphics()->height(); }

  void mouse_button(const SDL_MouseButtonEvent& event) {
    MouseButton button;
    switch (event.button) {
      case SDL_BUTTON_LEFT: button = MouseButton::left; break;
      case SDL_BUTTON_RIGHT: button = MouseButton::right; break;
      case SDL_BUTTON_MIDDLE: button = MouseButton::middle; break;
      default: return;
    }
    if (event.type == SDL_MOUSEBUTTONDOWN) mouse().hardware_press(button);
    else mouse().hardware_release(button);
  }

  // Draws the screen when it changed since it was last shown (or always, with `force`).
  void show(bool force) override {
    int output_width = 0, output_height = 0;
    SDL_GetRendererOutputSize(renderer_, &output_width, &output_height);
    const bool in_graphics = graphics() != nullptr;
    const BlinkPhase phase = in_graphics || !screen_blinks(text()) ? BlinkPhase{} : blink_phase_at(monotonic_ms());
    const bool same = shown_.valid && shown_.graphics == in_graphics && shown_.output_width == output_width &&
                      shown_.output_height == output_height &&
                      (in_graphics ? shown_.pixels == graphics()->pixels()
                                   : shown_.text.cells == text().cells && shown_.text.cursor_row == text().cursor_row &&
                                         shown_.text.cursor_col == text().cursor_col &&
                                         shown_.text.cursor_shape == text().cursor_shape &&
                                         shown_.phase.characters_visible == phase.characters_visible &&
                                         shown_.phase.cursor_visible == phase.cursor_visible);
    if (same && !force) return;
    const ScreenImage image = in_graphics ? graphics_screen_image(*graphics()) : text_screen_image(text(), phase);
    draw(image, output_width, output_height);
    shown_.valid = true;
    shown_.graphics = in_graphics;
    shown_.output_width = output_width;
    shown_.output_height = output_height;
    if (in_graphics) shown_.pixels = graphics()->pixels();
    else shown_.text = text(), shown_.phase = phase;
    presented();
  }

  void draw(const ScreenImage& image, int output_width, int output_height) {
    if (texture_ == nullptr || texture_width_ != image.width || texture_height_ != image.height) {
      if (texture_ != nullptr) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, image.width,
                                   image.height);
      texture_width_ = image.width;
      texture_height_ = image.height;
    }
    const Viewport view = integer_viewport(image.width, image.height, output_width, output_height);
    if (view.scale != view_.scale) motion_residue_x_ = motion_residue_y_ = 0;
    view_ = view;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (texture_ != nullptr) {
      SDL_UpdateTexture(texture_, nullptr, image.pixels.data(), image.width * 4);
      const SDL_Rect target{view.x, view.y, view.width, view.height};
      SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    }
    SDL_RenderPresent(renderer_);
  }

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  int texture_width_ = 0, texture_height_ = 0;
  Viewport view_{};
  ShownPicture shown_;
  bool swallow_text_ = false;
  long long motion_residue_x_ = 0, motion_residue_y_ = 0;
  bool pointer_known_ = false;
  int pointer_x_ = 0, pointer_y_ = 0;
};

bool desktop_driver(std::string_view driver) { return driver != "offscreen" && driver != "dummy" && driver != "evdev"; }

int initial_scale() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  const int by_width = usable.w * 9 / 10 / WINDOW_BASE_WIDTH;
  const int by_height = usable.h * 9 / 10 / WINDOW_BASE_HEIGHT;
  return std::max(1, std::min(by_width, by_height));
}

// Opens the window (window_platform.h).  Whether the environment names a
// desktop display at all the program checks before it loads this module.
Platform* open_window(DisplayRequest& request) {
  std::string& error = request.error;
  const bool desktop_only = request.desktop_only;
  tolerate_messages_to_destroyed_windows();
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (desktop_only && (driver == nullptr || !desktop_driver(driver))) {
    error = std::string("no desktop display (video driver ") + (driver ? driver : "none") + ")";
    SDL_Quit();
    return nullptr;
  }
  const int scale = initial_scale();
  SDL_Window* window = SDL_CreateWindow(WINDOW_TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        WINDOW_BASE_WIDTH * scale, WINDOW_BASE_HEIGHT * scale,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window == nullptr) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, WINDOW_BASE_WIDTH, WINDOW_BASE_HEIGHT);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return nullptr;
  }
  return new WindowPlatform(window, renderer, std::move(request.script), request.adapter);
}

}  // namespace

}  // namespace tw::platform

TIDEWICKER_DISPLAY_FACTORY tw::platform::Platform* tidewicker_create_window_platform(
    tw::platform::DisplayRequest& request) {
  return tw::platform::open_window(request);
}
