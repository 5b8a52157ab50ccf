#include "platform/clock.h"

#include <gtest/gtest.h>

#include "tests/scoped_tz.h"

namespace tw::platform {
namespace {

using testing::ScopedTz;

// 16:00 Eastern standard time on a date of 1994.
std::int64_t four_pm_standard(int month, int day) { return unix_seconds_from_utc(1994, month, day, 21); }

TEST(Clock, BuiltInRuleIsUsEastern1994) {
  ScopedTz tz(nullptr);
  struct Case {
    int month, day;
    bool dst;
  };
  const Case cases[] = {{4, 2, false}, {4, 3, true}, {6, 21, true}, {10, 29, true}, {10, 30, false}, {1, 1, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(local_time(four_pm_standard(c.month, c.day)).daylight_saving, c.dst) << c.month << "-" << c.day;
  }
  const LocalTime summer = local_time(four_pm_standard(6, 21));
  EXPECT_EQ(summer.hour, 17);
  EXPECT_EQ(summer.weekday, 2);  // Tuesday
  EXPECT_EQ(summer.day_of_year, 171);
  // The change happens at 2:00 local time.
  EXPECT_FALSE(local_time(unix_seconds_from_utc(1994, 4, 3, 6, 59)).daylight_saving);
  EXPECT_TRUE(local_time(unix_seconds_from_utc(1994, 4, 3, 7, 0)).daylight_saving);
  EXPECT_TRUE(local_time(unix_seconds_from_utc(1994, 10, 30, 5, 59)).daylight_saving);
  EXPECT_FALSE(local_time(unix_seconds_from_utc(1994, 10, 30, 6, 0)).daylight_saving);
}

TEST(Clock, EnvironmentRuleWhenTzIsSet) {
  {
    ScopedTz tz("EST5EDT,M4.1.0,M10.5.0");
    EXPECT_FALSE(local_time(four_pm_standard(4, 2)).daylight_saving);
    EXPECT_TRUE(local_time(four_pm_standard(4, 3)).daylight_saving);
  }
  {
    // British rules: summer time from the last Sunday in March to the last in October.
    ScopedTz tz("GMT0BST,M3.5.0/1,M10.5.0");
    EXPECT_TRUE(local_time(four_pm_standard(3, 28)).daylight_saving);
    EXPECT_FALSE(local_time(four_pm_standard(10, 31)).daylight_saving);
    EXPECT_EQ(local_time(four_pm_standard(1, 5)).hour, 21);
  }
  {
    ScopedTz tz("UTC0");
    EXPECT_FALSE(local_time(four_pm_standard(6, 21)).daylight_saving);
  }
}

TEST(Clock, UnixSecondsOfDates) {
  EXPECT_EQ(unix_seconds_from_utc(1970, 1, 1), 0);
  EXPECT_EQ(unix_seconds_from_utc(1989, 12, 31, 17), 631126800);
  const LocalTime t = eastern_1994_local_time(unix_seconds_from_utc(1994, 1, 1, 0));
  EXPECT_EQ(t.year, 1993);
  EXPECT_EQ(t.month, 12);
  EXPECT_EQ(t.day, 31);
  EXPECT_EQ(t.hour, 19);
}

}  // namespace
}  // namespace tw::platform
