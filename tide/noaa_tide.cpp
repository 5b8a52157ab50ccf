// SPDX-License-Identifier: GPL-2.0-or-later
#include "tide/noaa_tide.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/civil_days.h"
#include "settings/calendar.h"
#include "tide/constituent_year.h"
#include "tide/constituents.h"

namespace tw {

namespace {

constexpr double PI = std::numbers::pi;
constexpr double RADIANS = PI / 180.0;
constexpr double SECONDS_PER_HOUR = 3600.0;
using platform::SECONDS_PER_DAY;
// Reference extremes beyond a span on either side, so that every instant of
// it lies between two of them: half a day, more should a stand of a mixed
// tide leave none there.
constexpr double BRACKET_SECONDS = 13.0 * SECONDS_PER_HOUR;
constexpr double WIDE_BRACKET_SECONDS = 27.0 * SECONDS_PER_HOUR;
// A harmonic station's own extremes need only the samples next to the span:
// one step of 6 minutes.
constexpr double COLUMN_SECONDS_MARGIN = 360.0;

double new_year_unix_seconds(int year) { return static_cast<double>(days_since_1970(year, 0, 1)) * SECONDS_PER_DAY; }

int year_of(double unix_seconds) {
  return date_from_days_since_1970(static_cast<std::int64_t>(std::floor(unix_seconds / SECONDS_PER_DAY))).year;
}

double feet(double metres) { return metres / METRES_PER_FOOT; }

double corrected_feet(const NoaaStation& s, bool high, double reference_feet) {
  const double correction = high ? s.height_high : s.height_low;
  return s.height_type == HeightCorrection::ratio ? reference_feet * correction : reference_feet + feet(correction);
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

NoaaTideRun::NoaaTideRun(const NoaaStation& station, double from_unix_seconds, double to_unix_seconds)
    : station_(&station), from_(from_unix_seconds), to_(std::max(to_unix_seconds, from_unix_seconds)) {
  build(BRACKET_SECONDS);
  const bool bracketed = station.kind == NoaaStationKind::harmonic ||
                         (!turns_.empty() && turns_.front().turn.unix_seconds <= from_ &&
                          turns_.back().turn.unix_seconds >= to_);
  if (!bracketed) build(WIDE_BRACKET_SECONDS);
}

void NoaaTideRun::build(double margin_seconds) {
  const NoaaStation& s = *station_;
  const NoaaStation& reference = reference_station(s);
  const bool subordinate = s.kind == NoaaStationKind::subordinate;
  const double widest = subordinate ? std::max(std::abs(s.time_offset_high_minutes), std::abs(s.time_offset_low_minutes)) * 60.0
                                    : 0.0;
  const double margin = subordinate ? widest + margin_seconds : COLUMN_SECONDS_MARGIN;
  // On the 6-minute grid of UT, where the chart's columns lie, whatever the span.
  origin_ = std::floor((from_ - margin) / COLUMN_SECONDS_MARGIN) * COLUMN_SECONDS_MARGIN;
  const double last = to_ + margin;
  curve_ = noaa_year_sums(reference, origin_, last, origin_);
  const double span_hours = (last - origin_) / SECONDS_PER_HOUR;
  samples_ = sample_year_sums(curve_, 0.0, span_hours);
  turns_.clear();
  // A harmonic station's extremes only go to print; a subordinate
  // station's curve is drawn through those of its reference, which are
  // therefore found with the library's arithmetic throughout.
  const auto printed = subordinate ? std::nullopt : std::optional<PrintedExtremes>(PrintedExtremes{});
  for (const TideExtreme& e : find_year_sums_extremes(curve_, samples_, 0.0, span_hours, printed)) {
    const TideTurn ref{origin_ + e.hours * SECONDS_PER_HOUR, e.height_feet, e.high};
    if (!subordinate) {
      turns_.push_back({ref, ref});
      continue;
    }
    const double offset = (e.high ? s.time_offset_high_minutes : s.time_offset_low_minutes) * 60.0;
    turns_.push_back({ref, {ref.unix_seconds + offset, corrected_feet(s, e.high, ref.height_feet), e.high}});
  }
  // Unequal offsets could make two extremes change places; leave such a
  // pair out, so that the rest alternate in time order.
  for (std::size_t k = 1; k < turns_.size();) {
    if (turns_[k].turn.unix_seconds <= turns_[k - 1].turn.unix_seconds) {
      turns_.erase(turns_.begin() + static_cast<std::ptrdiff_t>(k - 1), turns_.begin() + static_cast<std::ptrdiff_t>(k + 1));
      k = k > 1 ? k - 1 : 1;
    } else {
      ++k;
    }
  }
}

std::vector<TideTurn> NoaaTideRun::turns(double from_unix_seconds, double to_unix_seconds) const {
  std::vector<TideTurn> found;
  for (const MappedTurn& m : turns_) {
    if (m.turn.unix_seconds >= from_unix_seconds && m.turn.unix_seconds < to_unix_seconds) found.push_back(m.turn);
  }
  return found;
}

namespace {

// Whole seconds small enough that their sums and products by whole counts
// stay exact.
bool whole_seconds(double s) { return std::fabs(s) < 0x1p52 && std::floor(s) == s; }

}  // namespace

void NoaaTideRun::keep_heights(double first, double step, int count) {
  kept_.clear();
  if (station_->kind != NoaaStationKind::harmonic || count <= 0 || !whole_seconds(first) || !whole_seconds(step) ||
      !(step > 0.0) || !whole_seconds(step * count)) {
    return;
  }
  std::vector<float> heights_of_grid(static_cast<std::size_t>(count));
  heights(first, step, count, heights_of_grid.data());
  kept_first_ = first;
  kept_step_ = step;
  kept_ = std::move(heights_of_grid);
}

void NoaaTideRun::heights(double first, double step, int count, float* out) const {
  if (!kept_.empty() && step == kept_step_ && count > 0 && whole_seconds(first) && first >= kept_first_) {
    const double k = (first - kept_first_) / step;
    if (std::floor(k) == k && k + count <= static_cast<double>(kept_.size()) && kept_first_ + k * step == first) {
      std::copy_n(kept_.begin() + static_cast<std::ptrdiff_t>(k), count, out);
      return;
    }
  }
  if (station_->kind == NoaaStationKind::harmonic) {
    static const CurveHeights kernel = extreme_kernels().heights;
    const SampledCurve curve{samples_.height.data(), samples_.rate.data(), static_cast<long long>(samples_.height.size()),
                             samples_.first_hours};
    kernel(curve, first, step, origin_, count, out);
    return;
  }
  // Between two of the station's extremes, the reference's curve between
  // the two it comes from, re-timed and re-scaled.
  // The pair of extremes around the first instant, as the steps below
  // would reach it from the span's first pair (in time order, so by
  // halving): k is the last with turns_[k].turn at or before it, but
  // never the last turn itself.
  std::size_t k = 0;
  if (turns_.size() > 2) {
    const auto after = std::upper_bound(turns_.begin() + 1, turns_.end() - 1, first,
                                        [](double t, const MappedTurn& m) { return t < m.turn.unix_seconds; });
    k = static_cast<std::size_t>(after - (turns_.begin() + 1));
  }
  if (turns_.size() < 2) {
    for (int i = 0; i < count; ++i) out[i] = turns_.empty() ? 0.0f : static_cast<float>(turns_.front().turn.height_feet);
    return;
  }
  // In blocks of columns: each column's pair of extremes and instant of the
  // reference, then the reference's heights at all of them at once
  // (curve_heights_at: sampled_height's arithmetic), then the shares.
  static const CurveHeightsAt reference_heights = extreme_kernels().heights_at;
  const SampledCurve curve{samples_.height.data(), samples_.rate.data(), static_cast<long long>(samples_.height.size()),
                           samples_.first_hours};
  constexpr int BLOCK = 64;
  double share_before = 0.0;
  for (int block = 0; block < count; block += BLOCK) {
    const int n = std::min(BLOCK, count - block);
    std::size_t pair[BLOCK];
    double along[BLOCK], tau[BLOCK], reference[BLOCK];
    bool new_pair[BLOCK];
    for (int c = 0; c < n; ++c) {
      const double t = first + step * (block + c);
      new_pair[c] = false;
      while (k + 2 < turns_.size() && turns_[k + 1].turn.unix_seconds <= t) {
        ++k;
        new_pair[c] = true;
      }
      const MappedTurn& a = turns_[k];
      const MappedTurn& b = turns_[k + 1];
      pair[c] = k;
      along[c] = std::clamp((t - a.turn.unix_seconds) / (b.turn.unix_seconds - a.turn.unix_seconds), 0.0, 1.0);
      tau[c] = a.reference.unix_seconds + along[c] * (b.reference.unix_seconds - a.reference.unix_seconds);
    }
    reference_heights(curve, tau, origin_, n, reference);
    for (int c = 0; c < n; ++c) {
      const MappedTurn& a = turns_[pair[c]];
      const MappedTurn& b = turns_[pair[c] + 1];
      if (new_pair[c]) share_before = 0.0;
      const double range = b.reference.height_feet - a.reference.height_feet;
      // Held inside [0, 1] and never turning back: the reference runs
      // steadily from one extreme to the next, so this only keeps rounding
      // (or a stand too short for the 6-minute samples) from making an
      // extreme of its own.
      double share = range != 0.0 ? (reference[c] - a.reference.height_feet) / range : along[c];
      share = std::clamp(share, share_before, 1.0);
      share_before = share;
      out[block + c] = static_cast<float>(a.turn.height_feet + share * (b.turn.height_feet - a.turn.height_feet));
    }
  }
}

std::vector<TideTurn> noaa_tide_turns(const NoaaStation& station, double from_unix_seconds, double to_unix_seconds) {
  if (!(to_unix_seconds > from_unix_seconds)) return {};
  return NoaaTideRun(station, from_unix_seconds, to_unix_seconds).turns(from_unix_seconds, to_unix_seconds);
}

void noaa_tide_heights(const NoaaStation& station, double first_unix_seconds, double step_seconds, int count,
                       float* out) {
  if (count <= 0) return;
  const double last = first_unix_seconds + step_seconds * (count - 1);
  if (station.kind == NoaaStationKind::subordinate) {
    NoaaTideRun(station, first_unix_seconds, last).heights(first_unix_seconds, step_seconds, count, out);
    return;
  }
  // A harmonic station's heights need no extremes: its curve's samples.
  const double origin = std::floor(first_unix_seconds / COLUMN_SECONDS_MARGIN) * COLUMN_SECONDS_MARGIN;
  const YearSums curve = noaa_year_sums(station, origin, last, origin);
  const CurveSamples samples = sample_year_sums(curve, 0.0, (last - origin) / SECONDS_PER_HOUR);
  static const CurveHeights kernel = extreme_kernels().heights;
  kernel({samples.height.data(), samples.rate.data(), static_cast<long long>(samples.height.size()), samples.first_hours},
         first_unix_seconds, step_seconds, origin, count, out);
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
