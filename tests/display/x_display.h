// SPDX-License-Identifier: GPL-2.0-or-later
// A private X server (Xvfb) and a client that finds, photographs and drives
// a program's window, for the window back end's end-to-end tests.  No X
// type appears here.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/screen_image.h"
#include "process.h"

namespace tw::test {

class XvfbServer {
 public:
  XvfbServer(int width, int height);
  bool ok() const { return process_ != nullptr; }
  const std::string& display() const { return display_; }
  const std::string& error() const { return error_; }

 private:
  std::unique_ptr<Process> process_;
  std::string display_;
  std::string error_;
};

class XClient {
 public:
  explicit XClient(const std::string& display);
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;
  bool ok() const { return display_ != nullptr; }

  // The top-level window with this title, once it is mapped.
  bool find_window(const std::string& title, std::chrono::milliseconds deadline);
  // The window's pixels as the X server holds them.
  std::optional<platform::ScreenImage> capture();

  // Input through the XTEST extension: the pointer is put in the window and
  // the window given the focus first; false when it did not take it in time.
  bool focus(std::chrono::milliseconds deadline);
  // A key by its X keysym name ("Up", "F1", "a"), with modifier keysyms held ("Control_L").
  void key(const std::string& keysym, const std::vector<std::string>& modifiers = {});
  void move_pointer(int dx, int dy);
  void button(int number, bool press);
  // What the window manager's close button sends.
  void close_window();

 private:
  void* display_ = nullptr;  // Display*
  unsigned long window_ = 0;
};

}  // namespace tw::test
