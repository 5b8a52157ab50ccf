// SPDX-License-Identifier: GPL-2.0-or-later
// The chart's key L: the report of the chart's days (the chosen date and
// the next day, as the day labels name them), the same table as
// tidewicker-report prints, in a text window of the UI kit.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/session.h"

namespace tw {

// The table's lines for the place and date of the settings (code page 437).
std::vector<std::string> chart_report_lines(const CurrentSettings& settings);

// Shows the table in a window over the text screen and waits: Up, Down,
// PgUp, PgDn, Home and End scroll it; Esc, L (either case) or a mouse
// button close it.  `poll_break` is asked whenever nothing happens; true
// closes the window at once, and the result is false.  The text screen is
// left as it was.
bool show_chart_report(Session& session, const std::function<bool()>& poll_break);

}  // namespace tw
