// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/ports.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "printing/print_chart.h"
#include "printing/print_job.h"
#include "printing_test_support.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using platform::PortKind;
using testing::MemoryPorts;

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Runs the test in a fresh directory of its own.
class InTempDirectory {
 public:
  explicit InTempDirectory(const std::string& name) : old_(fs::current_path()) {
    dir_ = fs::temp_directory_path() / ("tw_ports_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
  }
  ~InTempDirectory() {
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path old_;
  fs::path dir_;
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool write_all(platform::OutputStream& out, std::string_view text) {
  return out.write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()) == text.size();
}

TEST(PortNames, OnlyTheSevenDevicesAndDatedFileNames) {
  const std::pair<std::string_view, PortKind> cases[] = {
      {"LPT1", PortKind::parallel},   {"LPT3", PortKind::parallel},  {"COM1", PortKind::serial},
      {"COM4", PortKind::serial},     {"F0415.DAT", PortKind::file}, {"F1231.DAT", PortKind::file},
      {"LPT0", PortKind::refused},    {"LPT4", PortKind::refused},   {"COM5", PortKind::refused},
      {"lpt1", PortKind::refused},    {"LPT1 ", PortKind::refused},  {"PRN", PortKind::refused},
      {"F0415.DA", PortKind::refused}, {"f0415.dat", PortKind::refused}, {"F04155.DAT", PortKind::refused},
      {"F04A5.DAT", PortKind::refused}, {"../F0415.DAT", PortKind::refused}, {"/tmp/F0415.DAT", PortKind::refused},
      {"F0415/DAT", PortKind::refused}, {"", PortKind::refused},
  };
  for (const auto& [name, kind] : cases) EXPECT_EQ(platform::classify_port_name(name), kind) << name;
}

TEST(PortNames, DevicesAndTheirOverrides) {
  ::unsetenv("TIDEWICKER_LPT2");
  ::unsetenv("TIDEWICKER_COM4");
  EXPECT_EQ(platform::port_path("LPT1"), "/dev/lp0");
  EXPECT_EQ(platform::port_path("LPT2"), "/dev/lp1");
  EXPECT_EQ(platform::port_path("COM4"), "/dev/ttyS3");
  EXPECT_EQ(platform::port_path("F0415.DAT"), "F0415.DAT");
  EXPECT_EQ(platform::port_path("../etc"), "");
  const ScopedEnv usb("TIDEWICKER_LPT2", "/dev/usb/lp0");
  EXPECT_EQ(platform::port_path("LPT2"), "/dev/usb/lp0");
  const ScopedEnv empty("TIDEWICKER_COM4", "");
  EXPECT_EQ(platform::port_path("COM4"), "/dev/ttyS3");  // an empty override counts as none
}

TEST(FileOutput, IsCreatedAnewInTheCurrentDirectory) {
  const InTempDirectory here("file");
  platform::SystemPorts ports;
  {
    auto out = ports.create_output("F0415.DAT");
    ASSERT_TRUE(out);
    EXPECT_TRUE(write_all(*out, "first print, longer"));
    EXPECT_TRUE(out->finish());
  }
  {
    auto out = ports.create_output("F0415.DAT");
    ASSERT_TRUE(out);
    EXPECT_TRUE(write_all(*out, "second"));
    EXPECT_EQ(read_file(here.dir() / "F0415.DAT"), "first print, longer") << "replaced only when complete";
    EXPECT_TRUE(out->finish());
  }
  EXPECT_EQ(read_file(here.dir() / "F0415.DAT"), "second");
  {
    auto out = ports.create_output("F0415.DAT");
    ASSERT_TRUE(out);
    EXPECT_TRUE(write_all(*out, "a job that fails is never finished"));
  }
  EXPECT_EQ(read_file(here.dir() / "F0415.DAT"), "second");
  EXPECT_EQ(std::distance(fs::directory_iterator(here.dir()), fs::directory_iterator()), 1) << "no temporary left";
}

TEST(FileOutput, NeverWritesOutsideTheCurrentDirectory) {
  const InTempDirectory here("outside");
  platform::SystemPorts ports;
  // A link planted under the output's name is not followed.
  const fs::path target = here.dir() / "elsewhere.txt";
  std::ofstream(target) << "keep";
  fs::create_symlink(target, "F0101.DAT");
  EXPECT_FALSE(ports.create_output("F0101.DAT"));
  EXPECT_EQ(read_file(target), "keep");
  // A directory or a pipe of that name is not an output file.
  fs::create_directory("F0202.DAT");
  EXPECT_FALSE(ports.create_output("F0202.DAT"));
  ASSERT_EQ(::mkfifo("F0303.DAT", 0600), 0);
  EXPECT_FALSE(ports.create_output("F0303.DAT"));
  // Names with a directory part, or of another form, create nothing.
  fs::create_directory("sub");
  fs::current_path("sub");
  for (const char* name : {"../F0404.DAT", "/tmp/F0404.DAT", "f0404.dat", "F0404.DAT/", "NUL"}) {
    EXPECT_FALSE(ports.create_output(name)) << name;
  }
  fs::current_path(here.dir());
  EXPECT_FALSE(fs::exists(here.dir() / "F0404.DAT"));
}

TEST(DeviceOutput, FailuresBecomeTheJobsErrorCode) {
  platform::GraphicsSurface screen(640, 350, 16);
  screen.clear(15);
  platform::SystemPorts ports;
  {
    SCOPED_TRACE("a full device");
    const ScopedEnv full("TIDEWICKER_LPT3", "/dev/full");
    const PrintOutcome outcome = print_chart(screen, 46, "LPT3", ports);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.error, PRINT_ERROR_SHORT_WRITE);
  }
  {
    SCOPED_TRACE("a device that does not exist");
    const ScopedEnv missing("TIDEWICKER_LPT3", "/nonexistent/lp9");
    EXPECT_EQ(print_chart(screen, 46, "LPT3", ports).error, PRINT_ERROR_CANNOT_CREATE);
  }
  {
    SCOPED_TRACE("a name that is refused");
    EXPECT_EQ(print_chart(screen, 46, "../F0101.DAT", ports).error, PRINT_ERROR_CANNOT_CREATE);
  }
  {
    SCOPED_TRACE("an override into a file");
    const InTempDirectory here("override");
    const fs::path file = here.dir() / "printer.out";
    std::ofstream(file) << "old contents that are replaced";
    const ScopedEnv to_file("TIDEWICKER_COM2", file.string());
    const PrintOutcome outcome = print_chart(screen, 56, "COM2", ports);
    EXPECT_EQ(outcome.result, 1);
    EXPECT_EQ(read_file(file).substr(0, 7), "\x1b*t150R");
    EXPECT_EQ(read_file(file).size(), 26u + 1200 * 120 + 7);
  }
}

// "The device (or a file)": an override may name a file that does not exist
// yet, which the job creates; a missing device in /dev stays a printer that
// is off, and no file stands in for it.
TEST(DeviceOutput, OverrideNamingANewFileCreatesIt) {
  const InTempDirectory here("new_file");
  platform::GraphicsSurface screen(640, 350, 16);
  screen.clear(15);
  platform::SystemPorts ports;
  const fs::path file = here.dir() / "new.prn";
  const ScopedEnv to_file("TIDEWICKER_LPT1", file.string());
  EXPECT_EQ(check_printer_ready("LPT1", ports), nullptr) << "a file to be made is a printer that is ready";
  const PrintOutcome outcome = print_chart(screen, 46, "LPT1", ports);
  EXPECT_EQ(outcome.result, 1) << outcome.error;
  EXPECT_EQ(read_file(file).substr(0, 3), "\x1b\x41\x08");
  const ScopedEnv relative("TIDEWICKER_LPT2", "also-new.prn");
  EXPECT_EQ(print_chart(screen, 46, "LPT2", ports).result, 1);
  EXPECT_TRUE(fs::is_regular_file(here.dir() / "also-new.prn"));

  for (const char* missing : {"/dev/tidewicker-no-such-printer", "no-such-directory/printer"}) {
    SCOPED_TRACE(missing);
    const ScopedEnv device("TIDEWICKER_LPT3", missing);
    EXPECT_STREQ(check_printer_ready("LPT3", ports), "Printer is off or not connected to designated port.");
    EXPECT_EQ(print_chart(screen, 46, "LPT3", ports).error, PRINT_ERROR_CANNOT_CREATE);
    EXPECT_FALSE(fs::exists(missing));
  }
  ::unsetenv("TIDEWICKER_LPT3");
  EXPECT_EQ(platform::port_path("LPT3"), "/dev/lp2");
  if (!fs::exists("/dev/lp2")) {
    EXPECT_EQ(print_chart(screen, 46, "LPT3", ports).error, PRINT_ERROR_CANNOT_CREATE);
    EXPECT_FALSE(fs::exists("/dev/lp2")) << "the default device is never made as a file";
  }
}

TEST(DeviceOutput, SerialLinesAreRaw) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string slave = ::ptsname(master);
  const ScopedEnv com("TIDEWICKER_COM1", slave);
  platform::SystemPorts ports;
  auto out = ports.create_output("COM1");
  ASSERT_TRUE(out);
  const std::string sent = std::string("\x1b*b\n\r\x11\x13\x03\x7f\xff", 10);
  ASSERT_TRUE(write_all(*out, sent));
  std::string received;
  pollfd wait{master, POLLIN, 0};
  while (received.size() < sent.size() && ::poll(&wait, 1, 2000) > 0) {
    char buffer[64];
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    received.append(buffer, static_cast<std::size_t>(n));
  }
  EXPECT_EQ(received, sent);  // no newline translation, nothing taken as flow control
  const int probe = ::open(slave.c_str(), O_RDWR | O_NOCTTY);
  termios mode{};
  ASSERT_EQ(::tcgetattr(probe, &mode), 0);
  EXPECT_EQ(mode.c_oflag & OPOST, 0u);
  EXPECT_EQ(mode.c_lflag & ICANON, 0u);
  ::close(probe);
  out.reset();
  ::close(master);
}

TEST(PrinterReady, StatusBytesGiveTheFourMessages) {
  constexpr const char* OFF = "Printer is off or not connected to designated port.";
  constexpr const char* OFF_LINE = "Printer is not on line.";
  constexpr const char* PAPER = "Printer is out of paper or warming up.";
  constexpr const char* IO = "I/O ERROR";
  const std::pair<std::uint8_t, const char*> cases[] = {
      {0x90, nullptr}, {0x96, nullptr},  // bits 0x02 and 0x04 do not count
      {0x00, OFF},     {0x30, OFF},      {0xD0, OFF},   {0x98, OFF},  // not busy but not ready
      {0x01, OFF_LINE}, {0x08, OFF_LINE}, {0x18, OFF_LINE},
      {0x28, PAPER},   {0x29, PAPER},    {0x68, PAPER},
      {0x48, IO},      {0x41, IO},       {0x58, IO},
  };
  for (const auto& [status, message] : cases) {
    const char* got = printer_ready_message(status);
    EXPECT_EQ(got == nullptr ? "ready" : std::string(got), message == nullptr ? "ready" : std::string(message))
        << std::hex << int{status};
  }
}

TEST(PrinterReady, LinuxPrinterStatusReadsAsTheBios) {
  constexpr const char* OFF_LINE = "Printer is not on line.";
  constexpr const char* PAPER = "Printer is out of paper or warming up.";
  constexpr const char* IO = "I/O ERROR";
  struct Case {
    bool usb;
    std::uint8_t status;
    const char* message;
  };
  const Case cases[] = {
      {false, 0xD8, nullptr},   // not busy, idle, selected, no error
      {false, 0x30, PAPER},     // busy, paper out, fault
      {false, 0x40, OFF_LINE},  // deselected with a fault
      {false, 0x10, IO},        // selected, fault, acknowledging
      {true, 0x18, nullptr},    // selected, no error
      {true, 0x38, PAPER},
      {true, 0x08, OFF_LINE},
      {true, 0x10, IO},
  };
  for (const Case& c : cases) {
    const std::uint8_t bios = c.usb ? platform::bios_status_from_usb(c.status) : platform::bios_status_from_parallel(c.status);
    const char* got = printer_ready_message(bios);
    EXPECT_EQ(got == nullptr ? "ready" : std::string(got), c.message == nullptr ? "ready" : std::string(c.message))
        << (c.usb ? "usb " : "parallel ") << std::hex << int{c.status};
  }
}

TEST(PrinterReady, OnlyParallelPortsAreAsked) {
  MemoryPorts ports;
  ports.status = 0x08;
  EXPECT_EQ(check_printer_ready("F0415.DAT", ports), nullptr);
  EXPECT_EQ(check_printer_ready("COM1", ports), nullptr);
  EXPECT_EQ(check_printer_ready("LPT4", ports), nullptr);
  EXPECT_TRUE(ports.status_asked.empty());
  EXPECT_STREQ(check_printer_ready("LPT3", ports), "Printer is not on line.");
  EXPECT_STREQ(check_printer_ready("LXX1", ports), "Printer is not on line.");  // 'L', two characters, a digit
  ports.status = 0x90;
  EXPECT_EQ(check_printer_ready("LPT2", ports), nullptr);
  EXPECT_EQ(ports.status_asked, (std::vector<int>{2, 0, 1}));
}

TEST(PrinterReady, OverridesAndMissingDevices) {
  const InTempDirectory here("ready");
  platform::SystemPorts ports;
  std::ofstream("printer.out") << "";
  const ScopedEnv file("TIDEWICKER_LPT1", (here.dir() / "printer.out").string());
  EXPECT_EQ(check_printer_ready("LPT1", ports), nullptr);
  const ScopedEnv missing("TIDEWICKER_LPT2", "/nonexistent/lp9");
  EXPECT_STREQ(check_printer_ready("LPT2", ports), "Printer is off or not connected to designated port.");
  const ScopedEnv null_device("TIDEWICKER_LPT3", "/dev/null");  // cannot tell its status: may be used
  EXPECT_EQ(check_printer_ready("LPT3", ports), nullptr);
}

}  // namespace
}  // namespace tw
