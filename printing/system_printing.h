// SPDX-License-Identifier: GPL-2.0-or-later
// The printers the system knows, through its CUPS server: their queues and
// default, a queue's state and paper, a PDF printed on it and the job's
// state afterwards.  Beside the 124 printer models of 1994 (printer_table.h),
// which write byte streams to ports and files.
//
// The client lives in a module, tidewicker-cups.so, so that libcups and the
// libraries it brings (GnuTLS, Avahi, Kerberos) are mapped only by the runs
// that print to, or list, a system printer.  Every call connects afresh and
// gives up within SYSTEM_PRINTING_TIMEOUT_MS of silence: no call waits for a
// server that does not answer, and none asks anyone for a password (a queue
// that wants one refuses the job).  Names are the queues' own (UTF-8).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tw {

inline constexpr int SYSTEM_PRINTING_TIMEOUT_MS = 3000;

// The queues, or why there are none: "" when the server answered (an empty
// list then means it has no queue), else one line saying that no server
// answered and where it was looked for.
struct SystemPrinterList {
  std::vector<std::string> names;  // as the server sorts them
  std::string default_name;        // "" when there is no default
  std::string error;
};

// A queue's state: `problem` is "" when it takes jobs, else a message for
// the chart's status line; the paper is its default one, upright.
struct SystemPrinterState {
  std::string problem;
  double paper_width_pt = 612;  // US Letter when the queue does not say
  double paper_height_pt = 792;
};

// A print job handed to the server: its number, or 0 and why it was refused.
struct SystemJob {
  int id = 0;
  std::string error;
};

enum class SystemJobState { pending, held, processing, stopped, canceled, aborted, completed, unknown };

class SystemPrinting {
 public:
  virtual ~SystemPrinting() = default;
  virtual SystemPrinterList printers() const = 0;
  virtual SystemPrinterState state(const std::string& queue) const = 0;
  // Prints `pdf` (a whole document) on the queue as one job titled `title`.
  virtual SystemJob print_pdf(const std::string& queue, std::string_view pdf, const std::string& title) const = 0;
  virtual SystemJobState job_state(int job_id) const = 0;
};

// The module's client (the module is loaded at the first call), or nullptr
// and the reason in `error`.
const SystemPrinting* load_system_printing(std::string& error);

inline constexpr const char* CUPS_MODULE_FILE = "tidewicker-cups.so";
inline constexpr const char* CUPS_MODULE_ENTRY = "tidewicker_cups_module";
using CupsModuleEntry = const SystemPrinting*();

// The status-line text of a job's state: "Printed on NAME (job 12)." and the like.
std::string system_job_message(std::string_view queue, int job_id, SystemJobState state);

}  // namespace tw
