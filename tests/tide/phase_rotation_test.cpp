// SPDX-License-Identifier: GPL-2.0-or-later
// The builds of the extremes' sampling and refining steps (generic, AVX2,
// AVX-512 where the processor has them) against the plain loops they stand
// for: the same bits.
#include "tide/phase_rotation.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <tuple>
#include <vector>

#include "platform/cpu_features.h"
#include "settings/calendar.h"
#include "tide/noaa_tide.h"
#include "tide/tide_extremes.h"

namespace tw {
namespace {

// One set of kernels under the name its failures print. A test must check available before calling
// through the pointers: an instruction the processor lacks would end the whole run, not fail one
// check.
struct Build {
  const char* name;
  bool available;
  RotationSamples samples;
  HarmonicValue value;
  CurveHeights heights;
  CurveHeightsAt heights_at;
};

std::vector<Build> builds() {
  std::vector<Build> list;
  for (const auto& [name, available, k] :
       {std::tuple{"generic", true, &EXTREME_KERNELS_GENERIC}, std::tuple{"avx2", platform::processor_has_avx2(), &EXTREME_KERNELS_AVX2},
        std::tuple{"avx512", platform::processor_has_avx512(), &EXTREME_KERNELS_AVX512}}) {
    // Reading the pointers runs none of the kernels, so the builds this processor cannot run are
    // listed too and left for the tests to skip.
    list.push_back({name, available, k->samples, k->value, k->heights, k->heights_at});
  }
  return list;
}

// Stricter than ==, which takes 0.0 and -0.0 as equal; a NaN also matches a NaN of the same bits,
// which == would refuse.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Sandy Hook's sum of 2026, from 1 January: 37 constituents, odd slots.
HarmonicSum sandy_hook() {
  // Month 0 is January. The sum's hours count from this instant, in Unix seconds.
  const double origin = static_cast<double>(days_since_1970(2026, 0, 1)) * 86400.0;
  return noaa_year_sum(*find_noaa_station("8531680"), 2026, origin);
}

TEST(PhaseRotation, EveryBuildSamplesAsThePlainLoops) {
  const HarmonicSum sum = sandy_hook();
  constexpr int COUNT = 2000;
  constexpr double STEP = 0.1, START = 1234.5;
  // The plain loops: each term turned by its step, the sums in four
  // partial sums over the slots q, q + 4, ...
  const int slots = (sum.count + 3) / 4 * 4;
  // Zeroed because the loops run to slots, not sum.count: 37 terms round up to 40, and the three
  // slots left over must add nothing.
  std::array<double, CONSTITUENT_SLOTS> s{}, c{}, rs{}, rc{}, rw{}, hw{};
  for (int j = 0; j < sum.count; ++j) {
    const HarmonicTerm& t = sum.term[static_cast<std::size_t>(j)];
    s[j] = std::sin(t.phase0 + t.speed * START);
    c[j] = std::cos(t.phase0 + t.speed * START);
    rs[j] = std::sin(t.speed * STEP);
    rc[j] = std::cos(t.speed * STEP);
    // The height is a sum of A cos(phase), so its rate is a sum of -A speed sin(phase): rw goes
    // with the sines, hw with the cosines.
    rw[j] = -t.amplitude * t.speed;
    hw[j] = t.amplitude;
  }
  std::vector<double> rate(COUNT), height(COUNT);
  {
    auto ps = s, pc = c;
    for (int n = 0; n < COUNT; ++n) {
      // Sample 0 is taken at START itself, so sample n has been turned n times and stands at START
      // + 0.1 n hours.
      if (n > 0) {
        for (int j = 0; j < slots; ++j) {
          // Both new values need the old sine, so it is held in sn until the cosine is done.
          const double sn = ps[j] * rc[j] + pc[j] * rs[j];
          pc[j] = pc[j] * rc[j] - ps[j] * rs[j];
          ps[j] = sn;
        }
      }
      double r[4] = {}, h[4] = {};
      for (int j = 0; j < slots; ++j) {
        r[j % 4] += rw[j] * ps[j];
        h[j % 4] += hw[j] * pc[j];
      }
      // Floating-point addition depends on its order, so this pairing is part of what the builds
      // must reproduce; adding the four from left to right could change the last bit.
      rate[n] = (r[0] + r[1]) + (r[2] + r[3]);
      height[n] = (h[0] + h[1]) + (h[2] + h[3]);
    }
  }
  for (const Build& b : builds()) {
    if (!b.available) continue;
    // Fresh copies of the starting sines and cosines, so that nothing a build leaves in them
    // reaches the next one.
    auto ps = s, pc = c;
    const RotationArrays arrays{slots, ps.data(), pc.data(), rs.data(), rc.data(), rw.data(), hw.data()};
    std::vector<double> r(COUNT), h(COUNT);
    b.samples(arrays, COUNT, false, r.data(), h.data());
    for (int n = 0; n < COUNT; ++n) {
      ASSERT_TRUE(same_bits(r[n], rate[n]) && same_bits(h[n], height[n])) << b.name << " sample " << n;
    }
  }
}

TEST(PhaseRotation, EveryBuildTakesTheColumnsAsSampledHeight) {
  const HarmonicSum sum = sandy_hook();
  const YearSums curve{{sum}, {}};
  const CurveSamples samples = sample_year_sums(curve, 10.0, 90.0);
  const SampledCurve sampled{samples.height.data(), samples.rate.data(), static_cast<long long>(samples.height.size()),
                             samples.first_hours};
  const double origin = 1.7e9;
  // Columns from before the samples to after them, on the grid and off it.
  for (const double first : {origin + 5.0 * 3600.0, origin + 10.0 * 3600.0 + 17.0, origin + 60.0 * 3600.0}) {
    // 638 columns of 6 minutes span 63.7 hours: the first start runs from hour 5 to 68.7, the last
    // from hour 60 to 123.7, against samples asked for from 10 to 90.
    constexpr int COUNT = 638;
    std::vector<float> expected(COUNT);
    for (int i = 0; i < COUNT; ++i) {
      expected[i] = static_cast<float>(sampled_height(samples, (first + 360.0 * i - origin) / 3600.0));
    }
    std::vector<double> instants(COUNT), expected_at(COUNT);
    for (int i = 0; i < COUNT; ++i) {
      // A step 4.5 s short of a column makes the instants drift through 80 different places
      // between columns before they repeat.
      instants[i] = first + 355.5 * i;
      expected_at[i] = sampled_height(samples, (instants[i] - origin) / 3600.0);
    }
    for (const Build& b : builds()) {
      if (!b.available) continue;
      std::vector<float> out(COUNT);
      b.heights(sampled, first, 360.0, origin, COUNT, out.data());
      // Compares the floats by value; the doubles of heights_at below are held to their bits.
      ASSERT_EQ(out, expected) << b.name;
      std::vector<double> at(COUNT);
      b.heights_at(sampled, instants.data(), origin, COUNT, at.data());
      for (int i = 0; i < COUNT; ++i) ASSERT_TRUE(same_bits(at[i], expected_at[i])) << b.name << " " << i;
    }
  }
}

TEST(PhaseRotation, EveryBuildRefinesAlikeNearTheLibrary) {
  const HarmonicSum sum = sandy_hook();
  std::array<double, CONSTITUENT_SLOTS> phase0{}, speed{}, amplitude{}, rw{}, cw{};
  for (int j = 0; j < sum.count; ++j) {
    const HarmonicTerm& t = sum.term[static_cast<std::size_t>(j)];
    phase0[j] = t.phase0;
    speed[j] = t.speed;
    amplitude[j] = t.amplitude;
    rw[j] = -t.amplitude * t.speed;
    // Weights of the second derivative, -A speed² cos(phase).
    cw[j] = -t.amplitude * t.speed * t.speed;
  }
  // Here the count is rounded up to whole groups of eight, 37 to 40, and the zero weights of the
  // spare slots keep them out of the sums.
  const HarmonicLanes lanes{(sum.count + 7) / 8 * 8, sum.mean, phase0.data(), speed.data(), amplitude.data(), rw.data(), cw.data()};
  // From 20 hours before the year's start to past its end at hour 8760.
  for (double hours = -20.0; hours < 9000.0; hours += 7.31) {
    double first[3];
    // The generic build is the yardstick: it must come within 1e-12 of the library's height and
    // rate, and the others must equal it bit for bit. The third value is compared only between
    // builds.
    EXTREME_KERNELS_GENERIC.value(lanes, hours, first);
    EXPECT_NEAR(first[0], harmonic_height(sum, hours), 1e-12);
    EXPECT_NEAR(first[1], harmonic_rate(sum, hours), 1e-12);
    for (const Build& b : builds()) {
      if (!b.available) continue;
      double v[3];
      b.value(lanes, hours, v);
      ASSERT_TRUE(same_bits(v[0], first[0]) && same_bits(v[1], first[1]) && same_bits(v[2], first[2])) << b.name << " " << hours;
    }
  }
}

}  // namespace
}  // namespace tw
