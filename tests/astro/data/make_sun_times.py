#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Writes sun_times_1994.tsv: sunrise and sunset at two places for every day of 1994.

The times come from an algorithm independent of the program's: the solar
position equations of the NOAA solar calculator (Meeus' low-accuracy Sun,
the IAU obliquity, the equation of time), with the exact hour-angle formula
for the Sun's centre 0.833 deg below the horizon, iterated so that the Sun's
position is taken at the event itself.  Clock times are local: Eastern
standard time, plus one hour from 3 April to 29 October (the 1994 US rules,
as the program's clock applies them at 16:00 of each day).

Usage: python3 make_sun_times.py > sun_times_1994.tsv
"""
import datetime
import math

PLACES = [  # name, latitude north (deg), longitude west (deg)
    ("4034N07359W", 40 + 34 / 60, 73 + 59 / 60),
    ("3856N07455W", 38 + 56 / 60, 74 + 55 / 60),
]
ZONE = 5  # hours west of Greenwich
DST_FIRST = datetime.date(1994, 4, 3)
DST_LAST = datetime.date(1994, 10, 29)


def sun(jd):
    """Declination (deg) and equation of time (minutes) at Julian Date jd."""
    t = (jd - 2451545.0) / 36525.0
    l0 = (280.46646 + t * (36000.76983 + t * 0.0003032)) % 360.0
    m = 357.52911 + t * (35999.05029 - 0.0001537 * t)
    e = 0.016708634 - t * (0.000042037 + 0.0000001267 * t)
    mr = math.radians(m)
    c = (math.sin(mr) * (1.914602 - t * (0.004817 + 0.000014 * t))
         + math.sin(2 * mr) * (0.019993 - 0.000101 * t) + math.sin(3 * mr) * 0.000289)
    omega = math.radians(125.04 - 1934.136 * t)
    apparent = math.radians(l0 + c - 0.00569 - 0.00478 * math.sin(omega))
    eps0 = 23 + (26 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60) / 60
    eps = math.radians(eps0 + 0.00256 * math.cos(omega))
    dec = math.asin(math.sin(eps) * math.sin(apparent))
    y = math.tan(eps / 2) ** 2
    l0r = math.radians(l0)
    eot = 4 * math.degrees(y * math.sin(2 * l0r) - 2 * e * math.sin(mr)
                           + 4 * e * y * math.sin(mr) * math.cos(2 * l0r)
                           - 0.5 * y * y * math.sin(4 * l0r) - 1.25 * e * e * math.sin(2 * mr))
    return math.degrees(dec), eot


def event(jd0, lat, lon_west, rising):
    """UT hours of sunrise or sunset on the date whose 0h UT is jd0."""
    ut = 12.0 + (-6.0 if rising else 6.0)
    for _ in range(6):
        dec, eot = sun(jd0 + ut / 24.0)
        phi, d = math.radians(lat), math.radians(dec)
        cos_h = (math.cos(math.radians(90.833)) / (math.cos(phi) * math.cos(d))
                 - math.tan(phi) * math.tan(d))
        h = math.degrees(math.acos(cos_h))
        noon_minutes = 720 + 4 * lon_west - eot
        ut = (noon_minutes + (-4 * h if rising else 4 * h)) / 60.0
    return ut


def clock(hours):
    seconds = round(hours * 3600)
    return "%02d:%02d:%02d" % (seconds // 3600, seconds // 60 % 60, seconds % 60)


def main():
    print("place\tdate\tsunrise\tsunset")
    for name, lat, lon in PLACES:
        day = datetime.date(1994, 1, 1)
        while day.year == 1994:
            jd0 = 2440587.5 + (day - datetime.date(1970, 1, 1)).days
            shift = -ZONE + (1 if DST_FIRST <= day <= DST_LAST else 0)
            rise = event(jd0, lat, lon, True) + shift
            set_ = event(jd0, lat, lon, False) + shift
            print("%s\t%s\t%s\t%s" % (name, day.strftime("%m-%d"), clock(rise), clock(set_)))
            day += datetime.timedelta(days=1)


if __name__ == "__main__":
    main()
