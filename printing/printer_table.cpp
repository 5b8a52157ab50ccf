// SPDX-License-Identifier: GPL-2.0-or-later
#include "printing/printer_table.h"

namespace tw {

std::string_view printer_model_name(int model) {
  if (!is_printer_model(model)) return {};
  std::string_view name(printer_models[static_cast<std::size_t>(model)].name);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

const PrinterDefinition* printer_definition(int model) {
  return is_printer_model(model) ? printer_models[static_cast<std::size_t>(model)].definition : nullptr;
}

const PrinterDefinition* find_definition(std::uint16_t driver_id) {
  for (const PrinterModel& model : printer_models) {
    if (model.definition->driver_id == driver_id) return model.definition;
  }
  return nullptr;
}

std::span<const std::uint8_t> template_text(const PrinterDefinition& definition, TemplateSlot slot) {
  const std::uint8_t* p = definition.templates;
  const std::uint8_t* const end = p + definition.template_length;
  for (int skip = static_cast<int>(slot); skip > 0 && p < end; --skip) {
    while (p < end && *p != TEMPLATE_END) ++p;
    if (p < end) ++p;
  }
  const std::uint8_t* stop = p;
  while (stop < end && *stop != TEMPLATE_END) ++stop;
  return {p, static_cast<std::size_t>(stop - p)};
}

}  // namespace tw
