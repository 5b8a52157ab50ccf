// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/ports.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace tw::platform {
namespace {

// Character device major of USB printers (/dev/usb/lp*).
constexpr unsigned USB_PRINTER_MAJOR = 180;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The port number of "LPTn" / "COMn" within its range, or 0.
int port_number(std::string_view name, std::string_view prefix, int count) {
  if (name.size() != 4 || name.substr(0, 3) != prefix) return 0;
  const int n = name[3] - '0';
  return n >= 1 && n <= count ? n : 0;
}

bool is_date_file_name(std::string_view name) {
  return name.size() == 9 && name[0] == 'F' && is_digit(name[1]) && is_digit(name[2]) && is_digit(name[3]) &&
         is_digit(name[4]) && name.substr(5) == ".DAT";
}

std::string default_device_path(PortKind kind, int number) {
  return (kind == PortKind::parallel ? "/dev/lp" : "/dev/ttyS") + std::to_string(number - 1);
}

std::string device_path(std::string_view name, PortKind kind, int number) {
  const std::string variable = "TIDEWICKER_" + std::string(name);
  if (const char* value = std::getenv(variable.c_str()); value != nullptr && *value != '\0') return value;
  return default_device_path(kind, number);
}

// Every byte must reach a serial printer unchanged: no newline translation,
// no flow-control characters taken out, no waiting for a modem carrier.
void make_terminal_raw(int fd) {
  termios mode{};
  if (::tcgetattr(fd, &mode) != 0) return;
  ::cfmakeraw(&mode);
  mode.c_cflag |= CLOCAL;
  ::tcsetattr(fd, TCSANOW, &mode);
}

// True when `path` names a place where a file of its own may be made: not
// in the device directory, where a missing name is a printer not plugged in
// (a file made there would stand in for the device).
bool may_create_file_at(const std::string& path) {
  std::error_code ignored;
  const std::filesystem::path target(output_target(path));
  const std::filesystem::path directory =
      std::filesystem::weakly_canonical(std::filesystem::absolute(target, ignored).parent_path(), ignored);
  const std::string text = directory.string();
  return text != "/dev" && text.rfind("/dev/", 0) != 0;
}

// Where a port's output goes and what may stand there.  A dated file is a
// regular file in the current directory, replaced whole, never a link, a
// pipe or a device.  A device port writes its device (or a terminal) where
// it stands; an override may name a regular file instead, replaced whole,
// or a new one outside the device directory, which is created.
struct PortTarget {
  std::string path;
  OutputRules rules;
};

PortTarget port_target(std::string_view name) {
  PortTarget target;
  const PortKind kind = classify_port_name(name);
  if (kind == PortKind::refused) return target;
  target.path = port_path(name);
  if (kind == PortKind::file) {
    target.rules.special = OutputRules::Special::refuse;
    target.rules.follow_links = false;
    return target;
  }
  target.rules.special = OutputRules::Special::character_devices_only;
  const int number = port_number(name, kind == PortKind::parallel ? "LPT" : "COM", kind == PortKind::parallel ? 3 : 4);
  const bool overridden = target.path != default_device_path(kind, number);
  target.rules.create = overridden && may_create_file_at(target.path);
  return target;
}

}  // namespace

PortKind classify_port_name(std::string_view name) {
  if (port_number(name, "LPT", 3) != 0) return PortKind::parallel;
  if (port_number(name, "COM", 4) != 0) return PortKind::serial;
  if (is_date_file_name(name)) return PortKind::file;
  return PortKind::refused;
}

std::string port_path(std::string_view name) {
  switch (classify_port_name(name)) {
    case PortKind::parallel: return device_path(name, PortKind::parallel, port_number(name, "LPT", 3));
    case PortKind::serial: return device_path(name, PortKind::serial, port_number(name, "COM", 4));
    case PortKind::file: return std::string(name);
    case PortKind::refused: break;
  }
  return {};
}

std::unique_ptr<OutputStream> SystemPorts::create_output(std::string_view name) {
  const PortTarget target = port_target(name);
  if (target.path.empty()) return nullptr;
  OutputFile file;
  if (!file.open(target.path, target.rules)) return nullptr;
  if (::isatty(file.descriptor())) make_terminal_raw(file.descriptor());
  return std::make_unique<OutputFileStream>(std::move(file));
}

std::uint8_t bios_status_from_parallel(std::uint8_t status_register) {
  // The BIOS reports error and acknowledge as active high.
  return static_cast<std::uint8_t>((status_register & 0xF8) ^ (LP_PERRORP | LP_PACK));
}

std::uint8_t bios_status_from_usb(std::uint8_t port_status) {
  const bool paper_empty = (port_status & LP_POUTPA) != 0;
  const bool selected = (port_status & LP_PSELECD) != 0;
  const bool no_error = (port_status & LP_PERRORP) != 0;
  unsigned lines = (paper_empty ? LP_POUTPA : 0u) | (selected ? LP_PSELECD : 0u);
  if (selected && !paper_empty) {
    if (no_error) lines |= LP_PBUSY | LP_PACK | LP_PERRORP;  // idle and ready
  } else {
    lines |= LP_PACK;  // off line or out of paper: error line active, not acknowledging
  }
  return bios_status_from_parallel(static_cast<std::uint8_t>(lines));
}

std::uint8_t SystemPorts::parallel_status(int port) {
  if (port < 0 || port > 2) return PRINTER_ABSENT_STATUS;
  const PortTarget target = port_target("LPT" + std::to_string(port + 1));
  const std::string& path = target.path;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) {
    // An override into a file, there already or to be made.
    return check_output_file(path, target.rules).empty() ? PRINTER_READY_STATUS : PRINTER_ABSENT_STATUS;
  }
  if (!S_ISCHR(info.st_mode)) return PRINTER_ABSENT_STATUS;
  // Non-blocking, so that the driver answers at once even when off line.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return PRINTER_ABSENT_STATUS;
  int status = 0;
  const bool answered = ::ioctl(fd, LPGETSTATUS, &status) == 0;
  struct stat opened {};
  const bool usb = ::fstat(fd, &opened) == 0 && major(opened.st_rdev) == USB_PRINTER_MAJOR;
  ::close(fd);
  // A device that cannot report a status (a terminal, a null device) is taken as ready.
  if (!answered) return PRINTER_READY_STATUS;
  const auto byte = static_cast<std::uint8_t>(status);
  return usb ? bios_status_from_usb(byte) : bios_status_from_parallel(byte);
}

}  // namespace tw::platform
