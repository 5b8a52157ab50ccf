// Choice of the back end from the environment.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string_view>

#include "platform/headless/headless_platform.h"
#include "platform/platform.h"

namespace tw::platform {

namespace {

std::unique_ptr<Platform> create_headless(std::string& error) {
  std::string source;
  const char* path = std::getenv("TIDEWICKER_SCRIPT");
  if (path != nullptr && *path != '\0') {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      error = std::string("cannot read the key script ") + path;
      return nullptr;
    }
    source.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } else {
    source.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }
  ParsedScript script = parse_key_script(source);
  if (script.error) {
    std::ostringstream message;
    message << "key script line " << script.error->line << ": " << script.error->message << ": "
            << script.error->text;
    error = message.str();
    return nullptr;
  }
  return std::make_unique<HeadlessPlatform>(std::move(script.commands), adapter_from_environment());
}

}  // namespace

std::unique_ptr<Platform> create_platform(std::string& error) {
  const char* choice = std::getenv("TIDEWICKER_DISPLAY");
  const std::string_view name = choice == nullptr ? std::string_view{} : std::string_view(choice);
  if (name == "headless") return create_headless(error);
  if (name.empty() || name == "window" || name == "terminal") {
    error = "no window or terminal display is available in this build; set TIDEWICKER_DISPLAY=headless";
    return nullptr;
  }
  error = "unknown TIDEWICKER_DISPLAY \"" + std::string(name) + "\" (use window, terminal or headless)";
  return nullptr;
}

}  // namespace tw::platform
