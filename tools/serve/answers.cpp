// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/serve/answers.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include <nlohmann/json.hpp>

#include "places/place_finder.h"
#include "places/place_selection.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "report/report_formats.h"
#include "settings/calendar.h"
#include "tools/front_end/batch_front.h"
#include "tools/front_end/front_end.h"
#include "tools/report_tool/place_lists.h"
#include "tools/report_tool/report_answer.h"
#include "tools/serve/assets.h"
#include "tools/serve/chart_image.h"
#include "tools/serve/page.h"

namespace tw::serve {

namespace {

using Json = nlohmann::ordered_json;
using report_tool::Format;

constexpr const char* JSON_TYPE = "application/json";
constexpr const char* HTML_TYPE = "text/html; charset=utf-8";
constexpr int STRIP_DAYS = 7;
constexpr int CALENDAR_DAYS = 7;

Reply ok(std::string content_type, std::string body) { return {200, std::move(content_type), std::move(body), true}; }

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The user's own places named like `text`: those whose name begins with
// it, then those that hold it, ignoring case; listed before the
// gazetteer's, as the places the user is most likely to mean.
std::vector<FoundPlace> special_places_named(std::string_view text, const SpecialPlaces& special_places) {
  std::vector<FoundPlace> starting, holding;
  const std::string wanted = lower(text);
  const auto area = static_cast<std::uint16_t>(area_entry_count(0));
  for (std::size_t i = 0; i < special_places.special_place_count; ++i) {
    const SpecialPlace& p = special_places.slots[i];
    const std::string name = lower(p.name_text());
    if (wanted.empty() || name.find(wanted) == std::string::npos) continue;
    FoundPlace found{{0, area, static_cast<std::uint16_t>(i)}, p.name.data(), SPECIAL_PLACES_AREA_NAME, false,
                     p.latitude, p.longitude, name == wanted ? NameMatch::exact : NameMatch::prefix, true};
    (name.starts_with(wanted) ? starting : holding).push_back(found);
  }
  starting.insert(starting.end(), holding.begin(), holding.end());
  return starting;
}

std::vector<FoundPlace> places_named(std::string_view text, const SpecialPlaces& special_places) {
  std::vector<FoundPlace> found = special_places_named(text, special_places);
  const std::vector<FoundPlace> gazetteer_places = rank_places_by_name(text);
  found.insert(found.end(), gazetteer_places.begin(), gazetteer_places.end());
  return found;
}

Reply search_reply(const Parameters& parameters, const ServeContext& context) {
  if (std::string wrong = check_parameters(parameters, {"q"}); !wrong.empty()) return error_reply(400, wrong);
  const ReportQuestion question = read_search_question(parameters);
  if (!question.options) return error_reply(400, question.refused);
  const std::string& text = *question.options->search;
  return ok(JSON_TYPE, report_tool::search_list(text, places_named(text, *context.special_places), Format::json));
}

Reply near_reply(const Parameters& parameters) {
  if (std::string wrong = check_parameters(parameters, {"lat", "lon"}); !wrong.empty()) return error_reply(400, wrong);
  ReportQuestion question = read_near_question(parameters);
  if (!question.options) return error_reply(400, question.refused);
  return ok(JSON_TYPE, report_tool::answer(*question.options).bytes);
}

// The report question of the place parameters (and days, with `with_days`).
ReportQuestion report_question(const Parameters& parameters, Format format, bool with_days,
                               const ServeContext& context, std::vector<std::string_view> names = {}) {
  names.insert(names.end(), PLACE_PARAMETERS.begin(), PLACE_PARAMETERS.end());
  if (with_days) names.push_back("days");
  if (std::string wrong = check_parameters(parameters, names); !wrong.empty()) return {std::nullopt, wrong, 400};
  return read_report_question(parameters, format, with_days, *context.special_places, context.now());
}

Reply report_reply(const Parameters& parameters, Format format, const ServeContext& context) {
  ReportQuestion question = report_question(parameters, format, true, context);
  if (!question.options) return error_reply(question.status, question.refused);
  if (format == Format::ics && !parameter(parameters, "days")) question.options->days = CALENDAR_DAYS;
  const report_tool::PlaceReport report = report_tool::compute_place_report(*question.options, *context.special_places);
  if (!report.refused.empty()) return error_reply(404, parameter_message(report.refused));
  const std::string type = format == Format::ics ? "text/calendar; charset=utf-8" : JSON_TYPE;
  return ok(type, report_tool::report_document(report, format, context.started));
}

Reply chart_reply(const Parameters& parameters, ChartFormat format, const ServeContext& context) {
  const ReportQuestion question = report_question(parameters, Format::json, false, context);
  if (!question.options) return error_reply(question.status, question.refused);
  front_end::ResolvedPlace place;
  if (std::string refused = front_end::resolve_place(question.options->where, place, *context.special_places);
      !refused.empty()) {
    return error_reply(404, parameter_message(refused));
  }
  std::optional<std::string> image = chart_image(place, format);
  if (!image) return error_reply(500, "the chart could not be drawn");
  return ok(std::string(chart_content_type(format)), std::move(*image));
}

std::string iso_date(std::int64_t days) {
  const CivilDate d = date_from_days_since_1970(days);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month + 1, d.day);
  return text;
}

// A place the question names that there is not: the message, and what
// the search finds for a name.
Reply unknown_place_page(const Parameters& parameters, std::string message, const ServeContext& context,
                         PageView view) {
  std::optional<std::string_view> name = parameter(parameters, "place");
  if (!name) name = parameter(parameters, "station");
  if (name) {
    view.search_text = std::string(*name);
    const Json found = report_tool::search_json(*name, places_named(*name, *context.special_places));
    view.search = SearchView{std::string(*name), found["places"], {}};
  }
  view.error = std::move(message);
  return {404, HTML_TYPE, page_html(view), false};
}

std::int64_t days_of(const CurrentSettings& chosen) {
  return days_since_1970(chosen.prediction_year, chosen.month, chosen.day);
}

// The place and the days the page shows: the week from the clock's date
// while the chosen day lies in it (so that the strip stays put while one
// picks among the next seven days), else the week from the chosen day.
Reply place_page(const Parameters& parameters, report_tool::ReportToolOptions options, const ServeContext& context,
                 PageView view) {
  front_end::ResolvedPlace resolved;
  if (std::string refused = front_end::resolve_place(options.where, resolved, *context.special_places);
      !refused.empty()) {
    return unknown_place_page(parameters, parameter_message(refused), context, std::move(view));
  }
  const platform::CalendarDate clock =
      front_end::date_at_place(resolved.settings.time_zone, context.now(), platform::local_time);
  const std::int64_t today = days_since_1970(clock.year, clock.month - 1, clock.day);
  const std::int64_t chosen = days_of(resolved.settings);
  const std::int64_t first_served = days_since_1970(FIRST_PREDICTION_YEAR, 0, 1);
  const std::int64_t last_served = days_since_1970(LAST_PREDICTION_YEAR, 11, 31);
  const std::int64_t start = chosen >= today && chosen < today + STRIP_DAYS ? today : chosen;
  const CivilDate first = date_from_days_since_1970(start);
  options.where.date = front_end::DateChoice::of(
      {static_cast<std::int16_t>(first.year), static_cast<std::int16_t>(first.month), static_cast<std::int16_t>(first.day)});
  options.days = static_cast<int>(std::min<std::int64_t>(STRIP_DAYS, last_served - start + 1));
  const report_tool::PlaceReport report = report_tool::compute_place_report(options, *context.special_places);

  PlaceView place;
  place.report = report_json(report.place, report.days);
  place.chosen_date = iso_date(chosen);
  place.today_date = iso_date(today);
  for (const std::string_view name : KEPT_PARAMETERS) {
    if (const auto value = parameter(parameters, name)) place.place.emplace_back(name, *value);
  }
  if (start > first_served) place.earlier = iso_date(std::max(first_served, start - STRIP_DAYS));
  if (start + STRIP_DAYS <= last_served) place.later = iso_date(start + STRIP_DAYS);
  place.chart_path = std::string(chart_path(PAGE_CHART_FORMAT));
  if (!report.place.has_tide()) {
    const auto nearest = nearest_tide_stations(report.place.latitude, report.place.longitude, 1);
    if (!nearest.empty()) {
      const FoundPlace& station = nearest.front().station;
      place.station_name = platform::utf8_from_cp437(display_place_name(station.name));
      place.station.emplace_back("select", std::to_string(station.selection.region_index) + "," +
                                               std::to_string(station.selection.area_index) + "," +
                                               std::to_string(station.selection.place_index));
      char distance[48];
      std::snprintf(distance, sizeof distance, "%.1f mi %s", nearest.front().miles,
                    std::string(compass_point(nearest.front().bearing_degrees)).c_str());
      place.station_distance = distance;
    }
  }
  view.place = std::move(place);
  return ok(HTML_TYPE, page_html(view));
}

Reply page_reply(const Parameters& parameters, const ServeContext& context) {
  PageView view;
  const auto page_error = [&](int status, std::string message) {
    view.error = std::move(message);
    return Reply{status, HTML_TYPE, page_html(view), false};
  };
  if (std::string wrong = check_parameters(parameters, [] {
        std::vector<std::string_view> names(PLACE_PARAMETERS.begin(), PLACE_PARAMETERS.end());
        names.push_back("q");
        return names;
      }());
      !wrong.empty()) {
    return page_error(400, wrong);
  }
  // An empty search field sent with the form asks for nothing.
  if (const auto text = parameter(parameters, "q"); text && text->find_first_not_of(' ') != std::string_view::npos) {
    view.search_text = std::string(*text);
    const ReportQuestion search = read_search_question(parameters);
    if (!search.options) return page_error(400, search.refused);
    SearchView results{std::string(*text), report_tool::search_json(*text, places_named(*text, *context.special_places))["places"], {}};
    if (const auto date = parameter(parameters, "date")) results.keep.emplace_back("date", *date);
    view.search = std::move(results);
    return ok(HTML_TYPE, page_html(view));
  }
  const Parameters& question = parameters;
  bool named = false;
  for (const std::string_view name : PLACE_NAMING_PARAMETERS) named = named || parameter(question, name).has_value();
  if (!named) return ok(HTML_TYPE, page_html(view));  // the search alone (a date waits for a place)
  ReportQuestion report = read_report_question(question, Format::json, false, *context.special_places, context.now());
  if (!report.options) {
    if (report.status == 404) return unknown_place_page(question, report.refused, context, std::move(view));
    return page_error(report.status, report.refused);
  }
  return place_page(question, std::move(*report.options), context, std::move(view));
}

}  // namespace

Reply error_reply(int status, std::string_view message) {
  return {status, JSON_TYPE, Json{{"error", batch::shown(message)}}.dump() + "\n", false};
}

Reply reply_to(std::string_view path, const Parameters& parameters, const ServeContext& context) {
  if (path == "/") return page_reply(parameters, context);
  if (path == "/api/search") return search_reply(parameters, context);
  if (path == "/api/near") return near_reply(parameters);
  if (path == "/api/report") return report_reply(parameters, Format::json, context);
  if (path == "/calendar.ics") return report_reply(parameters, Format::ics, context);
  if (path == "/chart.png") return chart_reply(parameters, ChartFormat::png, context);
  if (path == "/chart.svg") return chart_reply(parameters, ChartFormat::svg, context);
  if (const Asset* asset = find_asset(path)) {
    if (!parameters.empty()) return error_reply(400, "the page's own files take no parameters");
    return ok(std::string(asset->content_type), std::string(asset->bytes));
  }
  return error_reply(404, "nothing is served at " + std::string(path));
}

}  // namespace tw::serve
