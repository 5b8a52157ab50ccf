// SPDX-License-Identifier: GPL-2.0-or-later
#include "printing/system_printing.h"

#include "platform/module_loader.h"

namespace tw {

const SystemPrinting* load_system_printing(std::string& error) {
  void* entry = platform::load_module_entry(CUPS_MODULE_FILE, CUPS_MODULE_ENTRY, error);
  return entry != nullptr ? reinterpret_cast<CupsModuleEntry*>(entry)() : nullptr;
}

std::string system_job_message(std::string_view queue, int job_id, SystemJobState state) {
  const std::string job = "job " + std::to_string(job_id);
  const std::string on = std::string(queue);
  switch (state) {
    case SystemJobState::completed: return "Printed on " + on + " (" + job + ").";
    case SystemJobState::processing: return "Printing on " + on + " (" + job + ") ...";
    case SystemJobState::pending: return "Sent to " + on + " as " + job + ", waiting its turn.";
    case SystemJobState::held: return "Sent to " + on + " as " + job + ", held there.";
    case SystemJobState::stopped: return "On " + on + ", " + job + " is stopped.";
    case SystemJobState::canceled: return "On " + on + ", " + job + " was canceled.";
    case SystemJobState::aborted: return "On " + on + ", " + job + " was aborted.";
    case SystemJobState::unknown: break;
  }
  return "Sent to " + on + " as " + job + ".";
}

}  // namespace tw
