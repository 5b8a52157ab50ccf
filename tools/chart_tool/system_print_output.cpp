// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/chart_tool/system_print_output.h"


#include "chart/pdf_writer.h"
#include "platform/cp437.h"
#include "printing/system_printing.h"
#include "tools/batch/batch_front.h"

namespace tw::chart_tool {

namespace {

// A status-line sentence of the system's printing, as the rest of a batch
// message: "System printer x is stopped." becomes "system printer x is stopped.".
std::string as_message(std::string sentence) {
  // Only ASCII A to Z is lowered, by its offset: 'S' - 'A' + 'a' is 's'. The test for empty comes
  // first because sentence[0] is read after it.
  if (!sentence.empty() && sentence[0] >= 'A' && sentence[0] <= 'Z') sentence[0] = static_cast<char>(sentence[0] - 'A' + 'a');
  return batch::shown(sentence);
}

}  // namespace

std::string print_on_system_printer(const ChartToolOptions& options, const VectorPicture& picture, std::string& sent) {
  // The caller must have set system_printer. Messages start with the text as typed, so they say
  // "default" even once the real queue is known.
  const std::string& asked = *options.system_printer;
  const std::string start = batch::quoted("--print", asked);
  std::string error;
  const SystemPrinting* printing = load_system_printing(error);
  if (printing == nullptr) return start + "cannot reach the system's printers: " + error;
  std::string queue = asked;
  if (asked == DEFAULT_SYSTEM_PRINTER) {
    const SystemPrinterList list = printing->printers();
    if (!list.error.empty()) return start + as_message(list.error);
    if (list.default_name.empty()) return start + "the system has no default printer";
    queue = list.default_name;
  }
  // The state is asked before anything is drawn, because the page is built from the queue's paper
  // size.
  const SystemPrinterState state = printing->state(queue);
  if (!state.problem.empty()) return start + as_message(state.problem);
  const PdfPage page = landscape_page(state.paper_width_pt, state.paper_height_pt);
  const std::string pdf = chart_pdf(picture, page, options.palette.value_or(VectorPalette::paper));
  const SystemJob job = printing->print_pdf(queue, pdf, platform::utf8_from_cp437(picture.title));
  // Job id 0 stands for a refusal. `sent` is assigned only after this test, so a failing return
  // leaves the caller's string as it was.
  if (job.id == 0) return start + "the job was refused: " + batch::shown(job.error);
  sent = start + "sent to " + batch::shown(queue) + " as job " + std::to_string(job.id);
  return {};
}

}  // namespace tw::chart_tool
