// SPDX-License-Identifier: GPL-2.0-or-later
// The printer outputs of the machine: the parallel ports LPT1 to LPT3, the
// serial ports COM1 to COM4, and output files named after the prediction
// date ("F0415.DAT") in the current directory.
//
// The port names reach us from the user profile, so they are outside input:
// only those seven device names and bare file names of the form "F%02d%02d.DAT"
// are ever opened.  Each device can be pointed elsewhere by an environment
// variable of the port's name (TIDEWICKER_LPT1=/dev/usb/lp0, or a file path:
// an existing file is replaced whole when the job is complete, a new one is
// created, except in /dev, where a missing name is a printer not plugged in).
// Everything is written through the output routine (output_file.h): a
// dated file is a regular file of its own, never a link, pipe or device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/output_file.h"

namespace tw::platform {

// A byte sink the printing engine writes its job to.
class OutputStream {
 public:
  virtual ~OutputStream() = default;
  // Writes the bytes and gives how many were accepted; fewer than `size`
  // means the output failed (printer off, disk full).
  virtual std::size_t write(const std::uint8_t* data, std::size_t size) = 0;
  // Completes the output; false when the last bytes could not be delivered.
  // An output dropped without finish() is abandoned (a file keeps what it held).
  virtual bool finish() { return true; }
};

// Keeps everything in memory (tests, the batch tool, benchmarks).
class MemoryOutput final : public OutputStream {
 public:
  std::size_t write(const std::uint8_t* data, std::size_t size) override {
    bytes_.insert(bytes_.end(), data, data + size);
    return size;
  }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  void clear() { bytes_.clear(); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// A file or device opened by the output routine: the job's bytes go out as
// they come, and land in a regular file only when finish() commits them (a
// job that fails is never finished, and the old file stays).
class OutputFileStream final : public OutputStream {
 public:
  explicit OutputFileStream(OutputFile file) : file_(std::move(file)) {}
  std::size_t write(const std::uint8_t* data, std::size_t size) override { return file_.write(data, size) ? size : 0; }
  bool finish() override { return file_.commit(); }
  // Why a write or the finish failed.
  const std::string& error() const { return file_.error(); }

 private:
  OutputFile file_;
};

// BIOS printer status bits (what interrupt 17h function 2 reports).
namespace printer_status_bit {
inline constexpr std::uint8_t TIME_OUT = 0x01;
inline constexpr std::uint8_t IO_ERROR = 0x08;
inline constexpr std::uint8_t SELECTED = 0x10;
inline constexpr std::uint8_t OUT_OF_PAPER = 0x20;
inline constexpr std::uint8_t ACKNOWLEDGE = 0x40;
inline constexpr std::uint8_t NOT_BUSY = 0x80;
}  // namespace printer_status_bit

// The status of a printer that is selected and idle.
inline constexpr std::uint8_t PRINTER_READY_STATUS = printer_status_bit::NOT_BUSY | printer_status_bit::SELECTED;
// The status given for a parallel port whose device cannot be opened: it
// reads as a printer that is off or not connected.
inline constexpr std::uint8_t PRINTER_ABSENT_STATUS = 0x00;

// The machine's printer outputs, as the printing engine sees them.  Tests
// put their own in place of SystemPorts.
class PrinterPorts {
 public:
  virtual ~PrinterPorts() = default;
  // Creates the output of that name (a file is replaced when finished); nullptr when
  // the name is refused or the output cannot be created.
  virtual std::unique_ptr<OutputStream> create_output(std::string_view name) = 0;
  // The BIOS status byte of parallel port 0, 1 or 2 (LPT1 to LPT3).
  virtual std::uint8_t parallel_status(int port) = 0;
};

// The real ports of this machine.
class SystemPorts final : public PrinterPorts {
 public:
  std::unique_ptr<OutputStream> create_output(std::string_view name) override;
  std::uint8_t parallel_status(int port) override;
};

enum class PortKind { parallel, serial, file, refused };

// What an output name designates: "LPT1" to "LPT3", "COM1" to "COM4", a bare
// file name "F%02d%02d.DAT" (upper case, as the program writes them), or
// anything else, which is refused.
PortKind classify_port_name(std::string_view name);

// The path a port name is opened at: the device (or its environment
// override) for LPT and COM ports, the name itself for a file, "" when refused.
std::string port_path(std::string_view name);

// The BIOS status byte for a status read from a Linux parallel printer
// (LPGETSTATUS on a parallel port: its status register, with the error and
// acknowledge lines active low).
std::uint8_t bios_status_from_parallel(std::uint8_t status_register);
// The same for a USB printer, whose status byte carries only paper empty,
// select and not-error: it counts as not busy when selected, with paper and
// without error, and a printer off line or out of paper shows an error.
std::uint8_t bios_status_from_usb(std::uint8_t port_status);

}  // namespace tw::platform
