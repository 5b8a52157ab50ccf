// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/batch/batch_front.h"

#include <csignal>
#include <exception>
#include <iostream>

#include "platform/message_text.h"
#include "platform/output_file.h"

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

bool print(std::string_view program, std::string_view text) {
  const std::string failed = platform::write_output_file("-", text);
  if (!failed.empty()) report(program, "standard output: " + failed);
  return failed.empty();
}

void remove_stale_temporaries_of(std::initializer_list<const std::string*> outputs) {
  for (const std::string* output : outputs) {
    if (output != nullptr) platform::remove_stale_output_temporaries(*output);
  }
}

}  // namespace tw::batch
