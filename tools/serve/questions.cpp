// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/serve/questions.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "platform/clock.h"
#include "settings/calendar.h"
#include "tools/front_end/batch_front.h"
#include "tools/front_end/front_end.h"
#include "tools/report_tool/report_answer.h"

namespace tw::serve {

namespace {

constexpr std::string_view PROGRAM = "tidewicker-report";

std::string format_name(report_tool::Format format) {
  switch (format) {
    case report_tool::Format::text: return "text";
    case report_tool::Format::csv: return "csv";
    case report_tool::Format::json: return "json";
    case report_tool::Format::ics: return "ics";
  }
  return "json";
}

// The message is rewritten by parameter_message here, so callers may pass on text that still
// speaks of "--date" or "--near".
ReportQuestion refusal(std::string message, int status = 400) {
  return {std::nullopt, parameter_message(std::move(message)), status};
}

// A question that reads well carries status 0 and no message; one that does not carries the
// reader's message with status 400.
ReportQuestion read(const std::vector<std::string>& arguments) {
  report_tool::ReadArguments read = report_tool::read_arguments(arguments);
  if (!read.options) return refusal(std::move(read.refused));
  return {std::move(read.options), {}, 0};
}

// "MM-DD" or "YYYY-MM-DD" of a date (month 1 to 12).
std::string date_text(platform::CalendarDate date, bool with_year) {
  char text[16];
  if (with_year) {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  } else {
    std::snprintf(text, sizeof text, "%02d-%02d", date.month, date.day);
  }
  return text;
}

}  // namespace

// The number of parameters is checked first, which bounds the work of the loop. Within it the name
// comes before the value: once a name has matched `names` it can stand in a message as it is,
// while an unknown one is quoted through batch::shown.
std::string check_parameters(const Parameters& parameters, const std::vector<std::string_view>& names) {
  std::string expected;
  for (const std::string_view name : names) expected += (expected.empty() ? "" : ", ") + std::string(name);
  if (parameters.size() > MOST_PARAMETERS) {
    return "more than " + std::to_string(MOST_PARAMETERS) + " parameters (expected " + expected + ")";
  }
  for (const auto& [name, value] : parameters) {
    bool known = false;
    for (const std::string_view n : names) known = known || n == name;
    if (!known) {
      return "unknown parameter \"" + batch::shown(name) + "\"" +
             (expected.empty() ? std::string(" (this address takes none)") : " (expected " + expected + ")");
    }
    if (parameters.count(name) > 1) return name + " is given more than once";
    if (value.size() > MOST_PARAMETER_BYTES) {
      return name + " is longer than " + std::to_string(MOST_PARAMETER_BYTES) + " bytes";
    }
    if (batch::shown(value) != value) return name + " must be UTF-8 text without control characters";
  }
  return {};
}

// The view points into `parameters`, which must outlive it. With a repeated name only one value
// would be returned; check_parameters is what refuses repeats.
std::optional<std::string_view> parameter(const Parameters& parameters, std::string_view name) {
  const auto found = parameters.find(std::string(name));
  if (found == parameters.end()) return std::nullopt;
  return found->second;
}

std::string parameter_message(std::string message) {
  for (const std::string_view name :
       {"place", "station", "select", "at", "tide", "tides", "date", "year", "days", "search", "near"}) {
    const std::string option = "--" + std::string(name);
    const std::string shown = name == "search" ? "q" : name == "near" ? "lat,lon" : std::string(name);
    for (std::size_t at = message.find(option); at != std::string::npos; at = message.find(option, at)) {
      const std::size_t after = at + option.size();
      // "--tide" is also the start of "--tides", so a match counts only when no letter, digit or
      // hyphen follows it. In "--tides: ..." the search for "--tide" steps over the match, and the
      // later search for "--tides" replaces it.
      const bool whole = after == message.size() || !(std::isalnum(static_cast<unsigned char>(message[after])) ||
                                                      message[after] == '-');
      if (whole) {
        message.replace(at, option.size(), shown);
        at += shown.size();
      } else {
        at = after;
      }
    }
  }
  return message;
}

ReportQuestion read_report_question(const Parameters& parameters, report_tool::Format format, bool with_days,
                                    const SpecialPlaces& special_places, std::int64_t now) {
  std::vector<std::string> arguments = {std::string(PROGRAM), "--format=" + format_name(format)};
  for (const std::string_view name : PLACE_PARAMETERS) {
    // Name and value go into one argument joined by "=", so a value that begins with a hyphen
    // stays with its option.
    if (const auto value = parameter(parameters, name)) arguments.push_back("--" + std::string(name) + "=" + std::string(*value));
  }
  if (with_days) {
    if (const auto value = parameter(parameters, "days")) arguments.push_back("--days=" + std::string(*value));
  }
  // With a date, one reading is enough. The place is not resolved on this path, so the 404 below
  // comes only from questions without a date.
  if (parameter(parameters, "date")) return read(arguments);

  // No date: the place first (with any date), for the clock's date there.
  std::vector<std::string> first = arguments;
  // The day itself does not matter, as only the place and its settings are used from this reading.
  // Any other malformed parameter is already refused here.
  first.push_back("--date=01-01");
  ReportQuestion probe = read(first);
  if (!probe.options) return probe;
  front_end::ResolvedPlace place;
  if (std::string refused = front_end::resolve_place(probe.options->where, place, special_places); !refused.empty()) {
    return refusal(std::move(refused), 404);
  }
  // The time zone is that of the place, so the same `now` can give different dates for two places.
  platform::CalendarDate today = front_end::date_at_place(place.settings.time_zone, now, platform::local_time);
  const bool year_given = parameter(parameters, "year").has_value();
  if (year_given) {
    // The clock's day in the year asked for: 29 February of a common year is the 28th.
    today.day = std::min(today.day, days_in_month(place.settings.prediction_year, today.month - 1));
  }
  // A given year is already among the arguments as --year, so the date then leaves it out. On 5
  // January 2027 this adds "--date=2027-01-05", but with year=2030 it adds "--date=01-05" beside
  // "--year=2030".
  arguments.push_back("--date=" + date_text(today, !year_given));
  return read(arguments);
}

ReportQuestion read_search_question(const Parameters& parameters) {
  const auto text = parameter(parameters, "q");
  if (!text) return refusal("give the name to look for as q");
  return read({std::string(PROGRAM), "--format=json", "--search=" + std::string(*text)});
}

// Both parameters are needed, as they are joined into one option: lat=47.6 and lon=-122.3 become
// "--near=47.6,-122.3".
ReportQuestion read_near_question(const Parameters& parameters) {
  const auto latitude = parameter(parameters, "lat");
  const auto longitude = parameter(parameters, "lon");
  if (!latitude || !longitude) return refusal("give the point as lat and lon");
  return read({std::string(PROGRAM), "--format=json", "--near=" + std::string(*latitude) + "," + std::string(*longitude)});
}

}  // namespace tw::serve
