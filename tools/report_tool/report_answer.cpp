// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/report_tool/report_answer.h"

#include <cstdlib>

#include "places/place_finder.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "report/report_formats.h"
#include "tools/front_end/batch_front.h"
#include "tools/front_end/front_end.h"
#include "tools/report_tool/place_lists.h"

namespace tw::report_tool {

PlaceReport compute_place_report(const ReportToolOptions& options, const SpecialPlaces& special_places) {
  PlaceReport report;
  front_end::ResolvedPlace place;
  report.refused = front_end::resolve_place(options.where, place, special_places);
  if (report.refused.empty()) report.refused = check_report_end(place.settings, options.days, options.days_text);
  if (!report.refused.empty()) return report;
  report.warning = place.warning;
  report.days = compute_report(place.settings, place.tide_station, options.days, platform::local_time);
  report.place = report_place(place.settings, place.tide_station, place.by_coordinates, place.harmonic_record);
  return report;
}

std::string report_document(const PlaceReport& report, Format format, std::int64_t calendar_stamp) {
  switch (format) {
    case Format::text: return platform::utf8_from_cp437(report_text(report.place, report.days));
    case Format::csv: return report_csv(report.place, report.days);
    // Written directly: the same bytes as batch::json_document of report_json.
    case Format::json: return report_json_text(report.place, report.days) + "\n";
    case Format::ics: return report_ics(report.place, report.days, calendar_stamp);
  }
  return {};
}

front_end::Checked<std::int64_t> calendar_stamp() {
  const auto epoch = source_date_epoch(std::getenv("SOURCE_DATE_EPOCH"));
  if (!epoch.error.empty()) return epoch;
  return {epoch.value ? *epoch.value : platform::now_unix_seconds(), {}};
}

Answer answer(const ReportToolOptions& options) {
  if (options.search) {
    return {search_list(*options.search, rank_places_by_name(*options.search), options.format), {}, {}};
  }
  if (options.near) {
    const auto stations = nearest_tide_stations(options.near->latitude, options.near->longitude, NEAREST_STATIONS);
    return {near_list(*options.near, stations, options.format), {}, {}};
  }
  // SOURCE_DATE_EPOCH is read only for the output it changes, the calendar.
  std::int64_t stamp = 0;
  if (options.format == Format::ics) {
    const auto checked = calendar_stamp();
    if (!checked.value) return {{}, checked.error, {}};
    stamp = *checked.value;
  }
  static const SpecialPlaces no_special_places;
  const PlaceReport report = compute_place_report(options, no_special_places);
  if (!report.refused.empty()) return {{}, report.refused, {}};
  return {report_document(report, options.format, stamp), {}, report.warning};
}

}  // namespace tw::report_tool
