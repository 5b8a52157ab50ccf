#include "shell/tidewicker.h"

#include <memory>

#include "shell/main_menu.h"
#include "shell/session.h"

namespace tw {

int run_tidewicker(platform::Platform& platform) {
  auto session = std::make_unique<Session>(platform);
  start_up(*session);
  run_main_loop(*session);
  shut_down(*session);
  return 0;
}

}  // namespace tw
