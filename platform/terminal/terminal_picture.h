// The graphics screen in a terminal (internal to the terminal back end, free
// of curses): as a sixel image for terminals that show them, otherwise as
// half-block characters, two picture cells per character cell, in the
// terminal's colours.  Also the terminal colour numbers for the PC's 16.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics_surface.h"

namespace tw::platform {

// The surface as a sixel image (a complete DCS string), every pixel repeated
// `scale` times across and down; the 200-line mode's lines twice as often,
// as a VGA shows them.  Colours are the ones the screen shows.
std::string sixel_image(const GraphicsSurface& surface, int scale);

// The picture's height in pixels at scale 1 (400 for the 200-line mode).
int shown_height(const GraphicsSurface& surface);

// The surface shrunk into a block of character cells of half blocks: cell
// (col, row) shows `upper` in its top half and `lower` in its bottom half,
// as colour indexes 0 to 15.  The block keeps the screen's 4:3 shape
// (a character cell taken as twice as tall as wide) and is as large as fits
// in `cols` x `rows`.  Each half cell takes the most frequent non-black
// colour of the pixels it covers, so one-pixel lines and text survive.
struct HalfBlock {
  std::uint8_t upper = 0, lower = 0;
  friend constexpr bool operator==(HalfBlock, HalfBlock) = default;
};
struct BlockPicture {
  int cols = 0, rows = 0;
  std::vector<HalfBlock> cells;  // row by row
  const HalfBlock& at(int col, int row) const { return cells[static_cast<std::size_t>(row * cols + col)]; }
};
BlockPicture block_picture(const GraphicsSurface& surface, int cols, int rows);

// The colour number of a PC colour (0 to 15) on a terminal with
// `colour_count` colours: the nearest of the xterm 256-colour palette, the
// 16 ANSI colours in their order, or (8 colours) the dark ANSI colour.
int terminal_colour(int pc_colour, int colour_count);

}  // namespace tw::platform
