// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/chart_display.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "app/chart_report_window.h"
#include "platform/clock.h"
#include "chart/pdf_writer.h"
#include "chart/vector_chart.h"
#include "platform/cp437.h"
#include "printing/print_chart.h"
#include "printing/system_printing.h"

namespace tw {

namespace {

constexpr int INPUT_WAIT_MS = 20;  // how long the key loop sleeps when nothing happens

// The cursor stays on the chart's columns 1 to 638 when moved by keys.
constexpr int CURSOR_STEP = 1;
constexpr int CURSOR_HOUR_STEP = 10;

// The printer message blinks five times before the request to correct it.
constexpr int MESSAGE_BLINKS = 5;
constexpr int MESSAGE_OFF_MS = 200;
constexpr int MESSAGE_ON_MS = 500;
constexpr int PLEASE_CORRECT_MS = 2000;
constexpr int PRINT_FAILED_MS = 2000;  // a print's outcome stays on the status line so long
// How long the chart watches a system printer's job before it says where it stands.
constexpr int JOB_WATCH_MS = 2000;
constexpr int JOB_POLL_MS = 250;
// The status line holds 78 characters of the label style.
constexpr std::size_t STATUS_TEXT_LIMIT = 78;
// A system printer gets the chart of the 480-line screen, whatever the screen is.
constexpr int VECTOR_PRINT_LINES = 480;

constexpr std::string_view BLANK_STATUS = " ";

int upper(std::uint8_t ch) { return std::toupper(static_cast<unsigned char>(ch)); }

}  // namespace

void show_chart(Session& session) {
  ChartDisplay display(session);
  display.run();
}

[[noreturn]] void graphics_system_error(platform::Platform& platform, platform::GraphicsContext& graphics,
                                        platform::GraphicsError error) {
  graphics.close();
  platform.release_display();
  std::printf(" Graphics System Error: %s\n", platform::graphics_error_message(error));
  std::fflush(stdout);
  std::exit(1);
}

bool ChartDisplay::ScreenHost::poll_break() {
  if (!broken_ && platform_.take_break()) broken_ = true;
  return broken_;
}

ChartDisplay::ChartDisplay(Session& session)
    : session_(session),
      canvas_(graphics_, [this](platform::GraphicsError error) { graphics_system_error(session_.platform, graphics_, error); }),
      host_(session.platform),
      chart_{state_,
             canvas_,
             host_,
             session.settings,
             session.chart.day_events,
             session.chart.event_search,
             platform::local_time} {}

void ChartDisplay::run() {
  platform::Platform& platform = session_.platform;
  state_.skip_astronomy = false;  // every display computes the astronomy afresh
  platform.set_break_handler_installed(true);
  open_graphics();
  Leave leave = Leave::done;
  for (;;) {
    if (!build_chart(chart_)) {
      leave = Leave::broken;
      break;
    }
    leave = chart_key_loop();
    if (leave != Leave::toggle) break;
    // The toggle draws the whole chart again in the other view, with the same astronomy.
    state_.chart_view ^= TOGGLE_VIEW_BIT;
    canvas_.clear();
    state_.skip_astronomy = true;
  }
  if (leave == Leave::broken) {
    state_.working_shown = false;
    session_.chart_escape.reached = true;
  }
  graphics_.close();
  platform.set_break_handler_installed(false);
}

void ChartDisplay::open_graphics() {
  const platform::GraphicsError error = graphics_.open(session_.platform);
  if (error != platform::GraphicsError::ok) graphics_system_error(session_.platform, graphics_, error);
  graphics_.clear_device();
  state_.text_height_h = graphics_.text_height("H");
  state_.screen_width = graphics_.max_x();
  state_.screen_height = graphics_.max_y();
  state_.working_shown = false;
  state_.chart_view = initial_chart_view(session_.settings);
}

ChartDisplay::Leave ChartDisplay::chart_key_loop() {
  platform::Platform& platform = session_.platform;
  MouseEvent& mouse = session_.ui.mouse_event();
  chart_cursor_ = LAST_CHART_COLUMN;  // no cursor line is drawn yet
  session_.ui.mouse_read_motion();    // motion before the chart was shown does not count
  for (;;) {
    if (host_.poll_break()) return Leave::broken;
    if (mouse.condition == platform::mouse_condition::MOVED) {
      const platform::MouseMotion motion = session_.ui.mouse_read_motion();
      move_chart_cursor(motion.dx);  // one column per mickey, without bounds
      mouse.condition = 0;
      continue;
    }
    if (mouse.condition > platform::mouse_condition::MOVED) {
      // A button released leaves the chart; the click is used up here so
      // that it does not also choose in the main menu.
      mouse.condition = 0;
      return Leave::done;
    }
    if (platform.key_waiting()) {
      Leave leave = Leave::done;
      if (handle_key(platform.read_key(), leave)) return leave;
      continue;
    }
    if (mouse.condition != 0) continue;  // the poll brought a mouse event
    if (host_.poll_break()) return Leave::broken;
    platform.wait_for_input(INPUT_WAIT_MS);
  }
}

bool ChartDisplay::handle_key(platform::KeyStroke key, Leave& leave) {
  if (key.extended()) {
    switch (key.scan) {
      case platform::scan::LEFT:
        if (chart_cursor_ > 1) move_chart_cursor(-CURSOR_STEP);
        return false;
      case platform::scan::RIGHT:
        if (chart_cursor_ < LAST_CHART_COLUMN) move_chart_cursor(CURSOR_STEP);
        return false;
      case platform::scan::CTRL_LEFT:
        if (chart_cursor_ > CURSOR_HOUR_STEP + 1) move_chart_cursor(-CURSOR_HOUR_STEP);
        return false;
      case platform::scan::CTRL_RIGHT:
        if (chart_cursor_ < LAST_CHART_COLUMN - CURSOR_HOUR_STEP) move_chart_cursor(CURSOR_HOUR_STEP);
        return false;
      default: leave = Leave::done; return true;
    }
  }
  switch (upper(key.ch)) {
    case 'P':
      if (print_key()) return false;
      leave = host_.poll_break() ? Leave::broken : Leave::done;
      return true;
    case 'T': leave = Leave::toggle; return true;
    case 'L':
      if (show_day_table()) return false;
      leave = Leave::broken;
      return true;
    default: leave = Leave::done; return true;
  }
}

// Each stroke of the cursor line toggles it, so the line at the old column
// goes and one at the new column comes.  The cursor starts on column 638
// without a line; its first move therefore leaves one there, which the
// cursor's return to 638 takes away.
void ChartDisplay::move_chart_cursor(int delta) {
  canvas_.draw_cursor_line(chart_cursor_);
  chart_cursor_ += delta;
  canvas_.draw_cursor_line(chart_cursor_);
  canvas_.draw_working_mark(false);  // the box the time is shown in
  if (chart_cursor_ > 0 && chart_cursor_ < LAST_CHART_COLUMN) {
    canvas_.draw_cursor_time(state_.column_times[static_cast<std::size_t>(chart_cursor_ - 1)].data());
  }
}

// 'L': the chart's days as a table in a text window; the chart comes back
// as it was (its pixels, the cursor and the view), and the key loop goes on.
bool ChartDisplay::show_day_table() {
  platform::Platform& platform = session_.platform;
  const platform::GraphicsSurface picture = *platform.graphics();
  graphics_.close();
  const bool kept = show_chart_report(session_, [this] { return host_.poll_break(); });
  if (const platform::GraphicsError error = graphics_.open(platform); error != platform::GraphicsError::ok) {
    graphics_system_error(platform, graphics_, error);
  }
  *platform.graphics() = picture;
  // What the drawing left in force for the key loop: the label style, boxes that erase, solid lines.
  canvas_.set_style(ChartTextStyle::label);
  graphics_.set_fill_style(platform::FillStyle::empty, platform::colour::BLACK);
  graphics_.set_line_style(platform::LineStyle::solid, platform::LineThickness::normal);
  return kept;
}

bool ChartDisplay::status(std::string_view text) { return show_status(chart_, text); }

bool ChartDisplay::pause_ms(int milliseconds) {
  session_.platform.delay_ms(milliseconds);
  return !state_.stopped;
}

bool ChartDisplay::wait_for_key(platform::KeyStroke& key) {
  platform::Platform& platform = session_.platform;
  for (;;) {
    if (host_.poll_break()) return false;
    if (platform.key_waiting()) {
      key = platform.read_key();
      return true;
    }
    if (host_.poll_break()) return false;
    platform.wait_for_input(INPUT_WAIT_MS);
  }
}

bool ChartDisplay::print_key() {
  for (;;) {
    const std::string problem = printer_problem();
    if (problem.empty()) return print_now();
    for (int blink = 0; blink < MESSAGE_BLINKS; ++blink) {
      if (!status(BLANK_STATUS) || !pause_ms(MESSAGE_OFF_MS) || !status(problem) || !pause_ms(MESSAGE_ON_MS)) {
        return false;
      }
    }
    if (!status(PLEASE_CORRECT_TEXT) || !pause_ms(PLEASE_CORRECT_MS) || !status(BLANK_STATUS)) return false;
    platform::KeyStroke key;
    if (!wait_for_key(key)) return false;
    if (key.extended() || upper(key.ch) != 'P') return false;
  }
}

namespace {

// A message of the system's printing on the status line: in code page 437,
// cut to the line's width.
std::string status_text(std::string_view utf8) {
  std::string text = platform::cp437_from_utf8(utf8);
  if (text.size() > STATUS_TEXT_LIMIT) text = text.substr(0, STATUS_TEXT_LIMIT - 1) + "~";
  return text;
}

const SystemPrinting* system_printing(std::string& problem) {
  std::string error;
  const SystemPrinting* printing = load_system_printing(error);
  if (printing == nullptr) problem = status_text("No system printers: " + error);
  return printing;
}

bool finished(SystemJobState state) {
  return state != SystemJobState::pending && state != SystemJobState::processing && state != SystemJobState::unknown;
}

}  // namespace

std::string ChartDisplay::printer_problem() {
  const CurrentSettings& settings = session_.settings;
  if (const std::string_view queue = system_printer_of(settings); !queue.empty()) {
    std::string problem;
    if (const SystemPrinting* printing = system_printing(problem)) {
      problem = status_text(printing->state(std::string(queue)).problem);
    }
    return problem;
  }
  const char* message = check_printer_ready(settings, *session_.chart.printer_ports);
  return message != nullptr ? message : "";
}

bool ChartDisplay::print_now() {
  const CurrentSettings& settings = session_.settings;
  if (const std::string_view queue = system_printer_of(settings); !queue.empty()) {
    return print_on_system_printer(std::string(queue));
  }
  const PrintOutcome outcome = print_chart(settings, session_.platform, *session_.chart.printer_ports);
  if (outcome.result != 1) {
    // Say so rather than leave the user waiting for paper that never comes.
    char failed[48];
    std::snprintf(failed, sizeof failed, "Printing failed (error 0x%X).", static_cast<unsigned>(outcome.error));
    if (!status(failed) || !pause_ms(PRINT_FAILED_MS) || !status(BLANK_STATUS)) return false;
  }
  return true;
}

// The chart shown, drawn again as a vector picture (with the same days), as
// a PDF in the paper palette on the queue's paper turned to landscape; the
// job's state follows on the status line for a moment.
bool ChartDisplay::print_on_system_printer(const std::string& queue) {
  std::string problem;
  const SystemPrinting* printing = system_printing(problem);
  if (printing == nullptr) return status(problem) && pause_ms(PRINT_FAILED_MS) && status(BLANK_STATUS);
  if (!status(status_text("Printing on " + queue + " ..."))) return false;
  ChartWork work;
  work.days = session_.chart.day_events;
  work.state.skip_astronomy = true;
  const VectorPicture picture =
      draw_vector_chart(session_.settings, state_.chart_view, VECTOR_PRINT_LINES, work, platform::local_time);
  const SystemPrinterState paper = printing->state(queue);
  const PdfPage page = landscape_page(paper.paper_width_pt, paper.paper_height_pt);
  const SystemJob job =
      printing->print_pdf(queue, chart_pdf(picture, page, VectorPalette::paper), platform::utf8_from_cp437(picture.title));
  std::string said;
  if (job.id == 0) {
    said = "System printer " + queue + " refused the job: " + job.error;
  } else {
    SystemJobState state = printing->job_state(job.id);
    for (int waited = 0; !finished(state) && waited < JOB_WATCH_MS; waited += JOB_POLL_MS) {
      if (!pause_ms(JOB_POLL_MS)) return false;
      state = printing->job_state(job.id);
    }
    said = system_job_message(queue, job.id, state);
  }
  return status(status_text(said)) && pause_ms(PRINT_FAILED_MS) && status(BLANK_STATUS);
}

}  // namespace tw
