// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/platform.h"

#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/message_text.h"

namespace tw::platform {

bool adapter_from_environment(GraphicsAdapter& adapter, std::string& error) {
  static constexpr std::pair<std::string_view, GraphicsAdapter> NAMES[] = {
      {"vga", GraphicsAdapter::vga},
      {"ega", GraphicsAdapter::ega},
      {"cga", GraphicsAdapter::cga},
      {"none", GraphicsAdapter::none},
  };
  const char* value = std::getenv("TIDEWICKER_ADAPTER");
  const std::string_view name = value == nullptr ? "" : value;
  if (name.empty()) {
    adapter = GraphicsAdapter::vga;
    return true;
  }
  for (const auto& [word, named] : NAMES) {
    if (name == word) {
      adapter = named;
      return true;
    }
  }
  error = "unknown TIDEWICKER_ADAPTER \"" + shown_in_message(name) + "\" (use vga, ega, cga or none)";
  return false;
}

Platform::Platform(bool mouse_installed, GraphicsAdapter adapter)
    : mouse_(mouse_installed), adapter_(adapter) {}

Platform::~Platform() = default;

GraphicsSurface* Platform::enter_graphics() {
  switch (adapter_) {
    case GraphicsAdapter::vga: graphics_ = std::make_unique<GraphicsSurface>(GRAPHICS_WIDTH, 480, 16); break;
    case GraphicsAdapter::ega: graphics_ = std::make_unique<GraphicsSurface>(GRAPHICS_WIDTH, 350, 16); break;
    case GraphicsAdapter::cga: graphics_ = std::make_unique<GraphicsSurface>(GRAPHICS_WIDTH, 200, 2); break;
    case GraphicsAdapter::none: return nullptr;
  }
  graphics_mode_changed();
  return graphics_.get();
}

void Platform::leave_graphics() {
  if (!graphics_) return;
  graphics_.reset();
  graphics_mode_changed();
}

int Platform::video_mode() const {
  if (!graphics_) return text_.video_mode;
  switch (graphics_->height()) {
    case 480: return 18;
    case 350: return 16;
    default: return 6;
  }
}

bool Platform::take_break() {
  poll_keyboard();
  const bool pending = break_pending_;
  break_pending_ = false;
  return pending;
}

void Platform::speaker(bool on, int frequency_hz) { speaker_frequency_ = on ? frequency_hz : 0; }

}  // namespace tw::platform
