// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/tidewicker.h"

#include <memory>

#include "app/main_menu.h"
#include "app/session.h"
#include "settings/prediction_date.h"

namespace tw {

int run_tidewicker(platform::Platform& platform, const StartOptions& options) {
  auto session = std::make_unique<Session>(platform);
  // Without a year chosen, the clock's (the script's `today` when it names one).
  const int year = options.prediction_year.value_or(clock_prediction_year(platform.today().year));
  session->settings.prediction_year = static_cast<std::int16_t>(year);
  session->settings.tide_choice = options.tides;
  start_up(*session);
  run_main_loop(*session);
  return shut_down(*session);
}

}  // namespace tw
