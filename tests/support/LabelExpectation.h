// What a glyph-strip label must show, worked out from the rules of the
// label rather than from its drawing code: each glyph keeps its cell's
// columns, cell rows below the label's height are lost and come back in the
// background colour, and rows are sampled at the centre of each label row.
#pragma once

#include <cmath>
#include <string_view>

#include "platform/base/Graphics.h"

// The pixel at (x, y) of a label of width x height showing caption, its
// strip stretched both ways into its bounds.
inline TPixel ExpectedLabelPixel(const TBitmap& strip, std::string_view glyphs,
                                 std::string_view caption, int width, int height,
                                 TPixel background, int x, int y) {
  const int cellWidth = strip.Width() / static_cast<int>(glyphs.size());
  int cells = 0;
  for (char ch : caption) cells += glyphs.find(ch) != std::string_view::npos;
  const int rendered = cells * cellWidth;
  if (rendered == 0) return background;
  const int sourceX = static_cast<int>(std::floor((x + 0.5) * rendered / width));
  const int sourceY = static_cast<int>(std::floor((y + 0.5) * strip.Height() / height));
  // What lay beyond the label's bounds was cut off before the stretch.
  if (sourceX >= width || sourceY >= height) return background;
  int seen = 0;
  for (char ch : caption) {
    const std::size_t cell = glyphs.find(ch);
    if (cell == std::string_view::npos) continue;
    if (seen++ == sourceX / cellWidth)
      return strip.Pixel(static_cast<int>(cell) * cellWidth + sourceX % cellWidth, sourceY);
  }
  return background;
}
