/*
 * Draws pictures from geometric shapes and lettered patterns and turns them into BMP files with
 * 8-bit colour indices. A shape is a test for whether a point lies inside it, and the operators
 * build new tests from others; TArt asks the test at pixel centres and writes colours into its
 * bitmap. From the finished picture ColourTable gathers the colours into a table of an exact size,
 * which IndexedBmp then uses to replace each pixel by its place. Both need the same picture, since
 * a colour missing from the table raises an error.
 */
#include "tools/artgen/Art.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>

#include "tools/imagefiles/BmpWriter.h"

TShape operator|(TShape a, TShape b) {
  // The operands are captured by value, so shapes made on the spot can be combined and the result
  // outlives them.
  return TShape([a, b](double x, double y) { return a.Contains(x, y) || b.Contains(x, y); });
}

TShape operator&(TShape a, TShape b) {
  return TShape([a, b](double x, double y) { return a.Contains(x, y) && b.Contains(x, y); });
}

TShape operator-(TShape a, TShape b) {
  return TShape([a, b](double x, double y) { return a.Contains(x, y) && !b.Contains(x, y); });
}

TShape Ellipse(double cx, double cy, double rx, double ry) {
  return TShape([=](double x, double y) {
    // Scaled by the radii, the ellipse becomes a circle of radius 1. Neither radius may be 0.
    const double dx = (x - cx) / rx;
    const double dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
  });
}

TShape RoundRect(int left, int top, int right, int bottom, double radius) {
  // Corner circles centred radius inside the outer pixel edges.
  const double l = left + radius, r = right + 1 - radius;
  const double t = top + radius, b = bottom + 1 - radius;
  return TShape([=](double x, double y) {
    if (x < left || x > right + 1 || y < top || y > bottom + 1) return false;
    // The distance to the rectangle of the corner centres, 0 between them, so only the corners are
    // rounded.
    const double dx = x < l ? l - x : (x > r ? x - r : 0);
    const double dy = y < t ? t - y : (y > b ? y - b : 0);
    return dx * dx + dy * dy <= radius * radius;
  });
}

TShape Capsule(double x0, double y0, double x1, double y1, double radius) {
  return TShape([=](double x, double y) {
    const double vx = x1 - x0, vy = y1 - y0;
    const double length2 = vx * vx + vy * vy;
    // How far along the segment the nearest point lies, 0 at one end and 1 at the other. Clamping
    // it gives the round ends, and a segment without length becomes a circle.
    double t = length2 > 0 ? ((x - x0) * vx + (y - y0) * vy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double dx = x - (x0 + t * vx), dy = y - (y0 + t * vy);
    return dx * dx + dy * dy <= radius * radius;
  });
}

TShape Polygon(std::vector<std::pair<double, double>> points) {
  return TShape([points = std::move(points)](double x, double y) {
    bool inside = false;
    // Counts the edges to the right of the point; an odd number means inside. j trails i and
    // starts at the last point, which closes the outline. Horizontal edges fail the first test, so
    // yj - yi is never 0 in the division.
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const auto [xi, yi] = points[i];
      const auto [xj, yj] = points[j];
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
  });
}

TShape Above(double x0, double y0, double x1, double y1) {
  return TShape([=](double x, double y) {
    // y grows downwards, so above means a smaller y. The line runs on beyond both points; a
    // vertical one is replaced by the level of y0.
    const double lineY = x1 == x0 ? y0 : y0 + (y1 - y0) * (x - x0) / (x1 - x0);
    return y < lineY;
  });
}

void TArt::Set(int x, int y, TPixel colour) {
  // Points outside the picture are dropped, which lets Stamp place a pattern partly over the
  // border.
  if (x < 0 || y < 0 || x >= FBitmap.Width() || y >= FBitmap.Height()) return;
  FBitmap.ScanLine(y)[x] = colour;
}

void TArt::Fill(const TShape& shape, TPixel colour) {
  for (int y = 0; y < FBitmap.Height(); ++y)
    for (int x = 0; x < FBitmap.Width(); ++x)
      if (shape.Contains(x + 0.5, y + 0.5)) FBitmap.ScanLine(y)[x] = colour;
}

void TArt::Outlined(const TShape& shape, TPixel fill, TPixel line) {
  auto in = [&](int x, int y) { return shape.Contains(x + 0.5, y + 0.5); };
  for (int y = 0; y < FBitmap.Height(); ++y)
    for (int x = 0; x < FBitmap.Width(); ++x) {
      if (!in(x, y)) continue;
      // The line takes the shape's own outermost pixels, so the shape does not grow. Neighbours
      // are asked of the shape, not the bitmap, so where the picture's border cuts a shape no line
      // is drawn.
      const bool edge = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
      FBitmap.ScanLine(y)[x] = edge ? line : fill;
    }
}

void TArt::Framed(const TShape& shape, TPixel fill, TPixel line) {
  auto in = [&](int x, int y) { return shape.Contains(x + 0.5, y + 0.5); };
  for (int y = 0; y < FBitmap.Height(); ++y)
    for (int x = 0; x < FBitmap.Width(); ++x) {
      // Here the line lies outside and the shape grows by one pixel on each side. Diagonal
      // neighbours do not count, so the corners of the frame stay open.
      if (in(x, y))
        FBitmap.ScanLine(y)[x] = fill;
      else if (in(x - 1, y) || in(x + 1, y) || in(x, y - 1) || in(x, y + 1))
        FBitmap.ScanLine(y)[x] = line;
    }
}

void TArt::Stamp(int x, int y, std::string_view art, const std::map<char, TPixel>& legend,
                 bool mirror) {
  int row = 0;
  while (!art.empty()) {
    // Without another line break find returns npos, and the minimum then takes the rest of the
    // text as the last line.
    const std::size_t end = std::min(art.find('\n'), art.size());
    const std::string_view line = art.substr(0, end);
    art.remove_prefix(std::min(end + 1, art.size()));
    if (line.empty() && row == 0) continue;  // the raw string's first line break
    const int width = static_cast<int>(line.size());
    for (int i = 0; i < width; ++i) {
      const auto found = legend.find(line[i]);
      // Characters not in the legend leave the picture as it is. Mirrored, a line of 5 puts its
      // first character at x + 4. Each line turns about its own width, so lines of unequal length
      // no longer match up.
      if (found != legend.end()) Set(mirror ? x + width - 1 - i : x + i, y + row, found->second);
    }
    ++row;
  }
}

bool IsGrey(TPixel colour) {
  const int r = colour >> 16 & 0xFF, g = colour >> 8 & 0xFF, b = colour & 0xFF;
  // Black and white are left out because the table gives them fixed places, the last and the
  // first.
  return r == g && g == b && r != 0 && r != 255;
}

namespace {

constexpr TPixel White = RGBPixel(255, 255, 255);
constexpr TPixel Black = RGBPixel(0, 0, 0);

// Colours that fill the unused entries: a cube of seven levels a channel
// without its greys, in a fixed order.
std::vector<TPixel> Filler() {
  std::vector<TPixel> colours;
  // Seven rounded steps from 0 to 255: 0, 43, 85, 128, 170, 213, 255. Without the 7 greys the cube
  // holds 343 - 7 = 336 colours.
  auto level = [](int i) { return (i * 255 + 3) / 6; };
  for (int r = 0; r < 7; ++r)
    for (int g = 0; g < 7; ++g)
      for (int b = 0; b < 7; ++b)
        if (!(r == g && g == b)) colours.push_back(RGBPixel(level(r), level(g), level(b)));
  return colours;
}

}  // namespace

std::vector<TPixel> ColourTable(std::size_t size, std::span<const TPixel> greys,
                                const TBitmap& picture) {
  // A set is sorted, so the same picture gives the same table each time.
  std::set<TPixel> used;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) used.insert(picture.Pixel(x, y));
  std::vector<TPixel> table = {White};
  table.insert(table.end(), greys.begin(), greys.end());
  for (TPixel c : used) {
    if (c == White || c == Black) continue;
    if (IsGrey(c)) {
      // Greys have to be named by the caller; one that is only in the picture is an error and is
      // not added quietly.
      if (std::find(greys.begin(), greys.end(), c) == greys.end())
        throw std::runtime_error("grey " + std::to_string(c & 0xFF) + " is not in the table");
      continue;
    }
    table.push_back(c);
  }
  for (TPixel c : Filler()) {
    // Keeps one entry free for black: at a size of 256 the filling stops at 255.
    if (table.size() + 1 >= size) break;
    if (!used.contains(c)) table.push_back(c);
  }
  if (table.size() + 1 != size) throw std::runtime_error("too many colours for the table");
  table.push_back(Black);
  return table;
}

std::vector<std::uint8_t> IndexedBmp(const TBitmap& picture, std::span<const TPixel> table) {
  std::map<TPixel, std::uint8_t> index;
  // Runs backwards so that a colour standing twice in the table gets its lowest index. An index
  // has to fit a byte, so 256 entries are the limit.
  for (std::size_t i = table.size(); i-- > 0;) index[table[i]] = static_cast<std::uint8_t>(i);
  std::vector<std::uint8_t> indices;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const auto found = index.find(picture.Pixel(x, y));
      if (found == index.end()) throw std::runtime_error("a colour is missing from the table");
      indices.push_back(found->second);
    }
  return EncodeBmp8(picture.Width(), picture.Height(), table, indices);
}
