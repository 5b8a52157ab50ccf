// SPDX-License-Identifier: GPL-2.0-or-later
// The printer model table: for each of the 124 models of the printer menu a
// display name and the printer definition the chart is printed with.
//
// A definition holds nine escape templates (see escape_templates.h for their
// notation) and the parameters that say how dots are packed into bytes.
// Several models may share one definition; a definition is known by its
// `driver_id`, unique in the table.  The table is generated at build time
// from data/printers.txt.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "settings/printer_names.h"

namespace tw {

// The twelve-byte parameter block of a definition.
struct PrinterParameters {
  std::uint8_t ink_colours = 2;    // 2 black only; 8 colour ribbon in passes; 16 colour planes
  std::uint8_t reverse_bits = 0;   // non-zero: data bytes go out with their bit order reversed
  std::uint8_t shift_left = 0;     // data bytes are shifted left by this many bits
  std::uint8_t or_mask = 0;        // OR-ed into every data byte
  std::uint8_t add_value = 0;      // added to every data byte
  std::uint8_t escape_byte = 0;    // a non-zero data byte equal to it is sent twice
  std::uint8_t bits_per_byte = 8;  // dots in one data byte: 8, 7 or 6
  std::uint8_t rows_per_pass = 8;  // dot rows of one head pass: 1 for raster printers
  std::uint16_t dpi_x = 60;
  std::uint16_t dpi_y = 72;
};

// The template slots of a definition, in block order.
enum class TemplateSlot : std::uint8_t {
  job_start,       // first, at the start of every job
  job_end,         // after the picture and the page end
  graphics_start,  // after the page offset, before the first line of dots
  graphics_end,    // after the last line of dots
  line_header,     // before the data bytes of every line (every plane of a raster row)
  line_end,        // after the data bytes of every line
  page_end,        // after graphics_end when the job asks for a page end
  page_offset,     // once, between job_start and graphics_start, in the page-offset syntax
  reset,           // last, when the job asks for a reset
};
inline constexpr int TEMPLATE_SLOT_COUNT = 9;
inline constexpr std::uint8_t TEMPLATE_END = 0xFF;  // ends every template of a block

struct PrinterDefinition {
  const std::uint8_t* templates;    // nine templates, each ended by TEMPLATE_END
  std::uint16_t driver_id;
  std::uint16_t template_length;    // bytes in the template block
  std::uint16_t reserved;           // 16 in every definition
  PrinterParameters parameters;
};

struct PrinterModel {
  char name[PRINTER_NAME_CHARS + 1];  // padded with blanks to 24 characters
  const PrinterDefinition* definition;
};

extern const std::array<PrinterModel, PRINTER_MODEL_COUNT> printer_models;

// The model's name without its padding.
std::string_view printer_model_name(int model);

// The definition of model 0 to 123, or nullptr for another index.
const PrinterDefinition* printer_definition(int model);

// The first definition in table order with that driver id, or nullptr.
const PrinterDefinition* find_definition(std::uint16_t driver_id);

// One template of a definition's block, without its end byte.
std::span<const std::uint8_t> template_text(const PrinterDefinition& definition, TemplateSlot slot);

}  // namespace tw
