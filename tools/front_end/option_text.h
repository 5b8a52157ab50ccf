// SPDX-License-Identifier: GPL-2.0-or-later
// Small pieces for reading option values: splitting, whole numbers, and the
// refusal that carries a one-line message (begun with batch::quoted).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw::front_end {

// The value of one option, or a message saying what is allowed.
template <typename T>
struct Checked {
  std::optional<T> value;
  std::string error;  // set when there is no value
};

template <typename T>
Checked<T> refuse(std::string message) {
  return Checked<T>{std::nullopt, std::move(message)};
}

// The parts of `text` between the separators (an empty text is one empty part).
std::vector<std::string_view> split(std::string_view text, char separator);

// A whole decimal number of at most six characters, optionally negative,
// and nothing else.
std::optional<int> parse_int(std::string_view text);

}  // namespace tw::front_end
