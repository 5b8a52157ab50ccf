// SPDX-License-Identifier: GPL-2.0-or-later
// Shared pieces of the printing tests: byte strings written like the printer
// table ("1B 41 08"), synthetic screens, and ports that print to memory.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ports.h"
#include "printing/dot_packing.h"

namespace tw::testing {

using Bytes = std::vector<std::uint8_t>;

// "1B 41 08" -> the three bytes.
inline Bytes hex(std::string_view text) {
  Bytes out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
    i += 2;
  }
  return out;
}

// Template expansions and data bytes, collected as they are sent.
struct Collect final : ByteSink {
  void put(std::uint8_t b) override { bytes.push_back(b); }
  Bytes bytes;
};

inline Bytes ascii(std::string_view text) { return Bytes(text.begin(), text.end()); }

inline Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A screen given by a function of (x, y), counting how often each pixel is read.
class FunctionScreen final : public ScreenPixels {
 public:
  explicit FunctionScreen(std::function<std::uint8_t(int, int)> colour) : colour_(std::move(colour)) {}
  std::uint8_t read_pixel(int x, int y) const override {
    ++reads_[{x, y}];
    return colour_(x, y);
  }
  int reads(int x, int y) const {
    const auto it = reads_.find({x, y});
    return it == reads_.end() ? 0 : it->second;
  }

 private:
  std::function<std::uint8_t(int, int)> colour_;
  mutable std::map<std::pair<int, int>, int> reads_;
};

// Outputs in memory: every created output is kept by name, and the parallel
// ports answer with a fixed status.
class MemoryPorts final : public platform::PrinterPorts {
 public:
  class Output final : public platform::OutputStream {
   public:
    explicit Output(Bytes& bytes, std::size_t accept_limit) : bytes_(bytes), limit_(accept_limit) {}
    std::size_t write(const std::uint8_t* data, std::size_t size) override {
      const std::size_t room = limit_ > bytes_.size() ? limit_ - bytes_.size() : 0;
      const std::size_t n = size < room ? size : room;
      bytes_.insert(bytes_.end(), data, data + n);
      return n;
    }

   private:
    Bytes& bytes_;
    std::size_t limit_;
  };

  std::unique_ptr<platform::OutputStream> create_output(std::string_view name) override {
    if (platform::classify_port_name(name) == platform::PortKind::refused) return nullptr;
    Bytes& bytes = outputs[std::string(name)];
    bytes.clear();
    return std::make_unique<Output>(bytes, accept_limit);
  }
  std::uint8_t parallel_status(int port) override {
    status_asked.push_back(port);
    return status;
  }

  std::map<std::string, Bytes> outputs;
  std::size_t accept_limit = SIZE_MAX;  // bytes an output takes before it fails
  std::uint8_t status = platform::PRINTER_READY_STATUS;
  std::vector<int> status_asked;
};

}  // namespace tw::testing
