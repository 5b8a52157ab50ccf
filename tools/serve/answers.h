// SPDX-License-Identifier: GPL-2.0-or-later
// What the server answers at each of its addresses, as plain data: the
// status, the content type and the bytes.  No socket is involved here, so
// that every answer can be computed and checked directly.
//
//   /                the page (page.h)
//   /api/search      ?q=               the places for a name (tidewicker-report --search)
//   /api/near        ?lat=&lon=        the tide stations near a point (--near)
//   /api/report      ?place=&date=&days=  the report as JSON (--format json)
//   /calendar.ics    ?place=&days=     the report as iCalendar (--format ics), from today by default
//   /chart.png, /chart.svg  ?place=&date=  the chart
//   /style.css, /app.js, /favicon.svg  the page's own files, built into the program
//
// A place is given as to tidewicker-report: place (a name), select
// (R,A,P), or at (with tide); date and year as there, the clock's date at
// the place when no date is given.  A refused question is a 4xx with
// {"error": "one line"}.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "places/special_places.h"
#include "tools/serve/questions.h"

namespace tw::serve {

struct Reply {
  int status = 200;
  std::string content_type;
  std::string body;
  bool cacheable = false;  // a 200 answer that takes ETag and Last-Modified
};

struct ServeContext {
  const SpecialPlaces* special_places = nullptr;  // from --profile; never changed while serving
  std::int64_t started = 0;                       // seconds since 1970: Last-Modified, the calendars' DTSTAMP
  std::int64_t (*now)() = nullptr;                // the clock, seconds since 1970
};

Reply reply_to(std::string_view path, const Parameters& parameters, const ServeContext& context);

// {"error": message} with a status.
Reply error_reply(int status, std::string_view message);

}  // namespace tw::serve
