// SPDX-License-Identifier: GPL-2.0-or-later
// The graphics screen in a terminal (internal to the terminal back end, free
// of curses).  Three kinds of picture:
//
// - character cells: the chart's texts written as characters in their
//   colours, over the pixels shrunk into braille dots (2 x 4 per cell) or,
//   where the locale is not UTF-8, ASCII stand-ins; the time cursor a
//   highlighted column.  Every terminal shows these.
// - images: a sixel image (its own encoder), or the screen as a PNG in the
//   kitty graphics protocol or the iTerm2 inline image protocol, which the
//   terminal scales into the cells it is given.
//
// Also the terminal colour numbers for the PC's 16, and the ASCII stand-ins
// of the characters the text screen shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics_surface.h"

namespace tw::platform {

// ---- Which picture ---------------------------------------------------------

// What the environment asks for (TIDEWICKER_CHART, else the older
// TIDEWICKER_SIXEL): `automatic` lets the terminal's answers decide,
// `image` wants an image in whatever protocol it has (sixel when it says
// nothing), the others name one.
enum class ChartRequest { automatic, text, image, sixel, kitty, iterm2 };
enum class ChartPicture { cells, sixel, kitty, iterm2 };

// TIDEWICKER_CHART: text, image, sixel, kitty or iterm2; unset or empty,
// TIDEWICKER_SIXEL: 1 (or any other value) sixel, 0 text; neither:
// automatic.  False, with a message, for a word it does not know.
bool chart_request_from_environment(ChartRequest& request, std::string& error);

// What the terminal said when asked at start-up.
struct TerminalAnswers {
  bool kitty_images = false;  // it answered the kitty graphics query with OK
  bool sixel = false;         // its device attributes have 4
};

// Whether the terminal is one that shows iTerm2 inline images but cannot be
// asked: TERM_PROGRAM iTerm.app, WezTerm or mintty, or LC_TERMINAL iTerm2
// (which iTerm2 passes on over ssh); never inside tmux or screen, where
// those name the terminal outside.
bool iterm2_images_by_name();

// The picture the chart gets: the one named; else kitty images where the
// terminal answered the query, iTerm2 images where its name says so, sixel
// where its attributes say so, and character cells elsewhere (sixel for a
// request of `image`).
ChartPicture choose_chart_picture(ChartRequest request, const TerminalAnswers& answers, bool iterm2_by_name);

// ---- Character cells -------------------------------------------------------

enum class CellCharacters { unicode, ascii };

// One character cell: its character and PC colours (0 to 15).
struct ChartCell {
  char32_t glyph = U' ';
  std::uint8_t foreground = 7, background = 0;
  bool text = false;         // a character of one of the screen's texts
  bool highlighted = false;  // on the time cursor's column
  friend constexpr bool operator==(ChartCell, ChartCell) = default;
};

struct CellPicture {
  int cols = 0, rows = 0;
  std::vector<ChartCell> cells;  // row by row
  const ChartCell& at(int col, int row) const { return cells[static_cast<std::size_t>(row * cols + col)]; }
};

// The size in cells of the cell picture in a terminal of `cols` x `rows`:
// the whole terminal, but no wider than twice and no taller than once its
// width (a cell taken as twice as tall as wide), so that the chart keeps
// roughly its shape.
struct CellSize {
  int cols = 0, rows = 0;
};
CellSize cell_picture_size(int cols, int rows);

// The surface in character cells, as large as cell_picture_size allows.
//
// Texts: each text of the surface's text layer stands as characters in its
// colour, centred where the text's box is centred, on the row of its box's
// middle; a later text overwrites an earlier one where they share cells.
// Texts on different lines of the picture that would share cells on one row
// are given rows of their own: the rows are stretched where texts crowd and
// squeezed where only lines and fills lie, keeping the order of everything
// from top to bottom.  A text's background is the colour most of its cell's
// other pixels have (so a time cut into a band stands on the band's colour).
//
// Pixels: each braille dot takes the most frequent non-black colour of the
// pixels it covers, so one-pixel lines survive; a cell shows its most
// frequent dot colour, and where every dot is coloured, that colour is the
// background and the dots of the other colours are drawn on it.  The time
// cursor's column is highlighted on the rows its line covers.
CellPicture cell_picture(const GraphicsSurface& surface, int cols, int rows, CellCharacters characters);

// The ASCII character standing in for a braille pattern (bit 0 the top left
// dot, as in U+2800 to U+28FF).
char ascii_braille(std::uint8_t dots);

// The ASCII character standing in for a character of the text screen where
// the terminal cannot show Unicode: line characters as - | +, blocks as #,
// the arrows and triangles as < >, others as ?.
char ascii_stand_in(char32_t code_point);

// ---- Images ----------------------------------------------------------------

// The surface as a sixel image (a complete DCS string), every pixel repeated
// `scale` times across and down; the 200-line mode's lines twice as often,
// as a VGA shows them.  Colours are the ones the screen shows.
std::string sixel_image(const GraphicsSurface& surface, int scale);

// The picture's height in pixels at scale 1 (400 for the 200-line mode).
int shown_height(const GraphicsSurface& surface);

// Where an image protocol puts the picture: `cols` x `rows` cells with the
// top left cell at (`col`, `row`), from 0.
struct ImagePlacement {
  int col = 0, row = 0, cols = 0, rows = 0;
  friend constexpr bool operator==(ImagePlacement, ImagePlacement) = default;
};

// The largest box of cells in a terminal of `cols` x `rows` that shows a
// picture of `width` x `height` in its shape, centred, with `spare_rows`
// left free at the bottom.  The cell's shape comes from the terminal's size
// in pixels where it tells it (0 when it does not: a cell is then taken as
// twice as tall as wide).
ImagePlacement fit_image(int cols, int rows, int width_pixels, int height_pixels, int picture_width,
                         int picture_height, int spare_rows);

// The image `png` in the kitty graphics protocol: transmitted and shown at
// the cursor, scaled to `cols` x `rows` cells, in chunks of 4096 base64
// characters; as image `image_id`, so that the next transmission replaces
// it.  The terminal sends no answer, and the cursor does not move.
std::string kitty_image(std::string_view png, int cols, int rows, int image_id);
// Takes image `image_id` off the screen and out of the terminal's memory.
std::string kitty_delete(int image_id);
// The query whose answer ("ESC _ G i=31;OK ESC \") says the terminal shows
// kitty images; it comes before the answer to a device attributes query.
inline constexpr std::string_view KITTY_QUERY = "\x1B_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1B\\";

// The image `png` in the iTerm2 inline image protocol (OSC 1337 File=),
// shown at the cursor and stretched to `cols` x `rows` cells.
std::string iterm2_image(std::string_view png, int cols, int rows);

std::string base64(std::string_view bytes);

// The colour number of a PC colour (0 to 15) on a terminal with
// `colour_count` colours: the nearest of the xterm 256-colour palette, the
// 16 ANSI colours in their order, or (8 colours) the dark ANSI colour.
int terminal_colour(int pc_colour, int colour_count);

}  // namespace tw::platform
