// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/serve/page.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "tools/serve/html.h"

namespace tw::serve {

namespace {

using Json = nlohmann::ordered_json;

// Builds the page as one string: page_html picks the title, then calls the section builders in
// page order, and they append their markup to the same `out`. Which sections appear depends on the
// optional search and place of the PageView; place_section in turn calls the date form, the week
// strip and the day's table. The small helpers above them turn JSON fields of the report into
// display text, reading dates and times by fixed character positions, so they rely on the report's
// exact formats. Nothing here changes the view or keeps state between calls.
constexpr std::array<const char*, 12> MONTHS = {"January", "February", "March",     "April",   "May",      "June",
                                                "July",    "August",   "September", "October", "November", "December"};

// Some places to begin with, by name as the gazetteer has them.
constexpr std::array<const char*, 4> EXAMPLE_PLACES = {"Sandy Hook", "Barnegat Inlet", "Cape May Harbor", "Trenton"};

// Gives "" for null or any other value that is not a string, so optional fields can be passed
// without a test. The key itself must exist: operator[] on a const Json does not handle a missing
// one, which is why more_events asks contains() first.
std::string text_of(const Json& value) { return value.is_string() ? value.get<std::string>() : std::string(); }

// Reads the digits at fixed places of YYYY-MM-DD without checking them: "2026-07-04" gives 7 here
// and 4 from day_of. The text must have at least ten characters, and the month must be 1 to 12,
// because callers index MONTHS with it less one.
int month_of(std::string_view date) { return (date[5] - '0') * 10 + (date[6] - '0'); }
int day_of(std::string_view date) { return (date[8] - '0') * 10 + (date[9] - '0'); }

// "Saturday 4 July 2026" from the day's "date" and "weekday".
std::string long_date(const Json& day) {
  const std::string date = text_of(day["date"]);
  return text_of(day["weekday"]) + " " + std::to_string(day_of(date)) + " " + MONTHS[month_of(date) - 1] + " " +
         date.substr(0, 4);
}

// "05:34" from "2026-07-04T05:34-04:00"; with the weekday when the time
// falls on another day than `date` (a best period begun the evening before).
std::string clock_of(const Json& time, std::string_view date) {
  // A null time, such as the moonrise of a day without one, shows as an en dash.
  if (!time.is_string()) return "\u2013";
  const std::string text = time.get<std::string>();
  std::string clock = text.substr(11, 5);
  // Dates written YYYY-MM-DD sort as text in calendar order, so a plain comparison tells before
  // from after. For the date 2026-07-04, "2026-07-03T23:10-04:00" becomes "23:10 (day before)".
  if (text.compare(0, 10, date) != 0) clock += text.compare(0, 10, date) < 0 ? " (day before)" : " (next day)";
  return clock;
}

// The rating's band, for its colour: 1 (poor) to 5 (best), each about a
// fifth of the days of a year (ratings run from about 20 to 65, half of
// them under 41).
int rating_band(int rating) { return rating < 31 ? 1 : rating < 37 ? 2 : rating < 44 ? 3 : rating < 51 ? 4 : 5; }

// Encodes in two layers, the order of which matters: query_string encodes names and values for the
// address, then html_text treats the whole address for use inside an attribute. The result goes
// into href or src as it is; passing it through html_text again would treat it twice. Without
// pairs the path stands alone, with no "?".
std::string link(std::string_view path, const QueryPairs& pairs) {
  const std::string query = query_string(pairs);
  return html_text(std::string(path) + (query.empty() ? "" : "?" + query));
}

// Takes the list by value, so the caller's list stays as it was. The pair is appended, not
// substituted: a name already in the list would then occur twice (tide_note drops the old "tides"
// pair itself for that reason).
QueryPairs with(QueryPairs pairs, std::string name, std::string value) {
  pairs.emplace_back(std::move(name), std::move(value));
  return pairs;
}

// "39°46′ N, 74°07′ W" from decimal degrees, east positive.
std::string coordinates_text(const Json& place) {
  const auto part = [](double degrees, char positive, char negative) {
    // Rounds the whole angle to minutes before splitting it, so that the minutes never read 60:
    // 39.996 degrees is 2399.76 minutes, rounded to 2400, and shows as 40°00′ rather than 39°60′.
    // The sign is dropped here and comes back as the letter.
    const int minutes = static_cast<int>(std::lround(std::fabs(degrees) * 60.0));
    char text[32];
    // The degree and minute signs take two and three bytes in UTF-8; "180°00′ W" needs 13 bytes
    // with its terminator, well within the buffer.
    std::snprintf(text, sizeof text, "%d\u00b0%02d\u2032 %c", minutes / 60, minutes % 60,
                  degrees < 0 ? negative : positive);
    return std::string(text);
  };
  return part(place["latitude"].get<double>(), 'N', 'S') + ", " + part(place["longitude"].get<double>(), 'E', 'W');
}

std::string kind_text(const Json& place) {
  const std::string kind = text_of(place["kind"]);
  // The area is tested before the kind, so one of the user's own places is called that whatever
  // kind it has. A kind that matches none of the tests below counts as a town.
  if (text_of(place["area"]) == "'Special' Places") return "your own place";
  if (kind == "tide_station") return "tide station";
  if (kind == "coordinates_with_tide") return "coordinates, with a tide";
  if (kind == "coordinates") return "coordinates";
  return "town";
}

// "UTC\u221204:00" from a time's offset "-04:00".
std::string utc_offset_text(std::string offset) {
  // Only a leading hyphen is replaced, by the true minus sign; "+01:00" keeps its plus, and an
  // empty offset gives plain "UTC".
  if (!offset.empty() && offset[0] == '-') offset.replace(0, 1, "\u2212");
  return "UTC" + offset;
}

// Minutes east of Greenwich of an offset "-04:00".
int offset_minutes(std::string_view offset) {
  // Expects exactly the form "-04:00": 4 * 60 + 0 = 240, then the sign, giving -240. The sign
  // applies to the whole sum, so "-03:30" is -210 and not -150.
  const int minutes = ((offset[1] - '0') * 10 + (offset[2] - '0')) * 60 + (offset[4] - '0') * 10 + (offset[5] - '0');
  return offset[0] == '-' ? -minutes : minutes;
}

// Every time of `value` ("2026-07-04T05:34-04:00") that falls on `date`,
// as minutes since that day's 00:00 UT and its offset.
void times_on(const Json& value, std::string_view date, std::vector<std::pair<int, std::string>>& found) {
  // Walks the day's JSON to any depth instead of naming its fields, so a time added to the report
  // is found without a change here.
  if (value.is_object() || value.is_array()) {
    for (const Json& part : value) times_on(part, date, found);
    return;
  }
  if (!value.is_string()) return;
  const std::string& text = value.get_ref<const std::string&>();
  // 22 characters are the 16 of date and time plus the 6 of the offset. The length is tested first
  // because the index reads after it depend on it; a bare date or a name drops out here, as does a
  // time on a neighbouring day.
  if (text.size() != 22 || text[10] != 'T' || text.compare(0, 10, date) != 0) return;
  const std::string offset = text.substr(16);
  const int local = ((text[11] - '0') * 10 + (text[12] - '0')) * 60 + (text[14] - '0') * 10 + (text[15] - '0');
  // Subtracting the offset puts the times in true order even when the clocks repeat an hour.
  // 05:34-04:00 is 334 + 240 = 574. On an autumn night 01:30-04:00 gives 330 and the later
  // 01:10-05:00 gives 370, though its clock reads earlier.
  found.emplace_back(local - offset_minutes(offset), offset);
}

// The clock of the day's times: "UTC\u221205:00", or on the day the clocks
// change both offsets, the one of its first time and the one of its last.
std::string clock_zone(const Json& day) {
  std::vector<std::pair<int, std::string>> times;
  times_on(day, text_of(day["date"]), times);
  // Must come before minmax_element, whose results are dereferenced and would point past the end
  // of an empty list.
  if (times.empty()) return "";
  const auto [first, last] = std::minmax_element(times.begin(), times.end());
  if (first->second == last->second) return utc_offset_text(first->second);
  // Compared as minutes, since as text "-04:00" sorts before "-05:00". In spring the first offset
  // is -300 and the last -240, so the clocks went forward.
  const bool forward = offset_minutes(last->second) > offset_minutes(first->second);
  return utc_offset_text(first->second) + ", and " + utc_offset_text(last->second) + " after the clocks go " +
         (forward ? "forward" : "back");
}

// Takes the title as raw text and escapes it here. It leaves the html and body elements open;
// page_html closes them after the footer.
void head(std::string& out, const std::string& title) {
  out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<meta name=\"color-scheme\" content=\"light dark\">\n<title>" +
         html_text(title) +
         "</title>\n<link rel=\"stylesheet\" href=\"/style.css\">\n"
         "<link rel=\"icon\" href=\"/favicon.svg\" type=\"image/svg+xml\">\n"
         "<script src=\"/app.js\" defer></script>\n</head>\n<body>\n";
}

// A plain GET form, so the input names `q` and `date` become the query parameters of "/" without
// any script. The suggestion list starts empty and hidden.
void search_bar(std::string& out, const PageView& view) {
  out += "<header class=\"bar\">\n<a class=\"brand\" href=\"/\">Tidewicker</a>\n"
         "<form class=\"search\" action=\"/\" method=\"get\" role=\"search\">\n"
         "<label class=\"hidden\" for=\"q\">Town or tide station</label>\n"
         "<input id=\"q\" name=\"q\" type=\"search\" placeholder=\"Town or tide station\" autocomplete=\"off\" "
         "spellcheck=\"false\" maxlength=\"64\" aria-autocomplete=\"list\" aria-controls=\"suggestions\" value=\"" +
         html_text(view.search_text) + "\">\n";
  if (view.place) {
    // The search keeps the date being looked at.
    out += "<input type=\"hidden\" name=\"date\" value=\"" + html_text(view.place->chosen_date) + "\">\n";
  }
  out += "<button type=\"submit\">Find</button>\n<ul id=\"suggestions\" class=\"suggestions\" role=\"listbox\" "
         "hidden></ul>\n</form>\n</header>\n";
}

// The example links name their place with the `place` parameter, whereas search results use
// `select`.
void intro(std::string& out) {
  out += "<section class=\"intro\">\n<h1>Fishing times, tides, sun and moon</h1>\n"
         "<p>Find a town or a tide station of New Jersey: the page shows its chart, the day\u2019s high and low "
         "waters, the best fishing periods and a rating for each of the next seven days.</p>\n<p>For example: ";
  for (std::size_t i = 0; i < EXAMPLE_PLACES.size(); ++i) {
    out += std::string(i == 0 ? "" : ", ") + "<a href=\"" + link("/", {{"place", EXAMPLE_PLACES[i]}}) + "\">" +
           html_text(EXAMPLE_PLACES[i]) + "</a>";
  }
  out += ".</p>\n</section>\n";
}

void search_results(std::string& out, const SearchView& search) {
  out += "<section class=\"results\">\n<h1>Places for \u201c" + html_text(search.text) + "\u201d</h1>\n";
  if (search.places.empty()) {
    out += "<p>No town or tide station is named like that. Try the start of the name, or another spelling.</p>\n";
  } else {
    out += "<ul class=\"places\">\n";
    // The link sends the result's own `select` value back, after the parameters the search is to
    // keep. The kinds of this JSON are not quite those kind_text knows: a user's own place is
    // "special_place" here and is recognised by its area there.
    for (const Json& p : search.places) {
      const std::string kind = text_of(p["kind"]);
      const char* shown = kind == "tide_station" ? "tide station" : kind == "special_place" ? "your place" : "town";
      out += "<li><a href=\"" + link("/", with(search.keep, "select", text_of(p["select"]))) + "\">" +
             html_text(text_of(p["name"])) + "</a> <span class=\"kind\">" + shown + " \u00b7 " +
             html_text(text_of(p["area"])) + "</span></li>\n";
    }
    out += "</ul>\n";
  }
  out += "</section>\n";
}

// Each day of the report becomes a link to the same place on that date. The report's `rating` must
// be a number, since get<int>() throws on null.
void week_strip(std::string& out, const PlaceView& place) {
  out += "<nav class=\"week\" aria-label=\"Days to choose\">\n<div class=\"days\">\n";
  for (const Json& day : place.report["days"]) {
    const std::string date = text_of(day["date"]);
    const int rating = day["rating"].get<int>();
    const bool chosen = date == place.chosen_date;
    out += "<a class=\"day" + std::string(chosen ? " chosen" : "") + "\" href=\"" +
           link("/", with(place.place, "date", date)) + "\"" + (chosen ? " aria-current=\"date\"" : "") +
           " title=\"" + html_text(long_date(day)) + ": rating " + std::to_string(rating) +
           " of 100\"><span class=\"weekday\">" + html_text(text_of(day["weekday"]).substr(0, 3)) +
           "</span><span class=\"date\">" + std::to_string(day_of(date)) + " " +
           std::string(MONTHS[month_of(date) - 1]).substr(0, 3) + "</span><span class=\"rating band" +
           std::to_string(rating_band(rating)) + "\">" + std::to_string(rating) + "</span></a>\n";
  }
  out += "</div>\n<div class=\"pages\">";
  // An empty date means there is no strip on that side, and the link is left out.
  if (!place.earlier.empty()) {
    out += "<a href=\"" + link("/", with(place.place, "date", place.earlier)) + "\">\u2039 Earlier</a>";
  }
  if (place.chosen_date != place.today_date) {
    // Carries no date at all, so the address does not grow old as a link naming today's date
    // would.
    out += "<a href=\"" + link("/", place.place) + "\">Today</a>";
  }
  if (!place.later.empty()) {
    out += "<a href=\"" + link("/", with(place.place, "date", place.later)) + "\">Later \u203a</a>";
  }
  out += "</div>\n</nav>\n";
}

void date_form(std::string& out, const PlaceView& place) {
  out += "<form class=\"date\" action=\"/\" method=\"get\">\n";
  // Submitting a GET form replaces the query of its address, so the parameters naming the place
  // have to travel as hidden fields or they would be lost. The date has its own field below and is
  // not part of this list. The min and max there bind the browser's date picker, not an address
  // typed by hand.
  for (const auto& [name, value] : place.place) {
    out += "<input type=\"hidden\" name=\"" + html_text(name) + "\" value=\"" + html_text(value) + "\">\n";
  }
  out += "<label for=\"date\">Date</label>\n<input id=\"date\" name=\"date\" type=\"date\" required min=\"1900-01-01\" "
         "max=\"2100-12-31\" value=\"" +
         html_text(place.chosen_date) + "\">\n<button type=\"submit\">Show</button>\n</form>\n";
}

// Which tide the heights are of, and a link to the other one.
void tide_note(std::string& out, const PlaceView& place) {
  const Json& source = place.report["tide_source"];
  // An object means a NOAA station; anything else, null included, is shown as the 1994 model.
  const bool noaa = source.is_object();
  QueryPairs other;
  // Copies everything but the present tide choice, so that the link holds `tides` once, with the
  // opposite value: "tides=noaa" becomes "tides=1994". The date is added so that switching stays
  // on the day being viewed.
  for (const auto& pair : place.place) {
    if (pair.first != "tides") other.push_back(pair);
  }
  other.emplace_back("tides", noaa ? "1994" : "noaa");
  other.emplace_back("date", place.chosen_date);
  out += "<p class=\"note\">";
  if (noaa) {
    out += "NOAA\u2019s prediction for its station " + html_text(text_of(source["noaa_id"])) + " " +
           html_text(text_of(source["name"])) + "; heights in feet above " + html_text(text_of(source["datum"])) +
           " (mean lower low water). <a href=\"" + link("/", other) + "\">The 1994 tide model</a>";
  } else {
    out += "The 1994 tide model; heights in feet above the chart\u2019s Ocean MSL line. <a href=\"" +
           link("/", other) + "\">NOAA\u2019s prediction</a>";
  }
  out += "</p>\n";
}

// The day's events after the first of their kind (a second moonrise).
std::string more_events(const Json& day, std::string_view date) {
  // Returns finished markup, which day_table inserts unchanged. The key is optional in a day, and
  // without it the result is "", which leaves out the "Also" row.
  std::string text;
  if (!day.contains("more_events")) return text;
  for (const Json& event : day["more_events"]) {
    const std::string kind = text_of(event["event"]);
    // The two transits get the words of the table's Moon rows; another kind, such as a moonrise,
    // appears under its own name.
    const std::string name = kind == "moon_upper_transit"   ? "moon overhead"
                             : kind == "moon_lower_transit" ? "moon underfoot"
                                                            : kind;
    text += (text.empty() ? "" : ", ") + html_text(name) + " " + clock_of(event["time"], date);
  }
  return text;
}

// Passes the day's own date to clock_of for each time, so that one falling on a neighbouring day
// is marked as such.
void day_table(std::string& out, const Json& day, const PlaceView& place) {
  const std::string date = text_of(day["date"]);
  const int rating = day["rating"].get<int>();
  out += "<section class=\"day-table\">\n<h2>" + html_text(long_date(day)) + " <span class=\"rating band" +
         std::to_string(rating_band(rating)) + "\">rating " + std::to_string(rating) + " of 100</span></h2>\n";
  out += "<table class=\"sky\">\n<tr><th scope=\"row\">Sun</th><td>rises " + clock_of(day["sunrise"], date) +
         "</td><td>sets " + clock_of(day["sunset"], date) + "</td></tr>\n";
  out += "<tr><th scope=\"row\">Moon</th><td>rises " + clock_of(day["moonrise"], date) + "</td><td>sets " +
         clock_of(day["moonset"], date) + "</td></tr>\n";
  out += "<tr><th scope=\"row\"></th><td>overhead " + clock_of(day["moon_transits"]["upper"], date) +
         "</td><td>underfoot " + clock_of(day["moon_transits"]["lower"], date) + "</td></tr>\n";
  // Gathers the phase row from parts that may be missing: its time and the moon's distance are
  // added only when they are strings. The text is escaped piece by piece and goes into the table
  // as it is.
  std::string phase = html_text(text_of(day["moon_phase"]));
  if (day["moon_phase_time"].is_string()) phase += " at " + clock_of(day["moon_phase_time"], date);
  phase += ", " + std::to_string(std::lround(day["illumination_percent"].get<double>())) + "% illuminated";
  if (day["moon_distance"].is_string()) phase += ", moon " + html_text(text_of(day["moon_distance"]));
  if (const std::string more = more_events(day, date); !more.empty()) {
    out += "<tr><th scope=\"row\">Also</th><td colspan=\"2\">" + more + "</td></tr>\n";
  }
  out += "<tr><th scope=\"row\">Phase</th><td colspan=\"2\">" + phase + "</td></tr>\n</table>\n";

  out += "<h3>Tides</h3>\n";
  // A tide list, even an empty one, gets the table and the note on its source; any other value
  // means the place has no tide, and the nearest station is offered if one is named.
  if (day["tides"].is_array()) {
    out += "<table class=\"tides\">\n<thead><tr><th scope=\"col\">Water</th><th scope=\"col\">Time</th>"
           "<th scope=\"col\">Height</th></tr></thead>\n<tbody>\n";
    for (const Json& tide : day["tides"]) {
      const std::string type = text_of(tide["type"]);
      char height[32];
      std::snprintf(height, sizeof height, "%.1f ft", tide["height_ft"].get<double>());
      // The type serves as the row's class as well as its label; whatever is not "high" is
      // labelled "Low".
      out += "<tr class=\"" + html_text(type) + "\"><td>" + (type == "high" ? "High" : "Low") + "</td><td>" +
             clock_of(tide["time"], date) + "</td><td>" + height + "</td></tr>\n";
    }
    out += "</tbody>\n</table>\n";
    tide_note(out, place);
  } else {
    out += "<p class=\"note\">No tide here: only tide stations have one.";
    if (!place.station_name.empty()) {
      out += " The nearest is <a href=\"" + link("/", with(place.station, "date", place.chosen_date)) + "\">" +
             html_text(place.station_name) + "</a>, " + html_text(place.station_distance) + ".";
    }
    out += "</p>\n";
  }

  out += "<h3>Best fishing</h3>\n<table class=\"best\">\n<thead><tr><th scope=\"col\">From</th><th scope=\"col\">"
         "Peak</th><th scope=\"col\">Until</th><th scope=\"col\">Rating</th></tr></thead>\n<tbody>\n";
  for (const Json& period : day["best_periods"]) {
    out += "<tr><td>" + clock_of(period["start"], date) + "</td><td>" + clock_of(period["peak"], date) + "</td><td>" +
           clock_of(period["end"], date) + "</td><td>" + std::to_string(period["rating"].get<int>()) + "</td></tr>\n";
  }
  out += "</tbody>\n</table>\n";
  // For this JSON type empty() holds for null as well as for an array without elements, so neither
  // leaves a heading with nothing under it.
  if (!day["reasons"].empty()) {
    out += "<h3>Why</h3>\n<ul class=\"reasons\">\n";
    for (const Json& reason : day["reasons"]) out += "<li>" + html_text(text_of(reason)) + "</li>\n";
    out += "</ul>\n";
  }
  out += "<p class=\"note\">Times are the clock at the place (" + html_text(clock_zone(day)) + ").</p>\n</section>\n";
}

void place_section(std::string& out, const PlaceView& place) {
  const Json& where = place.report["place"];
  // Points into the report held by `place` rather than copying the day, so it is good only as long
  // as that view is. It stays null when no day carries the chosen date; heading, date form and
  // strip then still appear, but no chart, table or links.
  const Json* chosen = nullptr;
  for (const Json& day : place.report["days"]) {
    if (text_of(day["date"]) == place.chosen_date) chosen = &day;
  }
  out += "<section class=\"place\">\n<h1>" + html_text(text_of(where["name"])) + "</h1>\n<p class=\"where\">" +
         kind_text(where) + (where["area"].is_string() ? " \u00b7 " + html_text(text_of(where["area"])) : "") +
         " \u00b7 " + coordinates_text(where) + "</p>\n";
  date_form(out, place);
  week_strip(out, place);
  if (chosen != nullptr) {
    // The chart and the JSON link share these parameters, so both show the very day of the table.
    const QueryPairs dated = with(place.place, "date", place.chosen_date);
    out += "<div class=\"day-view\">\n<figure class=\"chart\"><img src=\"" + link(place.chart_path, dated) +
           "\" width=\"640\" height=\"480\" alt=\"The chart of " + html_text(text_of(where["name"])) + " for " +
           html_text(long_date(*chosen)) +
           "\"><figcaption>From 16:00 the day before: the tide (at a tide station) or the seasons of the fish, "
           "the activity curve rising from the bottom line (its peaks are the best hours), and the hours the moon "
           "and the sun are up. The line under the chart gives as \u201cilluminated\u201d the moon\u2019s angle "
           "from the sun (0 at new moon, 100 at full), not the share of its disc that is lit, which the table "
           "gives; and the chart\u2019s moon times, for the moon\u2019s centre a little below the horizon, lie a "
           "minute or two from the table\u2019s.</figcaption></figure>\n";
    day_table(out, *chosen, place);
    out += "</div>\n";
    // Built from the bare place parameters, without the date: a subscribed address is fetched
    // again and again, and one with a date would keep naming that day.
    out += "<p class=\"links\"><a href=\"" + link("/calendar.ics", with(place.place, "days", "7")) +
           "\">Calendar of the next 7 days</a> (subscribe to its address to keep it current) \u00b7 <a href=\"" +
           link("/api/report", dated) + "\">This day as JSON</a></p>\n";
  }
  out += "</section>\n";
}

}  // namespace

// Encodes names as well as values and keeps the order and any repeats: tides "noaa" and days "7"
// give "tides=noaa&days=7". The "&" is left bare, so markup must go through link(), which adds the
// HTML step.
std::string query_string(const QueryPairs& pairs) {
  std::string query;
  for (const auto& [name, value] : pairs) {
    query += (query.empty() ? "" : "&") + query_value(name) + "=" + query_value(value);
  }
  return query;
}

// A place decides the title before a search does, though both sections are shown when both are
// set. Titles are put together as raw text because head() escapes them.
std::string page_html(const PageView& view) {
  std::string title = "Tidewicker";
  if (view.place) {
    const Json& place = view.place->report["place"];
    for (const Json& day : view.place->report["days"]) {
      // If no day matches the chosen date, the title stays the bare program name.
      if (text_of(day["date"]) == view.place->chosen_date) title = text_of(place["name"]) + ", " + long_date(day) + " \u00b7 Tidewicker";
    }
  } else if (view.search) {
    title = "Places for \u201c" + view.search->text + "\u201d \u00b7 Tidewicker";
  }
  std::string out;
  // Reserves room in advance so that the many small appends rarely have to move the text; a longer
  // page still grows as needed.
  out.reserve(16384);
  head(out, title);
  search_bar(out, view);
  out += "<main>\n";
  if (!view.error.empty()) out += "<p class=\"error\" role=\"alert\">" + html_text(view.error) + "</p>\n";
  if (view.search) search_results(out, *view.search);
  if (view.place) place_section(out, *view.place);
  // The introduction also appears under an error message when the refused question left neither a
  // search nor a place.
  if (!view.search && !view.place) intro(out);
  // TIDEWICKER_VERSION is joined to its neighbours as adjacent literals, so it has to be defined
  // as a quoted string.
  out += "</main>\n<footer>Tidewicker " TIDEWICKER_VERSION
         " \u00b7 predictions made on this computer from the sun, the moon and the tide</footer>\n</body>\n</html>\n";
  return out;
}

}  // namespace tw::serve
