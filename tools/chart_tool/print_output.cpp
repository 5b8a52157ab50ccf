#include "tools/chart_tool/print_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/ports.h"
#include "printing/print_chart.h"

namespace tw::chart_tool {

namespace {

// A file descriptor written without buffering, so that a short write is
// reported to the print job at once, as a printer port's would be.
class FileOutput final : public platform::OutputStream {
 public:
  explicit FileOutput(int fd, bool owned) : fd_(fd), owned_(owned) {}
  ~FileOutput() override {
    if (owned_ && fd_ >= 0) ::close(fd_);
  }
  FileOutput(const FileOutput&) = delete;
  FileOutput& operator=(const FileOutput&) = delete;

  std::size_t write(const std::uint8_t* data, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = ::write(fd_, data + done, size - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    return done;
  }

 private:
  int fd_;
  bool owned_;
};

}  // namespace

std::string print_picture(const platform::GraphicsSurface& picture, int model, const std::string& out_path) {
  const bool to_stdout = out_path == "-";
  const int fd = to_stdout ? STDOUT_FILENO : ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return "--out " + out_path + ": cannot create the file (" + std::strerror(errno) + ")";
  FileOutput output(fd, !to_stdout);
  const PrintOutcome outcome = print_chart(picture, model, output);
  if (outcome.result == 1) return {};
  char code[16];
  std::snprintf(code, sizeof code, "0x%X", static_cast<unsigned>(outcome.error));
  return "--print " + std::to_string(model) + " --out " + out_path + ": the print job failed with error " + code;
}

}  // namespace tw::chart_tool
