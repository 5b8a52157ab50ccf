// SPDX-License-Identifier: GPL-2.0-or-later
// What the chart display keeps between two charts of a run: the astronomy
// of the last chart (reused by a redraw after the view toggle) with the
// search record it was computed in, and the printer outputs 'P' prints to.
#pragma once

#include <memory>

#include "astro/day_events.h"
#include "platform/ports.h"

namespace tw {

struct ChartMemory {
  ChartDayEvents day_events{};
  EventSearch event_search;
  // The machine's printer ports; tests put their own in place.
  std::unique_ptr<platform::PrinterPorts> printer_ports = std::make_unique<platform::SystemPorts>();
};

}  // namespace tw
