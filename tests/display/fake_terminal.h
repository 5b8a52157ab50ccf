// SPDX-License-Identifier: GPL-2.0-or-later
// A pseudo-terminal whose other side the test plays, for the tests that run
// the program on a terminal without tmux.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <string_view>

namespace tw::test {

// The terminal's side of a pseudo-terminal of 100 x 30 cells of 10 x 20
// pixels: it keeps what the program writes and answers the kitty graphics
// query (when it shows kitty images) and the device attributes (no sixel).
class FakeTerminal {
 public:
  explicit FakeTerminal(bool kitty_images) : kitty_images_(kitty_images) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    const char* name = ::ptsname(master_);
    if (name == nullptr) return;
    slave_ = name;
    winsize size{};
    size.ws_col = 100, size.ws_row = 30, size.ws_xpixel = 1000, size.ws_ypixel = 600;
    ::ioctl(master_, TIOCSWINSZ, &size);
    ::fcntl(master_, F_SETFL, O_NONBLOCK);
  }
  ~FakeTerminal() {
    if (master_ >= 0) ::close(master_);
  }

  bool ok() const { return !slave_.empty(); }
  const std::string& device() const { return slave_; }
  const std::string& output() const { return output_; }

  // Reads what the program wrote by now and answers its questions.
  void pump() {
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      output_.append(buffer, static_cast<std::size_t>(n));
    }
    for (std::size_t at; (at = output_.find("\x1B_Gi=31,", answered_)) != std::string::npos;) {
      answered_ = at + 1;
      if (kitty_images_) type("\x1B_Gi=31;OK\x1B\\");
    }
    for (std::size_t at; (at = output_.find("\x1B[c", asked_)) != std::string::npos;) {
      asked_ = at + 1;
      type("\x1B[?62;22c");
    }
  }
  void type(std::string_view bytes) { [[maybe_unused]] auto n = ::write(master_, bytes.data(), bytes.size()); }

 private:
  bool kitty_images_;
  int master_ = -1;
  std::string slave_;
  std::string output_;
  std::size_t answered_ = 0, asked_ = 0;
};

}  // namespace tw::test
