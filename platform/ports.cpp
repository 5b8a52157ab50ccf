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

std::string device_path(std::string_view name, const char* default_prefix, int number) {
  const std::string variable = "TIDEWICKER_" + std::string(name);
  if (const char* value = std::getenv(variable.c_str()); value != nullptr && *value != '\0') return value;
  return default_prefix + std::to_string(number - 1);
}

class FileDescriptorOutput final : public OutputStream {
 public:
  explicit FileDescriptorOutput(int fd) : fd_(fd) {}
  ~FileDescriptorOutput() override {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptorOutput(const FileDescriptorOutput&) = delete;
  FileDescriptorOutput& operator=(const FileDescriptorOutput&) = delete;

  std::size_t write(const std::uint8_t* data, std::size_t size) override {
    std::size_t done = 0;
    while (fd_ >= 0 && done < size) {
      const ssize_t n = ::write(fd_, data + done, size - done);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        break;  // disk full, device gone: the caller sees the short count
      }
    }
    return done;
  }

  bool finish() override {
    if (fd_ < 0) return true;
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0;
  }

 private:
  int fd_;
};

void clear_non_blocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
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

// A dated output file in the current directory: created anew, and only as a
// regular file of its own (never through a symbolic link, never a pipe or device).
int open_date_file(std::string_view name) {
  const std::string path(name);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return -1;
  }
  clear_non_blocking(fd);
  return fd;
}

// A port device, or the regular file an override names.  Pipes, sockets and
// directories are refused.  The device is opened without waiting (a serial
// line would wait for a modem carrier), then a terminal is put in raw mode
// and the output made blocking, so that writes wait for a busy printer.
int open_device(const std::string& path) {
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return -1;
  const bool regular = S_ISREG(info.st_mode);
  if (!regular && !S_ISCHR(info.st_mode)) return -1;
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || S_ISREG(opened.st_mode) != regular || (!regular && !S_ISCHR(opened.st_mode)) ||
      (regular && ::ftruncate(fd, 0) != 0)) {
    ::close(fd);
    return -1;
  }
  if (::isatty(fd)) make_terminal_raw(fd);
  clear_non_blocking(fd);
  return fd;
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
    case PortKind::parallel: return device_path(name, "/dev/lp", port_number(name, "LPT", 3));
    case PortKind::serial: return device_path(name, "/dev/ttyS", port_number(name, "COM", 4));
    case PortKind::file: return std::string(name);
    case PortKind::refused: break;
  }
  return {};
}

std::unique_ptr<OutputStream> SystemPorts::create_output(std::string_view name) {
  const PortKind kind = classify_port_name(name);
  int fd = -1;
  switch (kind) {
    case PortKind::file: fd = open_date_file(name); break;
    case PortKind::parallel:
    case PortKind::serial: fd = open_device(port_path(name)); break;
    case PortKind::refused: break;
  }
  if (fd < 0) return nullptr;
  return std::make_unique<FileDescriptorOutput>(fd);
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
  const std::string path = port_path("LPT" + std::to_string(port + 1));
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return PRINTER_ABSENT_STATUS;
  if (S_ISREG(info.st_mode)) return PRINTER_READY_STATUS;  // an override into a file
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
