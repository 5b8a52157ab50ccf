// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/batch/batch_front.h"

#include <csignal>
#include <exception>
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

std::string json_document(const nlohmann::ordered_json& document) {
  return document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

int run_catching(std::string_view program, int (*work)(int, char**), int argc, char** argv) {
  try {
    return work(argc, argv);
  } catch (const std::exception& e) {
    report(program, "internal error: " + shown(e.what()));
  } catch (...) {
    report(program, "internal error");
  }
  return EXIT_OUTPUT_ERROR;
}

void ignore_broken_pipes() { std::signal(SIGPIPE, SIG_IGN); }

}  // namespace tw::batch
