// SPDX-License-Identifier: GPL-2.0-or-later
// Timing helpers shared by the interactive back ends.
//
// The program's loops either wait (wait_for_input, read_key, delay_ms) or
// poll key_waiting without waiting: the chart polls once per column while
// it draws, and its key loop polls in a tight loop.  A back end presents the
// screen whenever the program waits, and at a bounded rate while it polls;
// and it sleeps a little once polling becomes a spin, so a waiting chart
// does not burn a processor, while the drawing's polls cost nothing.
#pragma once

#include <chrono>
#include <cstdint>

namespace tw::platform {

inline std::int64_t monotonic_us() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

inline std::int64_t monotonic_ms() { return monotonic_us() / 1000; }

// Whether a moment has come again, at most once per period.
class RateLimit {
 public:
  explicit RateLimit(std::int64_t period_us) : period_us_(period_us) {}
  bool due(std::int64_t now_us) {
    if (now_us - last_us_ < period_us_) return false;
    last_us_ = now_us;
    return true;
  }
  void mark(std::int64_t now_us) { last_us_ = now_us; }
  void set_period(std::int64_t period_us) { period_us_ = period_us; }

 private:
  std::int64_t period_us_;
  std::int64_t last_us_ = -(std::int64_t{1} << 60);
};

// Tells a spinning poll loop from a busy program that polls now and then:
// more than SPIN_POLLS empty polls within one SPIN_WINDOW_US is a spin.
class SpinDetector {
 public:
  static constexpr int SPIN_POLLS = 200;
  static constexpr std::int64_t SPIN_WINDOW_US = 10000;

  // An empty poll at `now_us`; gives true when the caller should sleep.
  bool empty_poll(std::int64_t now_us) {
    if (now_us - window_start_us_ > SPIN_WINDOW_US) {
      window_start_us_ = now_us;
      polls_ = 0;
    }
    return ++polls_ > SPIN_POLLS;
  }
  // Input arrived or the program waited: start counting afresh.
  void reset() { polls_ = 0; }

 private:
  std::int64_t window_start_us_ = 0;
  int polls_ = 0;
};

// How long a spinning poll loop sleeps per poll.
inline constexpr int SPIN_SLEEP_MS = 1;

}  // namespace tw::platform
