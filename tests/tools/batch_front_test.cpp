// SPDX-License-Identifier: GPL-2.0-or-later
// What the batch programs share: the large heap of a long report.
#include "tools/front_end/batch_front.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tw::batch {
namespace {

// A block's bytes as a pattern of its own: a block written over, zeroed or
// handed out twice shows.
void fill(std::vector<std::uint8_t>& block, std::size_t seed) {
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>((i * 31 + seed * 7) % 251);
}
bool intact(const std::vector<std::uint8_t>& block, std::size_t seed) {
  for (std::size_t i = 0; i < block.size(); ++i) {
    if (block[i] != static_cast<std::uint8_t>((i * 31 + seed * 7) % 251)) return false;
  }
  return true;
}

// Blocks made before and after (small ones, and large ones that would
// otherwise be mapped on their own), some freed between, past the heap's
// first step of growth: every block keeps what was written into it.
TEST(LargeHeap, EveryBlockKeepsItsBytes) {
  std::vector<std::vector<std::uint8_t>> before;
  for (std::size_t k = 0; k < 20; ++k) {
    before.emplace_back(k == 0 ? 100 * 1000 : 5000);  // on the heap as it was
    fill(before.back(), 1000 + k);
  }
  use_large_heap();
  use_large_heap();  // again: harmless
  std::vector<std::vector<std::uint8_t>> blocks;
  constexpr std::size_t SIZES[] = {24, 1000, 4096, 70 * 1000, 300 * 1000, 3 * 1000 * 1000};
  std::size_t total = 0;
  for (std::size_t k = 0; total < 48u * 1000 * 1000; ++k) {
    blocks.emplace_back(SIZES[k % std::size(SIZES)]);
    fill(blocks.back(), k + 1);
    total += blocks.back().size();
    if (k % 5 == 4) {  // freed, its room handed out again
      blocks[k - 2].clear();
      blocks[k - 2].shrink_to_fit();
    }
  }
  for (std::size_t k = 0; k < before.size(); ++k) EXPECT_TRUE(intact(before[k], 1000 + k)) << "block before " << k;
  for (std::size_t k = 0; k < blocks.size(); ++k) EXPECT_TRUE(intact(blocks[k], k + 1)) << "block " << k;
}

}  // namespace
}  // namespace tw::batch
