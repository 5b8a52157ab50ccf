#include "shell/tidewicker.h"

namespace tw {

int run_tidewicker(platform::Platform& platform) {
  // Placeholder until the main menu exists: wait for Esc.
  for (;;) {
    if (platform.key_waiting()) {
      if (platform.read_key().ch == platform::key::ESC) return 0;
    } else {
      platform.wait_for_input(20);
    }
  }
}

}  // namespace tw
