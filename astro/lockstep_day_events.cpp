// SPDX-License-Identifier: GPL-2.0-or-later
// compute_day_events: the four days of a chart searched side by side.
//
// The day's searches never depend on one another (the caches of the scalar
// search only save work), so each day gets a lane of the lockstep body
// steps, and the passes of all four run together until the last lane has
// settled.  Everything but the body steps is the scalar logic of
// rise_set.cpp, run per lane: the same passes, status words and progress
// calls, and the same times written or left alone.
#include <array>
#include <cmath>

#include "astro/day_events.h"
#include "astro/lane_steps_api.h"
#include "astro/moon_phase.h"
#include "astro/time_scale.h"

namespace tw {

namespace {

constexpr int DAYS = DAY_EVENT_DAYS;
static_assert(DAYS == STEP_LANES);

// What one day's search does to the fields of EventSearch that outlive it.
struct LaneSearch {
  double rise_lst = 0.0, set_lst = 0.0;
  bool lst_written = false;
  std::int16_t visibility = RISES_AND_SETS;
  std::uint16_t status = 0;
  std::int16_t passes = 0;
  bool passes_written = false;
  double offset_hours = 0.0;
  bool offset_written = false;
  double rise_time = 0.0, set_time = 0.0;
  bool rise_written = false, set_written = false;
  float moon_parallax = 0.0f;
};

std::uint16_t status_of_visibility(std::int16_t visibility) {
  return visibility == STAYS_BELOW ? never_rises : never_sets;
}

void report_progress(const EventSearch& hooks) {
  if (hooks.progress != nullptr) hooks.progress(hooks.progress_context);
}

// Where one day's search of one body stands: search_day's noon step, its
// rising refinement, its setting refinement, or finished.
enum class Stage : std::int8_t { noon, rising, setting, done };

struct LaneState {
  Stage stage = Stage::noon;
  double previous = 1000.0;  // the refinement's last offset; the first pass never settles
  double offset = 0.0;       // of the pass under way
};

void take_step(const LaneStepResult& r, int lane, Body body, LaneSearch& s) {
  s.visibility = r.visibility[lane];
  if (s.visibility == RISES_AND_SETS) {
    s.rise_lst = r.rise_lst[lane];
    s.set_lst = r.set_lst[lane];
    s.lst_written = true;
  }
  if (body == Body::moon) s.moon_parallax = r.parallax[lane];
}

void start_refinement(Stage stage, LaneState& state, LaneSearch& s) {
  state.stage = stage;
  state.previous = 1000.0;
  s.passes = 1;
  s.passes_written = true;
}

// finish_event of rise_set.cpp, then on to the setting refinement or the end.
void finish_refinement(Body body, LaneState& state, LaneSearch& s) {
  const bool rising = state.stage == Stage::rising;
  if (s.passes > PASS_LIMIT) {
    s.status |= rising ? rise_not_found : set_not_found;
  } else {
    const double time = 12.0 + s.offset_hours;
    (rising ? s.rise_time : s.set_time) = time;
    (rising ? s.rise_written : s.set_written) = true;
    if (body == Body::sun && (time <= NEAR_MIDNIGHT_HOURS || time >= SIDEREAL_DAY_HOURS)) {
      s.status |= rising ? rise_near_midnight : set_near_midnight;
    }
  }
  if (rising) {
    start_refinement(Stage::setting, state, s);
  } else {
    state.stage = Stage::done;
  }
}

// The instant of the lane's next body step (refine_event's step 3).
double next_instant(const EventSearch& hooks, double noon, double noon_lst, LaneState& state, LaneSearch& s) {
  if (state.stage == Stage::noon || state.stage == Stage::done) return noon;  // done: anything harmless
  report_progress(hooks);
  const double lst = state.stage == Stage::rising ? s.rise_lst : s.set_lst;
  double offset = (lst - noon_lst) * SIDEREAL_PER_SOLAR;
  if (offset > 12.0) offset -= SIDEREAL_DAY_HOURS;
  else if (offset < -12.0) offset += SIDEREAL_DAY_HOURS;
  s.offset_hours = offset;
  s.offset_written = true;
  state.offset = offset;
  return noon + offset / 24.0;
}

// The outcome of the body step at that instant; false once the search is finished.
bool after_step(const EventSearch& hooks, Body body, const LaneStepResult& r, int lane, LaneState& state,
                LaneSearch& s) {
  switch (state.stage) {
    case Stage::done:
      return false;
    case Stage::noon:
      s.status = 0;
      take_step(r, lane, body, s);
      if (s.visibility != RISES_AND_SETS) {
        s.status = status_of_visibility(s.visibility);
        state.stage = Stage::done;
        return false;
      }
      start_refinement(Stage::rising, state, s);
      return true;
    case Stage::rising:
    case Stage::setting:
      take_step(r, lane, body, s);
      report_progress(hooks);
      if (s.visibility != RISES_AND_SETS) {
        s.status = status_of_visibility(s.visibility);
        finish_refinement(body, state, s);
      } else if (std::fabs(state.offset - state.previous) < CONVERGENCE_HOURS) {
        finish_refinement(body, state, s);
      } else {
        state.previous = state.offset;
        ++s.passes;
        if (s.passes > PASS_LIMIT) finish_refinement(body, state, s);
      }
      return state.stage != Stage::done;
  }
  return false;
}

// search_day for the Sun and the Moon on each of the four days, all eight
// side by side: every search takes its own passes, and the last one to
// finish decides how many steps the lanes take together.  A body whose four
// searches have all finished is no longer stepped (the Sun's settle a pass
// or two before the Moon's); the first step of the Moon alone takes the
// four days' phases along (at `phase_instants`), which are otherwise worked
// out at the end.
void lockstep_search_days(const LaneSteps& steps, const LaneSite& site, const double (&noon)[DAYS],
                          const double (&noon_lst)[DAYS], const double (&phase_instants)[DAYS],
                          const EventSearch& hooks, LaneSearch (&sun)[DAYS], LaneSearch (&moon)[DAYS],
                          float (&phase)[DAYS]) {
  LaneState sun_state[DAYS], moon_state[DAYS];
  LaneStepResult sun_result{}, moon_result{};
  bool phase_done = false;
  for (bool sun_searching = true, moon_searching = true; sun_searching || moon_searching;) {
    double sun_instants[DAYS], moon_instants[DAYS];
    for (int l = 0; l < DAYS; ++l) {
      sun_instants[l] = next_instant(hooks, noon[l], noon_lst[l], sun_state[l], sun[l]);
      moon_instants[l] = next_instant(hooks, noon[l], noon_lst[l], moon_state[l], moon[l]);
    }
    if (sun_searching && moon_searching) {
      steps.sun_and_moon(sun_instants, moon_instants, site, sun_result, moon_result);
    } else if (sun_searching) {
      steps.sun(sun_instants, site, sun_result);
    } else if (!phase_done) {
      steps.moon_and_phase(moon_instants, phase_instants, site, moon_result, phase);
      phase_done = true;
    } else {
      steps.moon(moon_instants, site, moon_result);
    }
    const bool sun_stepped = sun_searching, moon_stepped = moon_searching;
    sun_searching = moon_searching = false;
    for (int l = 0; l < DAYS; ++l) {
      if (sun_stepped) sun_searching |= after_step(hooks, Body::sun, sun_result, l, sun_state[l], sun[l]);
      if (moon_stepped) moon_searching |= after_step(hooks, Body::moon, moon_result, l, moon_state[l], moon[l]);
    }
  }
  if (!phase_done) steps.phase(phase_instants, phase);
}

// One search's effect on the record, as if it had run in it.
void apply_search(const LaneSearch& s, Body body, double zone, double day_reference, EventSearch& search) {
  search.body = body;
  search.zone = zone;
  search.day_reference = day_reference;
  if (s.lst_written) {
    search.rise_lst = s.rise_lst;
    search.set_lst = s.set_lst;
  }
  search.visibility = s.visibility;
  search.status = s.status;
  if (s.passes_written) search.passes = s.passes;
  if (s.offset_written) search.offset_hours = s.offset_hours;
  if (s.rise_written) search.rise_time = s.rise_time;
  if (s.set_written) search.set_time = s.set_time;
  if (body == Body::moon) search.moon_parallax = s.moon_parallax;
}

}  // namespace

void compute_day_events(const DayEventsInput& input, std::int64_t chart_start,
                        const DaylightSavingRule& is_daylight_saving, EventSearch& search, ChartDayEvents& days) {
  compute_day_events(lane_steps(), input, chart_start, is_daylight_saving, search, days);
}

void compute_day_events(const LaneSteps& steps, const DayEventsInput& input, std::int64_t chart_start,
                        const DaylightSavingRule& is_daylight_saving, EventSearch& search, ChartDayEvents& days) {
  const std::array<double, DAYS> zones = day_zones(input, chart_start, is_daylight_saving);
  set_search_site(input, search);
  LaneSite site;
  steps.site(search.site_latitude, search.day_reference, site);

  double reference[DAYS];
  double noon[DAYS];
  double noon_lst[DAYS];
  for (int i = 0; i < DAYS; ++i) {
    reference[i] = i == 0 ? search.day_reference : reference[i - 1] + 1.0;
    const double zone = zones[static_cast<std::size_t>(i)];
    noon[i] = day_start(reference[i] - zone / 24.0) + (12.0 + zone) / 24.0;
    noon_lst[i] = local_sidereal_time(noon[i], search.site_longitude);
  }

  float illumination[DAYS];
  LaneSearch sun[DAYS], moon[DAYS];
  lockstep_search_days(steps, site, noon, noon_lst, reference, search, sun, moon, illumination);

  for (int i = 0; i < DAYS; ++i) {
    DayEvents& day = days[static_cast<std::size_t>(i)];
    day.illumination_percent = illumination[i];
    day.sun_status = sun[i].status;
    store_search_events(sun[i].status, sun[i].rise_time, sun[i].set_time, day.sunrise, day.sunset);
    day.moon_nearness = nearness_from_parallax(moon[i].moon_parallax);
    day.moon_status = moon[i].status;
    store_search_events(moon[i].status, moon[i].rise_time, moon[i].set_time, day.moonrise, day.moonset);
    apply_search(sun[i], Body::sun, zones[static_cast<std::size_t>(i)], reference[i], search);
    apply_search(moon[i], Body::moon, zones[static_cast<std::size_t>(i)], reference[i], search);
  }
  search.day_reference = reference[DAYS - 1] + 1.0;
}

}  // namespace tw
