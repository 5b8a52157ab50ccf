// SPDX-License-Identifier: GPL-2.0-or-later
// The server's pieces without sockets: the framing of requests, the
// caching headers, the log line, --listen, and the answers where they do
// more than the report (the days the page shows, today at the place, the
// profile's special places).  The server over sockets and in a browser:
// serve_http_test.py, browser_test.py.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "places/special_places.h"
#include "platform/clock.h"
#include "tools/serve/access_log.h"
#include "tools/serve/answers.h"
#include "tools/serve/caching.h"
#include "tools/serve/request_frame.h"
#include "tools/serve/serve_options.h"

namespace tw::serve {
namespace {

using Kind = RequestFrame::Kind;

TEST(RequestFrame, TakesWholeRequestsAndRefusesWhatIsOutOfBounds) {
  // As the cases show, the limits are 64 bytes for the request line, 128 for the head, 4 header
  // fields and 8 bytes of body. The long X field goes just over: 17 bytes of request line, 9 of
  // Host and 103 of X make 129. Host with A to D makes five fields, and a Content-Length of 9 is
  // one too many.
  const RequestLimits limits{64, 128, 4, 8};
  const std::string get = "GET /a HTTP/1.1\r\nHost: h\r\n\r\n";
  const std::string with_body = "GET /a HTTP/1.1\r\nHost: h\r\nContent-Length: 3\r\n\r\nabc";
  struct Case {
    std::string received;
    Kind kind;
    std::size_t length_or_status;  // complete: the request's length; refused: the status
  };
  // A complete length covers what the caller must take from its buffer: empty lines before the
  // request count (the + 4), as does the body, but not the bytes of a next request. Several
  // refusals come before the head is whole: a PUT is answered 405 on its request line alone. Two
  // empty lines in front are accepted, five are not.
  const std::vector<Case> cases = {
      {"", Kind::incomplete, 0},
      {"GET /a HTTP/1.1\r\nHo", Kind::incomplete, 0},
      {get, Kind::complete, get.size()},
      {get + "GET /b", Kind::complete, get.size()},  // the next request waits its turn
      {"\r\n\r\n" + get, Kind::complete, get.size() + 4},
      {"GET /a HTTP/1.0\r\n\r\n", Kind::complete, 19},  // HTTP/1.0 needs no Host
      {with_body.substr(0, with_body.size() - 1), Kind::incomplete, 0},
      {with_body + "GET", Kind::complete, with_body.size()},
      {"GET /" + std::string(70, 'a'), Kind::refused, 414},  // no line end yet, already too long
      {"GET /" + std::string(60, 'a') + " HTTP/1.1\r\n", Kind::refused, 414},
      {"GET /a HTTP/1.1\r\nHost: h\r\nX: " + std::string(100, 'x'), Kind::refused, 431},
      {"GET /a HTTP/1.1\r\nHost: h\r\nA: 1\r\nB: 1\r\nC: 1\r\nD: 1\r\n\r\n", Kind::refused, 431},
      {"GET /a HTTP/1.1\r\nHost: h\r\nContent-Length: 9\r\n\r\n", Kind::refused, 413},
      {"GET /a HTTP/1.1\r\nHost: h\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\n", Kind::refused, 400},
      {"GET /a HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n", Kind::refused, 411},
      {"GET /a HTTP/1.1\nHost: h\n\n", Kind::refused, 400},
      {"GET /a HTTP/1.1\r\nHost : h\r\n\r\n", Kind::refused, 400},
      {"GET /a HTTP/1.1\r\n\r\n", Kind::refused, 400},
      {"GET a HTTP/1.1\r\nHost: h\r\n\r\n", Kind::refused, 400},
      {"GET /a b HTTP/1.1\r\n", Kind::refused, 400},
      {"GET /a HTTP/3.0\r\n", Kind::refused, 505},
      {"PUT /a HTTP/1.1\r\n", Kind::refused, 405},
      {"get /a HTTP/1.1\r\n", Kind::refused, 501},
      {"\r\n\r\n\r\n\r\n\r\n" + get, Kind::refused, 400},
  };
  for (const Case& c : cases) {
    // Puts the request's own text into a failure message, since the cases have no names.
    SCOPED_TRACE(c.received);
    const RequestFrame frame = frame_request(c.received, limits);
    EXPECT_EQ(frame.kind, c.kind) << frame.message;
    // An incomplete frame is checked for its kind alone; the 0 in those cases is only a filler.
    if (c.kind == Kind::complete) {
      EXPECT_EQ(frame.length, c.length_or_status);
    }
    if (c.kind == Kind::refused) {
      EXPECT_EQ(frame.status, c.length_or_status);
    }
  }
  // The request line is given without the empty line before it and without its own line end.
  EXPECT_EQ(frame_request("\r\n" + get, limits).request_line, "GET /a HTTP/1.1");
}

// Field names are matched without regard to case and as a whole: accept-encoding goes, X-Range
// stays. The empty line in front goes too, and what is left keeps its order and spelling.
TEST(RequestFrame, TheLibraryReadsNoCompressionOrRangeFields) {
  EXPECT_EQ(request_for_library("\r\nGET / HTTP/1.1\r\naccept-encoding: br\r\nHost: h\r\nRange: bytes=0-,0-\r\n"
                                "If-Range: \"x\"\r\nX-Range: 1\r\n\r\n"),
            "GET / HTTP/1.1\r\nHost: h\r\nX-Range: 1\r\n\r\n");
}

TEST(Caching, ACurrentCopyIsKnownByItsTagOrItsDate) {
  const std::int64_t modified = 1783000000;
  const std::string date = http_date(modified);
  EXPECT_EQ(date, "Thu, 02 Jul 2026 13:46:40 GMT");
  // Writing and reading a date are each other's inverse to the second. The older form with the
  // weekday written out and a two-digit year gives no value.
  EXPECT_EQ(parse_http_date(date), modified);
  EXPECT_EQ(parse_http_date("Saturday, 02-Jul-26 13:46:40 GMT"), std::nullopt);
  // The tag comes with its quotes, as the cases below put it into the header unchanged. One more
  // character in the body must give another tag.
  const std::string tag = entity_tag("answer");
  EXPECT_NE(tag, entity_tag("answer!"));
  struct Case {
    std::string if_none_match, if_modified_since;
    bool current;
  };
  // A list matches if one of its tags does, the W/ of a weak tag is ignored, and * matches
  // whatever the tag is. The date alone would make the "other" case current, but a tag that was
  // sent and differs overrules it. A copy one second older than the answer is out of date, and a
  // date that cannot be read counts as none.
  const std::vector<Case> cases = {
      {"", "", false},
      {tag, "", true},
      {"\"other\", " + tag, "", true},
      {"W/" + tag, "", true},
      {"*", "", true},
      {"\"other\"", date, false},  // the tag decides when it is sent
      {"", date, true},
      {"", http_date(modified - 1), false},
      {"", "yesterday", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.if_none_match + " | " + c.if_modified_since);
    EXPECT_EQ(holds_current(c.if_none_match, c.if_modified_since, tag, modified), c.current);
  }
}

// Time is written in UT with +0000, whatever zone the machine is in.
TEST(AccessLog, ALineInTheCommonFormatWhateverTheClientSent) {
  EXPECT_EQ(log_line({"127.0.0.1", 1783000000, "GET /api/report?place=Sandy+Hook HTTP/1.1", 200, 2326}),
            "127.0.0.1 - - [02/Jul/2026:13:46:40 +0000] \"GET /api/report?place=Sandy+Hook HTTP/1.1\" 200 2326\n");
  // A quote or backslash from the client gets a backslash before it, and bytes outside printable
  // ASCII become \x and two hex digits. So a request cannot end its quoted field early, and the
  // ESC never reaches a terminal showing the log. A size of 0 is written as -.
  EXPECT_EQ(log_line({"::1", 0, "GET /\"\\\x1b[2J\xff HTTP/1.1", 400, 0}),
            "::1 - - [01/Jan/1970:00:00:00 +0000] \"GET /\\\"\\\\\\x1B[2J\\xFF HTTP/1.1\" 400 -\n");
}

TEST(ServeOptions, ListenOnNumericAddressesOfEitherFamily) {
  struct Case {
    std::string text;
    bool taken;
    std::string host;
    int port;
  };
  // An IPv6 address needs its brackets, because in ::1:8080 nothing tells the port from the
  // address; an IPv4 address must not have them. Host names are refused. Ports run from 0 to
  // 65535, and with 0 the system picks a free one when the socket is bound.
  const std::vector<Case> cases = {
      {"127.0.0.1:8080", true, "127.0.0.1", 8080}, {"0.0.0.0:0", true, "0.0.0.0", 0},
      {"[::1]:8080", true, "::1", 8080},           {"[::]:65535", true, "::", 65535},
      {"::1:8080", false, "", 0},                  {"localhost:8080", false, "", 0},
      {"127.0.0.1", false, "", 0},                 {"127.0.0.1:65536", false, "", 0},
      {"127.0.0.1:-1", false, "", 0},              {"127.0.0.1:", false, "", 0},
      {"[127.0.0.1]:80", false, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto address = parse_listen(c.text);
    // Stops before the value is read when it is absent, and shows the parser's own message.
    ASSERT_EQ(address.value.has_value(), c.taken) << address.error;
    if (c.taken) {
      EXPECT_EQ(address.value->host, c.host);
      EXPECT_EQ(address.value->port, c.port);
    }
  }
}

// The answers at a fixed instant: Sunday 5 July 2026, 03:30 UT, which is
// still Saturday 4 July (23:30) in New Jersey.
std::int64_t fixed_now() { return platform::unix_seconds_from_utc(2026, 7, 5, 3, 30); }

// Asks for answers by calling reply_to directly, with the clock fixed and one special place in the
// profile. gtest makes a new object for each test, so a change to the places does not reach the
// next one.
class Answers : public ::testing::Test {
 protected:
  Answers() {
    SpecialPlace dock;
    // The apostrophe and the tags are there for the escaping test: the name must come through JSON
    // unchanged and through HTML escaped.
    set_special_place_name(dock, "Dad's <b>Dock</b>");
    // Degrees and minutes in one number: 3945 is 39 degrees 45 minutes, which the report gives as
    // 39.75. Longitude and time zone count positive to the west.
    dock.latitude = 3945;
    dock.longitude = 7407;
    dock.time_zone = 5;
    add_special_place(special_places_, dock);
  }

  Reply ask(const std::string& path, Parameters parameters) {
    // fixed_now is passed as a function and takes the place of the system clock, so what counts as
    // today does not depend on when the tests run.
    return reply_to(path, parameters, ServeContext{&special_places_, 1783000000, fixed_now});
  }
  // For requests that must succeed. A wrong status shows the body; a body that is not JSON makes
  // parse throw, which fails the test.
  nlohmann::json json(const std::string& path, Parameters parameters) {
    const Reply reply = ask(path, std::move(parameters));
    EXPECT_EQ(reply.status, 200) << reply.body;
    return nlohmann::json::parse(reply.body);
  }

  // The context passed to reply_to points at this member, so it has to live as long as the calls
  // do.
  SpecialPlaces special_places_;
};

TEST_F(Answers, WithoutADateTheReportStartsOnTheClocksDateAtThePlace) {
  struct Case {
    Parameters parameters;
    std::string first_day;
  };
  // With a year but no date, the month and day are still today's at the place: 4 July moves to
  // 2030. A date without a year takes it from the year parameter.
  const std::vector<Case> cases = {
      {{{"place", "Sandy Hook"}}, "2026-07-04"},
      {{{"at", "3330,-15000,-10"}}, "2026-07-05"},  // ten hours east of Greenwich it is Sunday afternoon
      {{{"place", "Sandy Hook"}, {"year", "2030"}}, "2030-07-04"},
      {{{"place", "Sandy Hook"}, {"date", "12-31"}, {"year", "2030"}}, "2030-12-31"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_day);
    EXPECT_EQ(json("/api/report", c.parameters)["days"][0]["date"], c.first_day);
  }
}

TEST_F(Answers, ThePageShowsTheWeekFromTodayWhileTheChosenDayIsInIt) {
  struct Case {
    std::string date;  // "" for none
    std::string strip_first, strip_last;
    bool earlier, later;
  };
  // Today is 4 July, so its week ends on the 10th. The 10th itself keeps that week; the 11th and
  // the 3rd, just outside on either side, start a week of their own. At the end of 2100 the strip
  // is cut to four days and has no Later link, and at the start of 1900 there is no Earlier link.
  const std::vector<Case> cases = {
      {"", "2026-07-04", "2026-07-10", true, true},
      {"2026-07-10", "2026-07-04", "2026-07-10", true, true},
      {"2026-07-11", "2026-07-11", "2026-07-17", true, true},
      {"2026-07-03", "2026-07-03", "2026-07-09", true, true},
      {"2100-12-28", "2100-12-28", "2100-12-31", true, false},
      {"1900-01-01", "1900-01-01", "1900-01-07", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    Parameters parameters{{"place", "Sandy Hook"}};
    // The parameter is left out altogether in the first case, as an empty date would be a
    // different request.
    if (!c.date.empty()) parameters.emplace("date", c.date);
    const Reply reply = ask("/", parameters);
    ASSERT_EQ(reply.status, 200);
    const std::string& page = reply.body;
    // The link as it stands in the HTML, with the space as %20 and the ampersand as &amp;. The
    // closing quote is part of it, so an attribute can be looked for right after it.
    const auto day_link = [](const std::string& date) { return "/?place=Sandy%20Hook&amp;date=" + date + "\""; };
    const std::size_t first = page.find("<a class=\"day");
    // The 6 characters skipped are href=" so both sides are the position of the link's value. The
    // first link to the expected day must be the one in the first day of the strip.
    EXPECT_EQ(page.find(day_link(c.strip_first)), page.find("href=", first) + 6);
    EXPECT_NE(page.find(day_link(c.strip_last)), std::string::npos);
    const std::string chosen = c.date.empty() ? "2026-07-04" : c.date;
    // The chosen day carries the mark for the current date, also where it is not the first of the
    // strip, as with 10 July.
    EXPECT_NE(page.find(day_link(chosen) + " aria-current=\"date\""), std::string::npos);
    EXPECT_EQ(page.find("Earlier</a>") != std::string::npos, c.earlier);
    // Whether the link is present is compared as a yes or no, so one that should be absent fails
    // as well.
    EXPECT_EQ(page.find("Later \u203a</a>") != std::string::npos, c.later);
    EXPECT_NE(page.find("<img src=\"/chart.svg?place=Sandy%20Hook&amp;date=" + chosen + "\""), std::string::npos);
  }
}

TEST_F(Answers, ThePageSaysWhenTheMoonIsNearestOrFarthest) {
  struct Case {
    std::string date, said;
  };
  const std::vector<Case> cases = {
      {"2026-07-12", "moon nearest"},
      {"2026-07-25", "moon farthest"},
      {"2026-07-18", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    const Reply page = ask("/", {{"place", "Sandy Hook"}, {"date", c.date}});
    ASSERT_EQ(page.status, 200);
    const std::size_t phase = page.body.find("<th scope=\"row\">Phase</th>");
    ASSERT_NE(phase, std::string::npos);
    // Cuts out this one table row, so the same words elsewhere on the page do not count.
    const std::string row = page.body.substr(phase, page.body.find("</tr>", phase) - phase);
    if (c.said.empty()) {
      // The comma matters: a phase such as "full moon" contains the word moon itself, but not
      // after a comma.
      EXPECT_EQ(row.find(", moon "), std::string::npos) << row;
    } else {
      EXPECT_NE(row.find(c.said), std::string::npos) << row;
    }
  }
}

TEST_F(Answers, ThePageSaysTheClockOfItsTimesOnTheDaysTheClocksChange) {
  struct Case {
    std::string date, clock;
  };
  // The minus is the sign U+2212, not a hyphen. On a day of change both offsets are named in the
  // order they apply; 13 March, the day before the clocks go forward, still has only one.
  const std::vector<Case> cases = {
      {"2027-03-13", "(UTC\u221205:00)"},
      // A best period at 00:30 in standard time, then the day in daylight-saving time.
      {"2027-03-14", "(UTC\u221205:00, and UTC\u221204:00 after the clocks go forward)"},
      {"2027-11-07", "(UTC\u221204:00, and UTC\u221205:00 after the clocks go back)"},
      {"2027-07-04", "(UTC\u221204:00)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    const Reply page = ask("/", {{"place", "Sandy Hook"}, {"date", c.date}});
    ASSERT_EQ(page.status, 200);
    // The end of the paragraph is included, so a page that names a second offset does not match a
    // case with one.
    EXPECT_NE(page.body.find("Times are the clock at the place " + c.clock + ".</p>"), std::string::npos);
  }
}

TEST_F(Answers, AStationNamedLikeATownIsAskedForByStation) {
  // The name belongs to a town and to a station. The station parameter picks the station, and
  // place picks the town.
  const nlohmann::json report = json("/api/report", {{"station", "Waretown"}, {"date", "2026-07-04"}});
  EXPECT_EQ(report["place"]["kind"], "tide_station");
  EXPECT_EQ(json("/api/report", {{"place", "Waretown"}, {"date", "2026-07-04"}})["place"]["kind"], "town");

  const Reply page = ask("/", {{"station", "Waretown"}, {"date", "2026-07-04"}});
  ASSERT_EQ(page.status, 200);
  EXPECT_NE(page.body.find("<h1>Waretown</h1>"), std::string::npos);
  // Links on the page must keep the parameter they were asked with; with place= the next click
  // would lead to the town.
  EXPECT_NE(page.body.find("href=\"/?station=Waretown&amp;date=2026-07-05\""), std::string::npos);  // the strip

  // Messages name the parameters, never the report's options.
  const Reply unknown = ask("/api/report", {{"station", "Nowhere Creek"}});
  // A name that is not found is 404, while a request that names no place is 400.
  EXPECT_EQ(unknown.status, 404);
  // The body is JSON, so the quotes around the name have a backslash before them in the raw text
  // searched here.
  EXPECT_NE(unknown.body.find("station \\\"Nowhere Creek\\\""), std::string::npos) << unknown.body;
  const Reply none = ask("/api/report", {});
  EXPECT_EQ(none.status, 400);
  // Options on the command line begin with two hyphens, so finding none shows that the message
  // speaks of parameters.
  EXPECT_EQ(none.body.find("--"), std::string::npos) << none.body;
}

TEST_F(Answers, TheProfilesOwnPlacesAreFoundAndAnsweredForEscaped) {
  // The search ignores case: dock finds Dock, and dad finds Dad's further down.
  const nlohmann::json found = json("/api/search", {{"q", "dock"}});
  ASSERT_FALSE(found["places"].empty());
  // The profile's place is expected first among the results.
  const nlohmann::json& own = found["places"][0];
  EXPECT_EQ(own["name"], "Dad's <b>Dock</b>");
  EXPECT_EQ(own["kind"], "special_place");
  // The select value is taken from the search and handed back unchanged, as a client would do it,
  // so the test does not depend on how it is made up.
  const std::string select = own["select"];

  const nlohmann::json report = json("/api/report", {{"select", select}, {"date", "2026-07-04"}});
  EXPECT_EQ(report["place"]["name"], "Dad's <b>Dock</b>");
  EXPECT_EQ(report["place"]["latitude"], 39.75);
  const Reply page = ask("/", {{"select", select}});
  ASSERT_EQ(page.status, 200);
  // The apostrophe and both angle brackets are escaped in the heading. The next check covers the
  // rest of the page, where the name must not appear as markup either.
  EXPECT_NE(page.body.find("<h1>Dad&#39;s &lt;b&gt;Dock&lt;/b&gt;</h1>"), std::string::npos);
  EXPECT_EQ(page.body.find("<b>Dock"), std::string::npos);
  EXPECT_NE(page.body.find("The nearest is <a href=\"/?select="), std::string::npos);  // a place without tide
  const Reply results = ask("/", {{"q", "dad"}});
  // The value begins with 0 and a comma, and the comma is written as %2C in the link.
  EXPECT_NE(results.body.find("?select=0%2C"), std::string::npos);
  EXPECT_EQ(results.body.find("<b>Dock"), std::string::npos);
}

}  // namespace
}  // namespace tw::serve
