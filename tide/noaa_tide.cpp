#include "tide/noaa_tide.h"

#include <algorithm>
#include <cmath>

#include "settings/calendar.h"
#include "tide/constituent_year.h"
#include "tide/constituents.h"

namespace tw {

namespace {

constexpr double PI = 3.141592653589793;
constexpr double RADIANS = PI / 180.0;
constexpr double SECONDS_PER_HOUR = 3600.0;
constexpr double SECONDS_PER_DAY = 86400.0;
// Reference extremes beyond a span on either side, so that every instant of
// it lies between two of them even for a diurnal tide.
constexpr double BRACKET_SECONDS = 27.0 * SECONDS_PER_HOUR;

double new_year_unix_seconds(int year) { return static_cast<double>(days_since_1970(year, 0, 1)) * SECONDS_PER_DAY; }

int year_of(double unix_seconds) {
  return date_from_days_since_1970(static_cast<std::int64_t>(std::floor(unix_seconds / SECONDS_PER_DAY))).year;
}

double feet(double metres) { return metres / METRES_PER_FOOT; }

double corrected_feet(const NoaaStation& s, bool high, double reference_feet) {
  const double correction = high ? s.height_high : s.height_low;
  return s.height_type == HeightCorrection::ratio ? reference_feet * correction : reference_feet + feet(correction);
}

// A subordinate extreme and the reference extreme it is made from.
struct MappedTurn {
  TideTurn reference;
  TideTurn turn;
};

// The subordinate station's extremes from the reference's between `from`
// and `to` (widened by the offsets), in time order.
std::vector<MappedTurn> mapped_turns(const NoaaStation& s, double from, double to) {
  const NoaaStation& reference = reference_station(s);
  const double widest =
      std::max(std::abs(s.time_offset_high_minutes), std::abs(s.time_offset_low_minutes)) * 60.0;
  const double first = from - widest, last = to + widest;
  const YearSums curve = noaa_year_sums(reference, first, last, first);
  std::vector<MappedTurn> mapped;
  for (const TideExtreme& e : find_year_sums_extremes(curve, 0.0, (last - first) / SECONDS_PER_HOUR)) {
    const TideTurn ref{first + e.hours * SECONDS_PER_HOUR, e.height_feet, e.high};
    const double offset = (e.high ? s.time_offset_high_minutes : s.time_offset_low_minutes) * 60.0;
    mapped.push_back({ref, {ref.unix_seconds + offset, corrected_feet(s, e.high, ref.height_feet), e.high}});
  }
  // Unequal offsets could make two extremes change places; leave such a
  // pair out, so that the rest alternate in time order.
  for (std::size_t k = 1; k < mapped.size();) {
    if (mapped[k].turn.unix_seconds <= mapped[k - 1].turn.unix_seconds) {
      mapped.erase(mapped.begin() + static_cast<std::ptrdiff_t>(k - 1), mapped.begin() + static_cast<std::ptrdiff_t>(k + 1));
      k = k > 1 ? k - 1 : 1;
    } else {
      ++k;
    }
  }
  return mapped;
}

// Heights of the harmonic curve `curve` (origin `origin`) at n instants
// `step` seconds apart from `first`.
void curve_heights(const YearSums& curve, double origin, double first, double step, int n, double* out) {
  year_sums_heights(curve, (first - origin) / SECONDS_PER_HOUR, step / SECONDS_PER_HOUR, n, out);
}

void subordinate_heights(const NoaaStation& s, double first, double step, int count, float* out) {
  const double last = first + step * (count - 1);
  const std::vector<MappedTurn> turns = mapped_turns(s, first - BRACKET_SECONDS, last + BRACKET_SECONDS);
  const NoaaStation& reference = reference_station(s);
  const double origin = first - BRACKET_SECONDS;
  const YearSums curve = noaa_year_sums(reference, origin - BRACKET_SECONDS, last + 2 * BRACKET_SECONDS, origin);
  std::vector<double> ref_heights;
  int i = 0;
  for (std::size_t k = 0; k + 1 < turns.size() && i < count; ++k) {
    const MappedTurn& a = turns[k];
    const MappedTurn& b = turns[k + 1];
    // The columns of this stretch, before b's instant.  (Columns before the
    // first extreme cannot occur, the extremes bracket the span; should one,
    // it stays level at that extreme.)
    int n = 0;
    while (i + n < count && first + step * (i + n) < b.turn.unix_seconds) ++n;
    if (n == 0) continue;
    // The reference's instants of these columns are evenly spaced too.
    const double scale =
        (b.reference.unix_seconds - a.reference.unix_seconds) / (b.turn.unix_seconds - a.turn.unix_seconds);
    const double t0 = a.reference.unix_seconds + (first + step * i - a.turn.unix_seconds) * scale;
    ref_heights.resize(static_cast<std::size_t>(n));
    curve_heights(curve, origin, t0, step * scale, n, ref_heights.data());
    const double range = b.reference.height_feet - a.reference.height_feet;
    double share_before = 0.0;
    for (int m = 0; m < n; ++m) {
      const double column = first + step * (i + m);
      double share = range != 0.0 ? (ref_heights[static_cast<std::size_t>(m)] - a.reference.height_feet) / range
                                   : (column - a.turn.unix_seconds) / (b.turn.unix_seconds - a.turn.unix_seconds);
      // Held inside [0, 1] and never turning back, so that the curve keeps
      // its direction between the extremes whatever rounding does.
      share = std::clamp(share, share_before, 1.0);
      share_before = share;
      out[i + m] = static_cast<float>(a.turn.height_feet + share * (b.turn.height_feet - a.turn.height_feet));
    }
    i += n;
  }
  for (; i < count; ++i) out[i] = turns.empty() ? 0.0f : static_cast<float>(turns.back().turn.height_feet);
}

}  // namespace

HarmonicSum noaa_year_sum(const NoaaStation& harmonic, int year, double origin_unix_seconds) {
  const YearConstituents table = year_constituents(year);
  const double hours_from_new_year = (origin_unix_seconds - new_year_unix_seconds(year)) / SECONDS_PER_HOUR;
  HarmonicSum sum;
  sum.mean = feet(harmonic.datums.msl - harmonic.datums.mllw);
  for (std::size_t j = 0; j < constituents.size(); ++j) {
    const NoaaConstant& c = harmonic.constants[j];
    if (c.amplitude_m == 0.0f) continue;
    const YearConstituent& y = table[j];
    const double speed = constituents[j].speed;  // degrees per hour
    const double degrees = y.equilibrium_argument / 10.0 - c.phase_degrees + speed * hours_from_new_year;
    HarmonicTerm& term = sum.term[static_cast<std::size_t>(sum.count++)];
    term.amplitude = feet(c.amplitude_m) * (y.node_factor / 1000.0);
    term.phase0 = std::remainder(degrees, 360.0) * RADIANS;
    term.speed = speed * RADIANS;
  }
  return sum;
}

YearSums noaa_year_sums(const NoaaStation& harmonic, double first_unix_seconds, double last_unix_seconds,
                        double origin_unix_seconds) {
  YearSums curve;
  curve.blend_hours = NEW_YEAR_BLEND_HOURS;
  const int first_year = year_of(first_unix_seconds) - 1;
  const int last_year = year_of(last_unix_seconds) + 1;
  for (int year = first_year; year <= last_year; ++year) {
    curve.sums.push_back(noaa_year_sum(harmonic, year, origin_unix_seconds));
    if (year > first_year) {
      curve.borders.push_back((new_year_unix_seconds(year) - origin_unix_seconds) / SECONDS_PER_HOUR);
    }
  }
  return curve;
}

std::vector<TideTurn> noaa_tide_turns(const NoaaStation& station, double from_unix_seconds, double to_unix_seconds) {
  std::vector<TideTurn> turns;
  if (!(to_unix_seconds > from_unix_seconds)) return turns;
  if (station.kind == NoaaStationKind::harmonic) {
    const YearSums curve = noaa_year_sums(station, from_unix_seconds, to_unix_seconds, from_unix_seconds);
    for (const TideExtreme& e :
         find_year_sums_extremes(curve, 0.0, (to_unix_seconds - from_unix_seconds) / SECONDS_PER_HOUR)) {
      turns.push_back({from_unix_seconds + e.hours * SECONDS_PER_HOUR, e.height_feet, e.high});
    }
    return turns;
  }
  for (const MappedTurn& m : mapped_turns(station, from_unix_seconds, to_unix_seconds)) {
    if (m.turn.unix_seconds >= from_unix_seconds && m.turn.unix_seconds < to_unix_seconds) turns.push_back(m.turn);
  }
  return turns;
}

void noaa_tide_heights(const NoaaStation& station, double first_unix_seconds, double step_seconds, int count,
                       float* out) {
  if (count <= 0) return;
  if (station.kind == NoaaStationKind::subordinate) {
    subordinate_heights(station, first_unix_seconds, step_seconds, count, out);
    return;
  }
  const double last = first_unix_seconds + step_seconds * (count - 1);
  const YearSums curve = noaa_year_sums(station, first_unix_seconds, last, first_unix_seconds);
  std::vector<double> heights(static_cast<std::size_t>(count));
  curve_heights(curve, first_unix_seconds, first_unix_seconds, step_seconds, count, heights.data());
  for (int i = 0; i < count; ++i) out[i] = static_cast<float>(heights[static_cast<std::size_t>(i)]);
}

double noaa_mean_sea_level_feet(const NoaaStation& station) {
  const NoaaStation& reference = reference_station(station);
  const NoaaDatums& d = reference.datums;
  if (station.kind == NoaaStationKind::harmonic) return feet(d.msl - d.mllw);
  return (corrected_feet(station, true, feet(d.mhw - d.mllw)) + corrected_feet(station, false, feet(d.mlw - d.mllw))) /
         2.0;
}

double noaa_highest_tide_feet(const NoaaStation& station) {
  if (station.highest_tide_m > 0.0f) return feet(station.highest_tide_m);
  const NoaaDatums& d = reference_station(station).datums;
  const double mhhw = feet(d.mhhw - d.mllw);
  return 1.25 * (station.kind == NoaaStationKind::harmonic ? mhhw : corrected_feet(station, true, mhhw));
}

}  // namespace tw
