#include "tools/batch/batch_front.h"

#include <csignal>
#include <iostream>

#include "platform/message_text.h"

namespace tw::batch {

std::string shown(std::string_view text) { return platform::shown_in_message(text); }

std::string quoted(std::string_view option, std::string_view text) {
  return std::string(option) + " " + shown(text) + ": ";
}

void report(std::string_view program, std::string_view message) {
  std::cerr << program << ": " << message << '\n';
  std::cerr.flush();
}

void ignore_broken_pipes() { std::signal(SIGPIPE, SIG_IGN); }

}  // namespace tw::batch
