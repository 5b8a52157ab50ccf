// SPDX-License-Identifier: GPL-2.0-or-later
#include "printing/print_job.h"

#include <algorithm>
#include <utility>

#include "printing/rounding.h"

namespace tw {
namespace {

// Sizes are the 16-bit hundredths of an inch the chart and the profile use.
constexpr int MAX_SIZE_HUNDREDTHS = 32767;

// Every byte of a job passes through one buffer, written when full; once the
// job has an error nothing more reaches the output.
class JobOutput final : public ByteSink {
 public:
  JobOutput(platform::OutputStream& output, int& error) : output_(output), error_(error) {}

  void put(std::uint8_t byte) override {
    buffer_[fill_++] = byte;
    if (fill_ == buffer_.size()) flush();
  }

  void flush() {
    if (error_ == 0 && fill_ > 0 && output_.write(buffer_.data(), fill_) < fill_) error_ = PRINT_ERROR_SHORT_WRITE;
    fill_ = 0;
  }

 private:
  platform::OutputStream& output_;
  int& error_;
  std::array<std::uint8_t, PRINT_BUFFER_BYTES> buffer_{};
  std::size_t fill_ = 0;
};

// -1 keeps the bit, 0 or -2 clears it, anything else sets it.
void apply_option(std::uint16_t& options, std::uint16_t bit, int value) {
  if (value == -1) return;
  if (value == 0 || value == -2) {
    options = static_cast<std::uint16_t>(options & ~bit);
  } else {
    options = static_cast<std::uint16_t>(options | bit);
  }
}

// Only head layouts the packing routines can fill.  The raster routine puts
// eight dots into every byte of its rows: with fewer per byte its rows would
// be sent longer than the buffers that hold them.
bool has_packing_routine(const PrinterParameters& p) {
  if (p.rows_per_pass == 1) return p.bits_per_byte == 8;
  if (p.bits_per_byte < 1 || p.bits_per_byte > 8) return false;
  return p.rows_per_pass >= 2 && p.rows_per_pass <= 32;
}

int clamp_size(int hundredths) { return std::clamp(hundredths, 0, MAX_SIZE_HUNDREDTHS); }

}  // namespace

ScreenGeometry screen_geometry_for_mode(int bios_mode) {
  switch (bios_mode) {
    case 4:
    case 5: return {320, 200, 4, ScreenType::cga_2_bits, 80};
    case 6: return {640, 200, 2, ScreenType::cga_1_bit, 80};
    case 13: return {320, 200, 16, ScreenType::planar, 40};
    case 14: return {640, 200, 16, ScreenType::planar, 80};
    case 15: return {640, 350, 2, ScreenType::planar, 80};
    case 16: return {640, 350, 16, ScreenType::planar, 80};
    case 17: return {640, 480, 2, ScreenType::planar, 80};
    case 18: return {640, 480, 16, ScreenType::planar, 80};
    default: return {};
  }
}

int colour_planes_for_mode(int bios_mode) {
  if (bios_mode < 0) return 0;
  if (bios_mode <= 3 || bios_mode == 7) return 1;
  if (bios_mode <= 6 || bios_mode == 8 || bios_mode == 9) return 2;
  if (bios_mode <= 16) return 4;
  // The 640 x 480 screen in 16 colours has the same four planes as the
  // 350-line one; the chart runs in it on VGA.
  if (bios_mode == 18) return 4;
  return 0;
}

void PrintJob::select_printer(std::uint16_t driver_id, std::string_view output_name) {
  const PrinterDefinition* definition = find_definition(driver_id);
  if (definition == nullptr) {
    error_ = PRINT_ERROR_NO_DEFINITION;
    return;
  }
  select_definition(*definition, output_name);
}

void PrintJob::select_definition(const PrinterDefinition& definition, std::string_view output_name) {
  definition_ = &definition;
  output_name_ = std::string(output_name.substr(0, output_name.find('\0')));
  parameters_ = definition.parameters;
  param_sum_ = data_byte_changes(parameters_);
  for (int s = 0; s < TEMPLATE_SLOT_COUNT; ++s)
    templates_[static_cast<std::size_t>(s)] = template_text(definition, static_cast<TemplateSlot>(s));
  values_.bits_per_byte = parameters_.bits_per_byte;
  values_.rows_per_pass = parameters_.rows_per_pass;
  values_.dpi_x = parameters_.dpi_x;
  values_.dpi_y = parameters_.dpi_y;
  values_.offset_x = 0;
  values_.offset_y = 0;
  error_ = 0;
}

void PrintJob::set_screen_mode(int bios_mode) {
  bios_mode_ = bios_mode;
  geometry_ = screen_geometry_for_mode(bios_mode);
  values_.mode_planes = colour_planes_for_mode(bios_mode);
}

void PrintJob::set_options(int upright, int option_2, int option_4, int option_8, int page_end, int reset) {
  const int values[6] = {upright, option_2, option_4, option_8, page_end, reset};
  for (int i = 0; i < 6; ++i) apply_option(options_, static_cast<std::uint16_t>(1u << i), values[i]);
  if (upright == -2) options_ |= print_option::UPRIGHT;
}

int PrintJob::printer_status(int port) {
  if (port < 0 || port > 2) {
    error_ = PRINT_ERROR_BAD_PORT;
    return 0;
  }
  return ports_->parallel_status(port) + 256;
}

int PrintJob::print_region(int x0, int y0, int x1, int y1, int width, int height, int offset_x, int offset_y) {
  values_.plane_count = 1;
  const std::unique_ptr<platform::OutputStream> output = ports_->create_output(output_name_);
  if (!output) {
    recorded(PRINT_ERROR_CANNOT_CREATE);
    return 0;
  }
  run_job(*output, x0, y0, x1, y1, width, height, offset_x, offset_y);
  // A job that failed is dropped unfinished: a file it was to replace stays as it was.
  if (error_ == 0 && !output->finish()) recorded(PRINT_ERROR_SHORT_WRITE);
  return error_ == 0 ? 1 : 0;
}

int PrintJob::print_region_to(platform::OutputStream& output, int x0, int y0, int x1, int y1, int width, int height,
                              int offset_x, int offset_y) {
  values_.plane_count = 1;
  run_job(output, x0, y0, x1, y1, width, height, offset_x, offset_y);
  return error_ == 0 ? 1 : 0;
}

int PrintJob::recorded(int error) {
  if (error_ == 0) error_ = error;
  return error_;
}

bool PrintJob::fit_to_screen(int& x0, int& y0, int& x1, int& y1) const {
  if (geometry_.width <= 0 || geometry_.height <= 0) return false;
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  x0 = std::clamp(x0, 0, geometry_.width - 1);
  x1 = std::clamp(x1, 0, geometry_.width - 1);
  y0 = std::clamp(y0, 0, geometry_.height - 1);
  y1 = std::clamp(y1, 0, geometry_.height - 1);
  return true;
}

void PrintJob::scale(int pw, int ph, int width, int height) {
  const std::int64_t screen_w = geometry_.width;
  const std::int64_t screen_h = geometry_.height;
  width = clamp_size(width);
  height = clamp_size(height);
  // The screen counts as 4 units wide for 3 high; the quotient is truncated.
  if (height == 0) {
    height = clamp_size(static_cast<int>(std::int64_t{width} * (3 * screen_w * ph) / (4 * screen_h * pw)));
  } else if (width == 0) {
    width = clamp_size(static_cast<int>(std::int64_t{height} * (4 * screen_h * pw) / (3 * screen_w * ph)));
  }
  width_ = width;
  height_ = height;
  const bool upright = (options_ & print_option::UPRIGHT) != 0;
  if (upright) {
    columns_ = static_cast<int>(scale_rounded(width, parameters_.dpi_x, 100));
    rows_ = static_cast<int>(scale_rounded(height, parameters_.dpi_y, 100));
  } else {
    // The screen's width runs down the paper.
    rows_ = static_cast<int>(scale_rounded(width, parameters_.dpi_y, 100));
    columns_ = static_cast<int>(scale_rounded(height, parameters_.dpi_x, 100));
  }
  const int dots_along_x = upright ? columns_ : rows_;
  const int dots_along_y = upright ? rows_ : columns_;
  scale_x_ = static_cast<int>(scale_rounded(dots_along_x, 1000, pw));
  scale_y_ = static_cast<int>(scale_rounded(dots_along_y, 1000, ph));
}

bool PrintJob::send(ByteSink& out, TemplateSlot slot) {
  const int error = send_template(templates_[static_cast<std::size_t>(slot)], values_, out);
  if (error != 0) recorded(error);
  return error_ == 0;
}

int PrintJob::run_job(platform::OutputStream& output, int x0, int y0, int x1, int y1, int width, int height,
                      int offset_x, int offset_y) {
  if (definition_ == nullptr || !has_packing_routine(parameters_) || !fit_to_screen(x0, y0, x1, y1))
    return recorded(PRINT_ERROR_NO_ROUTINE);
  x0_ = x0, y0_ = y0, x1_ = x1, y1_ = y1;
  scale(x1 - x0 + 1, y1 - y0 + 1, width, height);
  const bool upright = (options_ & print_option::UPRIGHT) != 0;
  const std::vector<ScaleStep> scale_map = upright ? build_scale_map(columns_, x0, x1, scale_x_)
                                                   : build_scale_map(columns_, y0, y1, scale_y_);

  JobOutput out(output, error_);
  send(out, TemplateSlot::job_start);
  if (const int error = send_page_offset(templates_[static_cast<std::size_t>(TemplateSlot::page_offset)], offset_x,
                                         offset_y, values_, out);
      error != 0) {
    recorded(error);
  }
  send(out, TemplateSlot::graphics_start);

  const InkPatterns patterns = make_ink_patterns(ink_);
  PackingJob packing{*screen_, parameters_, param_sum_, upright, x0, y0, x1, y1, columns_, rows_, scale_x_,
                     scale_y_, scale_map, patterns, ribbon_map_, values_.plane_count,
                     templates_[static_cast<std::size_t>(TemplateSlot::line_header)],
                     templates_[static_cast<std::size_t>(TemplateSlot::line_end)], values_, out, error_};
  if (error_ == 0 && columns_ > 0 && rows_ > 0) {
    if (parameters_.rows_per_pass == 1) {
      pack_raster(packing);
    } else {
      pack_columns(packing);
    }
  }
  send(out, TemplateSlot::graphics_end);
  if ((options_ & print_option::PAGE_END) != 0) send(out, TemplateSlot::page_end);
  send(out, TemplateSlot::job_end);
  if ((options_ & print_option::RESET) != 0) send(out, TemplateSlot::reset);
  out.flush();
  return error_;
}

}  // namespace tw
