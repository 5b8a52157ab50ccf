#include "app/tidewicker.h"

#include <memory>

#include "app/main_menu.h"
#include "app/session.h"

namespace tw {

int run_tidewicker(platform::Platform& platform, const StartOptions& options) {
  auto session = std::make_unique<Session>(platform);
  session->settings.prediction_year = static_cast<std::int16_t>(options.prediction_year);
  session->settings.tide_choice = options.tides;
  start_up(*session);
  run_main_loop(*session);
  return shut_down(*session);
}

}  // namespace tw
