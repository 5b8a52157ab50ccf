// The program's entry point.  Command-line arguments are ignored.
#include <iostream>

#include "platform/platform.h"
#include "shell/tidewicker.h"

int main() {
  std::string error;
  auto platform = tw::platform::create_platform(error);
  if (!platform) {
    std::cerr << "tidewicker: " << error << '\n';
    return 2;
  }
  return tw::run_tidewicker(*platform);
}
