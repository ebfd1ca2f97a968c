// Drawing helpers of the artwork generator: shapes tested at pixel centres,
// pixel art given as text, and indexed BMP output with fixed colour tables.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string_view>
#include <vector>

#include "platform/base/Graphics.h"

// A region of the plane, asked about pixel centres (x + 0.5, y + 0.5).
class TShape {
 public:
  using TTest = std::function<bool(double x, double y)>;
  explicit TShape(TTest test) : FTest(std::move(test)) {}
  bool Contains(double x, double y) const { return FTest(x, y); }

  friend TShape operator|(TShape a, TShape b);  // either
  friend TShape operator&(TShape a, TShape b);  // both
  friend TShape operator-(TShape a, TShape b);  // a without b

 private:
  TTest FTest;
};

TShape Ellipse(double cx, double cy, double rx, double ry);
// Columns left..right, rows top..bottom inclusive, corners rounded by radius.
TShape RoundRect(int left, int top, int right, int bottom, double radius);
// The points within radius of the segment (x0,y0)-(x1,y1).
TShape Capsule(double x0, double y0, double x1, double y1, double radius);
TShape Polygon(std::vector<std::pair<double, double>> points);
// The half plane above (smaller y than) the line through two points.
TShape Above(double x0, double y0, double x1, double y1);

// Paints on a bitmap that starts pure black.
class TArt {
 public:
  explicit TArt(TBitmap& bitmap) : FBitmap(bitmap) {}

  void Set(int x, int y, TPixel colour);
  void Fill(const TShape& shape, TPixel colour);
  // Fills shape and draws its edge (pixels with a neighbour outside) in line.
  void Outlined(const TShape& shape, TPixel fill, TPixel line);
  // Fills shape and rings it from outside in line (the pixels beside it),
  // which keeps thin parts such as fingers in the fill colour.
  void Framed(const TShape& shape, TPixel fill, TPixel line);
  // Copies pixel art: each line of text is a row, each character a pixel
  // looked up in legend; characters not in the legend are left alone.
  // mirror flips the art left to right.
  void Stamp(int x, int y, std::string_view art, const std::map<char, TPixel>& legend,
             bool mirror = false);

 private:
  TBitmap& FBitmap;
};

// A colour table: entry 0 white, then the given greys, then the other
// colours the picture uses, then filler colours, and pure black last.
std::vector<TPixel> ColourTable(std::size_t size, std::span<const TPixel> greys,
                                const TBitmap& picture);

// An 8-bit bottom-up BMP of picture over table; every colour must be in it.
std::vector<std::uint8_t> IndexedBmp(const TBitmap& picture, std::span<const TPixel> table);

// Pure greys (red = green = blue) other than white and black.
bool IsGrey(TPixel colour);
