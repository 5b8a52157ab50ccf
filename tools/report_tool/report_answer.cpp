#include "tools/report_tool/report_answer.h"

#include <cstdlib>
#include <ctime>

#include "places/place_finder.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "report/report_formats.h"
#include "tools/front_end/front_end.h"
#include "tools/report_tool/place_lists.h"

namespace tw::report_tool {

PlaceReport compute_place_report(const ReportToolOptions& options, const SpecialPlaces& special_places) {
  PlaceReport report;
  front_end::ResolvedPlace place;
  report.refused = front_end::resolve_place(options.where, place, special_places);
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
    case Format::json: return report_json(report.place, report.days).dump(2) + "\n";
    case Format::ics: return report_ics(report.place, report.days, calendar_stamp);
  }
  return {};
}

std::int64_t calendar_stamp() {
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr && *epoch != '\0') {
    char* end = nullptr;
    const long long seconds = std::strtoll(epoch, &end, 10);
    if (end != nullptr && *end == '\0' && seconds >= 0) return seconds;
  }
  return static_cast<std::int64_t>(std::time(nullptr));
}

Answer answer(const ReportToolOptions& options) {
  if (options.search) {
    return {search_list(*options.search, rank_places_by_name(*options.search), options.format), {}, {}};
  }
  if (options.near) {
    const auto stations = nearest_tide_stations(options.near->latitude, options.near->longitude, NEAREST_STATIONS);
    return {near_list(*options.near, stations, options.format), {}, {}};
  }
  static const SpecialPlaces no_special_places;
  const PlaceReport report = compute_place_report(options, no_special_places);
  if (!report.refused.empty()) return {{}, report.refused, {}};
  const std::int64_t stamp = options.format == Format::ics ? calendar_stamp() : 0;
  return {report_document(report, options.format, stamp), {}, report.warning};
}

}  // namespace tw::report_tool
