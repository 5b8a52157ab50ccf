// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/chart_tool/print_output.h"

#include <cstdio>
#include <utility>

#include "platform/output_file.h"
#include "platform/ports.h"
#include "printing/print_chart.h"
#include "tools/batch/batch_front.h"

namespace tw::chart_tool {

std::string print_picture(const platform::GraphicsSurface& picture, int model, const std::string& out_path) {
  // The bytes go out as the job makes them (to a device or a pipe as a
  // printer port would see them); a file is replaced only by a whole job.
  platform::OutputFile file;
  if (!file.open(out_path)) return batch::quoted("--out", out_path) + file.error();
  platform::OutputFileStream output(std::move(file));
  const PrintOutcome outcome = print_chart(picture, model, output);
  if (outcome.result == 1) {
    if (output.finish()) return {};
    return batch::quoted("--out", out_path) + output.error();
  }
  char code[16];
  std::snprintf(code, sizeof code, "0x%X", static_cast<unsigned>(outcome.error));
  std::string message = "--print " + std::to_string(model) + " " + batch::quoted("--out", out_path) +
                        "the print job failed with error " + code;
  if (!output.error().empty()) message += " (" + output.error() + ")";
  return message;
}

}  // namespace tw::chart_tool
