// SPDX-License-Identifier: GPL-2.0-or-later
#include "x_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <unistd.h>

#include <functional>

namespace tw::test {

namespace {

Display* dpy(void* p) { return static_cast<Display*>(p); }

int ignore_x_errors(Display*, XErrorEvent*) { return 0; }

std::string window_title(Display* d, Window w) {
  char* name = nullptr;
  std::string title;
  if (XFetchName(d, w, &name) && name != nullptr) title = name;
  if (name != nullptr) XFree(name);
  return title;
}

Window search(Display* d, Window parent, const std::string& title) {
  Window root = 0, up = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(d, parent, &root, &up, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    XWindowAttributes a;
    if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable && window_title(d, children[i]) == title)
      found = children[i];
    else
      found = search(d, children[i], title);
  }
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace

XvfbServer::XvfbServer(int width, int height) {
  if (!on_path("Xvfb")) {
    error_ = "Xvfb is not installed (Debian package xvfb)";
    return;
  }
  // Xvfb picks a free display itself and writes its number to descriptor 3.
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) {
    error_ = "no pipe for Xvfb";
    return;
  }
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  auto process = std::make_unique<Process>(
      std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"},
      std::map<std::string, std::string>{}, "/dev/null", pipe_fds[1]);
  ::close(pipe_fds[1]);
  std::string number;
  pollfd p{pipe_fds[0], POLLIN, 0};
  while (number.find('\n') == std::string::npos && ::poll(&p, 1, 10000) > 0) {
    char buffer[16];
    const ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    number.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipe_fds[0]);
  if (number.find('\n') == std::string::npos || !process->running()) {
    error_ = "Xvfb did not start";
    return;
  }
  display_ = ":" + number.substr(0, number.find('\n'));
  process_ = std::move(process);
}

XClient::XClient(const std::string& display) {
  XSetErrorHandler(ignore_x_errors);
  display_ = XOpenDisplay(display.c_str());
}

XClient::~XClient() {
  if (display_ != nullptr) XCloseDisplay(dpy(display_));
}

bool XClient::find_window(const std::string& title, std::chrono::milliseconds deadline) {
  return eventually(deadline, [&] {
    window_ = search(dpy(display_), DefaultRootWindow(dpy(display_)), title);
    return window_ != 0;
  });
}

std::optional<platform::ScreenImage> XClient::capture() {
  Display* d = dpy(display_);
  XWindowAttributes a;
  if (window_ == 0 || !XGetWindowAttributes(d, window_, &a)) return std::nullopt;
  XImage* image = XGetImage(d, window_, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
  if (image == nullptr) return std::nullopt;
  platform::ScreenImage out{a.width, a.height, std::vector<std::uint32_t>(static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height))};
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(a.width) + static_cast<std::size_t>(x)] =
          static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
  XDestroyImage(image);
  return out;
}

bool XClient::focus(std::chrono::milliseconds deadline) {
  Display* d = dpy(display_);
  // There is no window manager: the focus is given, and asked back until
  // the server says the window has it (a window still being mapped refuses it).
  return eventually(deadline, [&] {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, window_, &a) || a.map_state != IsViewable) return false;
    Window child = 0;
    int x = 0, y = 0;
    XTranslateCoordinates(d, window_, DefaultRootWindow(d), a.width / 2, a.height / 2, &x, &y, &child);
    XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
    XSetInputFocus(d, window_, RevertToParent, CurrentTime);
    XSync(d, False);
    Window focused = 0;
    int revert = 0;
    XGetInputFocus(d, &focused, &revert);
    return focused == window_;
  });
}

void XClient::key(const std::string& keysym, const std::vector<std::string>& modifiers) {
  Display* d = dpy(display_);
  auto code = [&](const std::string& name) { return XKeysymToKeycode(d, XStringToKeysym(name.c_str())); };
  for (const auto& m : modifiers) XTestFakeKeyEvent(d, code(m), True, CurrentTime);
  XTestFakeKeyEvent(d, code(keysym), True, CurrentTime);
  XTestFakeKeyEvent(d, code(keysym), False, CurrentTime);
  for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m) XTestFakeKeyEvent(d, code(*m), False, CurrentTime);
  XSync(d, False);
}

void XClient::move_pointer(int dx, int dy) {
  XTestFakeRelativeMotionEvent(dpy(display_), dx, dy, CurrentTime);
  XSync(dpy(display_), False);
}

void XClient::button(int number, bool press) {
  XTestFakeButtonEvent(dpy(display_), static_cast<unsigned>(number), press ? True : False, CurrentTime);
  XSync(dpy(display_), False);
}

void XClient::close_window() {
  Display* d = dpy(display_);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window_;
  event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, window_, False, NoEventMask, &event);
  XSync(d, False);
}

}  // namespace tw::test
