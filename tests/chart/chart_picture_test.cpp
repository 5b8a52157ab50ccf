// SPDX-License-Identifier: GPL-2.0-or-later
// Charts drawn into off-screen pictures as the screen shows them: three
// golden charts and the rows the layout puts the chart's lines and bands on.
#include "chart/chart_picture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "places/name_search.h"
#include "places/place_selection.h"
#include "platform/clock.h"
#include "platform/graphics/graphics.h"
#include "tests/chart/picture_golden.h"
#include "tests/scoped_tz.h"

namespace tw {
namespace {

using platform::colour::BLACK;
using platform::colour::LIGHT_RED;
using platform::colour::WHITE;
using platform::colour::YELLOW;

struct ChartCase {
  const char* place;
  int month, day;  // month 1..12
  int lines;
  const char* golden;
  int year = PREDICTION_YEAR;
};

// A tide station in the tide view (daylight-saving time), a town with its
// freshwater species on the night the clocks go back, and a tide station on
// the two-colour screen in winter; and NOAA's tide at a subordinate station
// with unequal offsets (its title, its MLLW zero line and axis).
constexpr ChartCase GOLDEN_CHARTS[] = {
    {"Sandy Hook", 6, 21, 480, "sandy_hook_0621_480.png"},
    {"Trenton", 10, 30, 350, "trenton_1030_350.png"},
    {"Cape May Harbor", 1, 15, 200, "cape_may_harbor_0115_200.png"},
    {"Dias Creek", 7, 4, 480, "dias_creek_2026_0704_480.png", 2026},
};

class ChartPicture : public ::testing::Test {
 protected:
  // Draws the chart of a gazetteer place in the view the chart starts in.
  std::unique_ptr<platform::GraphicsSurface> draw(const ChartCase& c, int view = -1) {
    PlaceSelection selection;
    EXPECT_TRUE(find_place_by_name(c.place, selection)) << c.place;
    set_selection(settings_, selection);
    EXPECT_TRUE(apply_place_selection(settings_, SpecialPlaces{}));
    settings_.prediction_year = static_cast<std::int16_t>(c.year);
    settings_.month = static_cast<std::int16_t>(c.month - 1);
    settings_.day = static_cast<std::int16_t>(c.day);
    auto surface = chart_surface(c.lines);
    draw_chart_picture(settings_, view < 0 ? initial_chart_view(settings_) : view, *surface, work_,
                       platform::local_time);
    return surface;
  }
  const ChartLayout& layout() const { return work_.state.layout; }

  testing::ScopedTz tz_{nullptr};  // TZ unset: the United States Eastern rules
  CurrentSettings settings_;
  ChartWork work_;
};

TEST_F(ChartPicture, GoldenCharts) {
  for (const ChartCase& c : GOLDEN_CHARTS) {
    const auto surface = draw(c);
    EXPECT_TRUE(testing::matches_golden_picture(*surface, c.golden));
  }
}

// The pieces every chart has, at the rows of its layout.
TEST_F(ChartPicture, LinesAndBandsAtTheLayoutRows) {
  for (const ChartCase& c : GOLDEN_CHARTS) {
    const auto s = draw(c);
    const ChartLayout& l = layout();
    const bool two_colours = s->colour_count() == 2;
    const auto shows = [&](int x, int y, int colour) {
      const int stored = s->pixel(x, y);
      return two_colours ? (stored != 0) == (colour != 0) : stored == colour;
    };
    int yellow = 0, moon_band = 0, sun_band = 0;
    for (int x = 1; x <= 638; ++x) {
      yellow += shows(x, l.top_line, YELLOW);
      EXPECT_TRUE(shows(x, l.bottom_rule, WHITE)) << c.golden << " bottom rule at " << x;
      // The band edges hold nothing but the band: a column of it, or the background.
      for (const int y : {static_cast<int>(l.moon_band_top), static_cast<int>(l.moon_band_bottom)}) {
        EXPECT_TRUE(shows(x, y, YELLOW) || shows(x, y, BLACK)) << c.golden << " moon band at " << x << ", " << y;
      }
      moon_band += shows(x, l.moon_band_top, YELLOW) && !two_colours;
      sun_band += shows(x, l.sun_band_bottom, LIGHT_RED) && !two_colours;
    }
    // Only the high and low water ticks of the tide cross the top line.
    EXPECT_GT(yellow, 600) << c.golden;
    EXPECT_TRUE(shows(0, l.top_line, WHITE) && shows(639, l.top_line, WHITE)) << c.golden << ": the frame";
    if (!two_colours) {
      EXPECT_GT(moon_band, 100) << c.golden;
      EXPECT_GT(sun_band, 200) << c.golden;
    }
    // The status line and the "Working" mark are blank once the chart is drawn.
    for (int y = l.status_top; y <= l.status_bottom; ++y) {
      for (int x = 1; x <= 638; ++x) {
        if (!shows(x, y, BLACK)) {
          ADD_FAILURE() << c.golden << ": status line not blank at " << x << ", " << y;
          return;
        }
      }
    }
  }
}

// A tide station toggled to its species view: the saltwater legend, no tide.
TEST_F(ChartPicture, SaltwaterSpeciesOfATideStation) {
  const auto s = draw(GOLDEN_CHARTS[0], 2);
  EXPECT_EQ(work_.state.chart_view, 2);
  // The first name starts at 636 less the width of "Spanish Mackerel" (128 pixels in the
  // 8-pixel font), three text heights under the axis top.
  int name_ink = 0;
  for (int y = 104; y < 112; ++y) {
    for (int x = 508; x < 516; ++x) name_ink += s->pixel(x, y) == platform::colour::LIGHT_GREEN;
  }
  EXPECT_GT(name_ink, 5);
  for (int y = 80; y <= 446; ++y) EXPECT_NE(s->pixel(300, y), platform::colour::LIGHT_BLUE) << "no tide at " << y;
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

struct ClockedChart {
  ColumnTimes column_times;
  ActivityCurve activity_curve;
};

ClockedChart chart_under(const char* tz, const CurrentSettings& settings, int view) {
  testing::ScopedTz zone(tz);
  const auto work = std::make_unique<ChartWork>();
  compute_chart(settings, view, 480, *work, platform::local_time);
  return {work->state.column_times, work->state.activity_curve};
}

// The chart reads the place's standard time whatever zone TZ names; the
// rule only says when daylight-saving time is in force.  In January no
// rule keeps it, so a chart drawn under UTC, under India's time or under
// the place's own zone reads exactly as with TZ unset: the same clock on
// every column and the bands and bonuses in the same columns.
TEST(ChartClock, OneClockWhateverZoneTzNames) {
  CurrentSettings sandy_hook;
  ASSERT_TRUE(select_place_named(sandy_hook, "Sandy Hook"));
  sandy_hook.prediction_year = 2026;
  sandy_hook.month = 0;
  sandy_hook.day = 15;
  CurrentSettings west = sandy_hook;  // 34 N, 118 W, eight hours west of Greenwich
  west.latitude = 3400;
  west.longitude = 11800;
  west.time_zone = 8;
  west.harmonic_station = nullptr;
  const struct {
    const CurrentSettings& settings;
    int view;
    const char* tz;
  } cases[] = {{sandy_hook, TIDE_VIEW, "UTC"}, {sandy_hook, TIDE_VIEW, "Asia/Kolkata"},
               {sandy_hook, TIDE_VIEW, "EST5EDT"}, {west, 0, "PST8PDT"}, {west, 0, "UTC"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("zone ") + std::to_string(c.settings.time_zone) + ", TZ=" + c.tz);
    const ClockedChart unset = chart_under(nullptr, c.settings, c.view);
    const ClockedChart named = chart_under(c.tz, c.settings, c.view);
    EXPECT_STREQ(unset.column_times[0].data(), "16:00");
    EXPECT_STREQ(unset.column_times[80].data(), "0:00");
    EXPECT_EQ(named.column_times, unset.column_times);
    EXPECT_EQ(named.activity_curve, unset.activity_curve);
  }
}

}  // namespace
}  // namespace tw
