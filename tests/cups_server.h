// SPDX-License-Identifier: GPL-2.0-or-later
// A CUPS scheduler of the test's own: cupsd started from a scratch directory
// with its configuration, spool, logs and queues there, listening on a free
// port of the loopback address only, and stopped (by its process id) when
// the test ends.  It works for root, whose cupsd runs the filters as "lp",
// and for any other user, whose cupsd runs them as that user.
//
// Its queues print PDF to files of the scratch directory (a file: device,
// allowed by FileDevice), through the PDF filter of Debian's cups-filters,
// as a printer driver would:
//   office   the default queue, A4 paper, writes out/office.pdf
//   closed   takes no jobs (Accepting No)
//   halted   stopped (State Stopped)
// A program pointed at it by `environment()` finds no other server.  When
// cupsd cannot start here, `error()` says why; the tests then skip.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tw::testing {

// A TCP port of the loopback address that nothing listens on now.
inline int free_loopback_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

// Whether something accepts connections on the loopback port.
inline bool port_answers(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  const bool answers = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return answers;
}

// A server that takes connections and never answers: what a client meets
// when a scheduler hangs.
class SilentServer {
 public:
  SilentServer() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd_, 8) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      port_ = ntohs(address.sin_port);
    }
  }
  ~SilentServer() { ::close(fd_); }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;
  int port() const { return port_; }

 private:
  int fd_;
  int port_ = 0;
};

class CupsServer {
 public:
  static constexpr const char* DEFAULT_QUEUE = "office";

  CupsServer() {
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/tidewicker-cupsd-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
      error_ = "no scratch directory";
      return;
    }
    dir_ = pattern;
    ::chmod(dir_.c_str(), 0755);  // the filters run as "lp" under root's cupsd
    for (const char* sub : {"etc", "etc/ppd", "spool", "tmp", "cache", "state", "log", "out"}) {
      fs::create_directories(dir_ / sub);
    }
    ::chmod((dir_ / "tmp").c_str(), 01777);
    port_ = free_loopback_port();
    write_configuration();
    start();
  }
  ~CupsServer() {
    stop();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  CupsServer(const CupsServer&) = delete;
  CupsServer& operator=(const CupsServer&) = delete;

  // "" when the scheduler runs, else why it does not.
  const std::string& error() const { return error_; }
  int port() const { return port_; }
  const std::filesystem::path& dir() const { return dir_; }

  // What a client of this server gets in its environment: the server, and a
  // home without option files (so no default destination of the user's).
  std::vector<std::string> environment() const {
    return {"CUPS_SERVER=127.0.0.1:" + std::to_string(port_), "HOME=" + (dir_ / "home").string()};
  }
  // The same as words of a shell command ("'NAME=value' ...").
  std::string variables() const {
    std::string text;
    for (const std::string& e : environment()) text += (text.empty() ? "'" : " '") + e + "'";
    return text;
  }

  // The file the queue's device wrote, once its job is complete (the PDF
  // ends); "" after `seconds` without one.
  std::string printed(const std::string& queue, int seconds = 20) const {
    const std::filesystem::path file = dir_ / "out" / (queue + ".pdf");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
      std::ifstream in(file, std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      const std::string pdf = text.str();
      if (pdf.find("%%EOF", pdf.size() > 32 ? pdf.size() - 32 : 0) != std::string::npos) return pdf;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
  }

  // The document job `id` brought, as the scheduler keeps it in its spool.
  std::filesystem::path spooled_document(int id) const {
    char name[32];
    std::snprintf(name, sizeof name, "d%05d-001", id);
    return dir_ / "spool" / name;
  }

  // The scheduler's log, for a failure's message.
  std::string log() const {
    std::ifstream in(dir_ / "log" / "error_log");
    std::ostringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    return all.size() > 4000 ? all.substr(all.size() - 4000) : all;
  }

 private:
  void write(const std::string& name, const std::string& text) const { std::ofstream(dir_ / name) << text; }

  void write_configuration() const {
    const std::string d = dir_.string();
    write("etc/cupsd.conf", "Listen 127.0.0.1:" + std::to_string(port_) +
                                "\nLogLevel info\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                                "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                "<Policy default>\n  JobPrivateAccess all\n  JobPrivateValues none\n"
                                "  SubscriptionPrivateAccess all\n  SubscriptionPrivateValues none\n"
                                "  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n</Policy>\n");
    write("etc/cups-files.conf", "ServerRoot " + d + "/etc\nRequestRoot " + d + "/spool\nTempDir " + d +
                                     "/tmp\nCacheDir " + d + "/cache\nStateDir " + d + "/state\nErrorLog " + d +
                                     "/log/error_log\nAccessLog " + d + "/log/access_log\nPageLog " + d +
                                     "/log/page_log\nFileDevice Yes\nSandboxing Relaxed\n");
    auto queue = [&](const char* tag, const char* name, const char* extra) {
      return std::string("<") + tag + " " + name + ">\nInfo Test queue " + name + "\nDeviceURI file://" + d +
             "/out/" + name + ".pdf\n" + extra + "Shared No\n</" + tag + ">\n";
    };
    write("etc/printers.conf", queue("DefaultPrinter", DEFAULT_QUEUE, "State Idle\nAccepting Yes\n") +
                                   queue("Printer", "closed", "State Idle\nAccepting No\n") +
                                   queue("Printer", "halted", "State Stopped\nAccepting Yes\n"));
    for (const char* name : {DEFAULT_QUEUE, "closed", "halted"}) write(std::string("etc/ppd/") + name + ".ppd", ppd());
  }

  // A PDF printer on A4 paper: the scheduler's PDF filter prepares the
  // document for the page, and the device gets the PDF as it comes.
  static std::string ppd() {
    return "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
           "*LanguageEncoding: ISOLatin1\n*PCFileName: \"TWPDF.PPD\"\n*Manufacturer: \"Tidewicker\"\n"
           "*Product: \"(Test PDF printer)\"\n*ModelName: \"Tidewicker test PDF printer\"\n"
           "*ShortNickName: \"Tidewicker test PDF printer\"\n*NickName: \"Tidewicker test PDF printer\"\n"
           "*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: True\n*DefaultColorSpace: RGB\n"
           "*FileSystem: False\n*Throughput: \"1\"\n*TTRasterizer: Type42\n"
           "*cupsFilter2: \"application/vnd.cups-pdf application/pdf 0 -\"\n"
           "*OpenUI *PageSize/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n*DefaultPageSize: A4\n"
           "*PageSize Letter/US Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
           "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n*CloseUI: *PageSize\n"
           "*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n*DefaultPageRegion: A4\n"
           "*PageRegion Letter/US Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
           "*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n*CloseUI: *PageRegion\n"
           "*DefaultImageableArea: A4\n*ImageableArea Letter/US Letter: \"0 0 612 792\"\n"
           "*ImageableArea A4/A4: \"0 0 595 842\"\n*DefaultPaperDimension: A4\n"
           "*PaperDimension Letter/US Letter: \"612 792\"\n*PaperDimension A4/A4: \"595 842\"\n";
  }

  void start() {
    const std::string cupsd = "/usr/sbin/cupsd";
    if (::access(cupsd.c_str(), X_OK) != 0) {
      error_ = "cupsd is not installed (Debian's cups, which scripts/setup.sh installs)";
      return;
    }
    const std::string conf = (dir_ / "etc/cupsd.conf").string(), files = (dir_ / "etc/cups-files.conf").string();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setpgid(0, 0);
      ::execl(cupsd.c_str(), "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        error_ = "cupsd ended at once: " + log();
        return;
      }
      if (port_answers(port_)) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    error_ = "cupsd did not listen on port " + std::to_string(port_) + " within 15 s: " + log();
    stop();
  }

  void stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 100 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (::waitpid(pid_, &status, WNOHANG) == 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
    }
    pid_ = -1;
  }

  std::filesystem::path dir_;
  int port_ = 0;
  pid_t pid_ = -1;
  std::string error_;
};

}  // namespace tw::testing
