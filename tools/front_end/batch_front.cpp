// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/front_end/batch_front.h"

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <iostream>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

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

void use_large_heap() {
#if defined(__linux__) && defined(__GLIBC__)
  constexpr std::uintptr_t LARGE_PAGE = std::uintptr_t{2} << 20;
  constexpr int STEP = 32 << 20;  // the largest the allocator takes for its mmap threshold
  if (mallopt(M_MMAP_THRESHOLD, STEP) == 0 || mallopt(M_TOP_PAD, STEP) == 0 || mallopt(M_TRIM_THRESHOLD, 2 * STEP) == 0) {
    return;
  }
  // A spacer from the heap's end to the next large page boundary, kept and
  // never touched: it makes the heap grow now, by the step besides, and
  // what the allocator hands out after it starts on a large page.
  const auto top = reinterpret_cast<std::uintptr_t>(sbrk(0));
  const std::uintptr_t boundary = (top + LARGE_PAGE - 1) & ~(LARGE_PAGE - 1);
  static void* spacer = std::malloc(static_cast<std::size_t>(boundary - top > 4096 ? boundary - top - 64 : LARGE_PAGE - 64));
  if (spacer == nullptr) return;
  const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
  const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(spacer) + LARGE_PAGE - 1) & ~(LARGE_PAGE - 1);
  if (end > from + LARGE_PAGE) madvise(reinterpret_cast<void*>(from), end - from, MADV_HUGEPAGE);
#endif
}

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
