// The chart the benchmarks draw: Sandy Hook on 21 June, a tide station in
// the tide view, the one with the most drawing.
#pragma once

#include "places/name_search.h"
#include "places/place_selection.h"

namespace tw::bench {

inline CurrentSettings sandy_hook() {
  CurrentSettings settings;
  PlaceSelection selection;
  find_place_by_name("Sandy Hook", selection);
  set_selection(settings, selection);
  apply_place_selection(settings, SpecialPlaces{});
  settings.month = 5;
  settings.day = 21;
  return settings;
}

}  // namespace tw::bench
