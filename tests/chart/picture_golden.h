// SPDX-License-Identifier: GPL-2.0-or-later
// Chart pictures compared pixel for pixel with the PNG files in
// tests/chart/golden/ (see tests/golden_picture.h).
#pragma once

#include <string>

#include "tests/golden_picture.h"

namespace tw::testing {

inline std::filesystem::path chart_golden_dir() { return golden_dir("tests/chart"); }

// Compares the surface with golden/<name> of the chart tests.
inline ::testing::AssertionResult matches_golden_picture(const platform::GraphicsSurface& s, const std::string& name) {
  return matches_golden_file(s, chart_golden_dir(), name);
}

}  // namespace tw::testing
