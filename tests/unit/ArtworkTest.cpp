// The built-in artwork against the rules the clock window relies on: the
// formats and colour tables, the character's silhouette, the pose region and
// the cells, the digit strip and how the labels squeeze it, and the icon.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>

#include "controls/BMPLabel.h"
#include "platform/formats/BmpFile.h"
#include "res/Artwork.h"
#include "unit/TestSupport.h"

namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr TPixel Black = RGBPixel(0, 0, 0);
constexpr TPixel White = RGBPixel(255, 255, 255);
// Right and bottom are exclusive, so the region is 55 wide and 50 high: the size of one cell of
// POSES, whose 300 rows hold six such cells.
const TRect Region = Rect(10, 45, 65, 95);

// Reads little-endian and checks no bounds, so a caller must have asserted the file's size first.
// The top byte is cast before its shift, because a byte of 128 or more shifted by 24 would not fit
// a signed int.
std::uint32_t U32(Bytes b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t U16(Bytes b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

int Red(TPixel p) { return p >> 16 & 0xFF; }
int Green(TPixel p) { return p >> 8 & 0xFF; }
int Blue(TPixel p) { return p & 0xFF; }

// A row's non-black pixels as one run [First, Last], or nothing when the row
// is black; Runs counts how many separate runs there are.
struct TRow {
  int Runs = 0;
  // Stays at -1 for a black row, so a caller must know that Runs is not 0 before it uses First or
  // Last as a column.
  int First = -1;
  int Last = -1;
};

// Takes the pixels from a callable, so that one scan serves both a decoded image and a picture
// composed on the fly. With columns 2 to 4 and column 7 lit, it gives Runs 2, First 2 and Last 7:
// First to Last spans the gap, and only Runs == 1 says that there is none.
template <typename PixelAt>
TRow RowOf(int width, PixelAt pixel) {
  TRow row;
  bool inRun = false;
  for (int x = 0; x < width; ++x) {
    const bool lit = pixel(x) != Black;
    if (lit && !inRun) ++row.Runs;
    if (lit) {
      if (row.First < 0) row.First = x;
      row.Last = x;
    }
    inRun = lit;
  }
  return row;
}

TRow ImageRow(const TBmpImage& image, int y) {
  return RowOf(image.Width, [&](int x) { return image.Pixels[y * image.Width + x]; });
}

TPixel At(const TBmpImage& image, int x, int y) { return image.Pixels[y * image.Width + x]; }

struct TPictureRule {
  const char* Name;
  int Width;
  int Height;
  std::size_t TableSize;
  // Counted without the first and last entries of the table.
  int Greys;
};

TBmpImage Decode(const char* name) { return DecodeBmp(ArtworkResource(name)); }

TEST(Artwork, HoldsTheFourResourcesInOrder) {
  const auto resources = ArtworkResources();
  ASSERT_EQ(resources.size(), 4u);
  const char* names[] = {"CHARACTER", "POSES", "DIGITS", "MAINICON"};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_STREQ(resources[i].Name, names[i]);
    EXPECT_FALSE(resources[i].Bytes.empty());
    // The same address, not just equal bytes: looking a resource up by name must lead to the very
    // data that the list holds.
    EXPECT_EQ(ArtworkResource(names[i]).data(), resources[i].Bytes.data());
  }
  // An unknown name gives an empty span, not an exception.
  EXPECT_TRUE(ArtworkResource("WALLPAPER").empty());
}

// Grey entries are those with red = green = blue between the white first
// entry and the black last one.
TEST(Artwork, PicturesAreUncompressedBottomUpEightBitFilesWithTheirTables) {
  const TPictureRule rules[] = {
      {"CHARACTER", 75, 150, 256, 32}, {"POSES", 55, 300, 160, 32}, {"DIGITS", 132, 30, 256, 3}};
  for (const TPictureRule& rule : rules) {
    SCOPED_TRACE(rule.Name);
    const Bytes file = ArtworkResource(rule.Name);
    // An ASSERT, since the header fields below are read at fixed offsets up to byte 33 without a
    // check of their own.
    ASSERT_GE(file.size(), 54u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(U32(file, 2), file.size());
    EXPECT_EQ(U32(file, 14), 40u);  // plain info header
    EXPECT_EQ(static_cast<std::int32_t>(U32(file, 18)), rule.Width);
    EXPECT_EQ(static_cast<std::int32_t>(U32(file, 22)), rule.Height);  // positive: bottom-up
    EXPECT_EQ(U16(file, 28), 8);
    EXPECT_EQ(U32(file, 30), 0u);  // no compression
    // Rows of a BMP are padded to a multiple of four bytes: 75 pixels take 76 bytes, 55 take 56,
    // and 132 need no padding.
    const std::size_t stride = (rule.Width + 3) / 4 * 4;
    EXPECT_EQ(file.size(), 14 + 40 + rule.TableSize * 4 + stride * rule.Height);

    const TBmpImage image = DecodeBmp(file);
    EXPECT_FALSE(image.TopDown);
    ASSERT_EQ(image.Palette.size(), rule.TableSize);
    EXPECT_EQ(image.Palette.front(), White);
    EXPECT_EQ(image.Palette.back(), Black);
    // The ends are left out because white and black also have equal components and would add two
    // to the count.
    const int greys = static_cast<int>(
        std::count_if(image.Palette.begin() + 1, image.Palette.end() - 1,
                      [](TPixel c) { return Red(c) == Green(c) && Green(c) == Blue(c); }));
    EXPECT_EQ(greys, rule.Greys);
  }
  // 54 bytes of headers, 256 * 4 of colour table and 132 * 30 of pixels.
  EXPECT_EQ(ArtworkResource("DIGITS").size(), 5038u);
}

TEST(Artwork, CharacterHasOneUnbrokenSilhouette) {
  const TBmpImage character = Decode("CHARACTER");
  ASSERT_EQ(character.Width, 75);
  ASSERT_EQ(character.Height, 150);
  for (int y = 0; y < 150; ++y) {
    for (int x = 0; x < 75; ++x) {
      if (y < 6 || x < 3 || x > 72) {
        ASSERT_EQ(At(character, x, y), Black) << x << "," << y;
      }
    }
  }

  for (int y = 6; y < 150; ++y) {
    SCOPED_TRACE("row " + std::to_string(y));
    const TRow row = ImageRow(character, y);
    // Must stop the test on failure: a black row would have First at -1, and the pixel loop below
    // would read outside the row.
    ASSERT_EQ(row.Runs, 1);
    const bool widest = y >= 106 && y <= 123;
    if (widest) {
      EXPECT_EQ(row.First, 3);
      EXPECT_EQ(row.Last, 72);
    } else {
      // Falling short on one side is enough; a row may still touch column 3 or column 72, but not
      // both.
      EXPECT_TRUE(row.First > 3 || row.Last < 72) << "as wide as the widest rows";
    }
    // Dark details are near-black, never so dark that they pass for black.
    for (int x = row.First; x <= row.Last; ++x) {
      const TPixel p = At(character, x, y);
      EXPECT_GE(std::max({Red(p), Green(p), Blue(p)}), 8) << "at x " << x;
    }
  }
  const TRow bottom = ImageRow(character, 149);
  EXPECT_EQ(bottom.First, 29);
  EXPECT_EQ(bottom.Last, 46);
}

// The black pixels of a 55 x 50 picture, each of which must sit in a
// corner: every pixel between it and its corner is black too.
std::set<std::pair<int, int>> CornerPixels(const std::function<TPixel(int, int)>& pixel) {
  // Coordinates are relative to the picture's own corner, so the set of the region and that of a
  // cell can be compared directly. The set's sorted order is also what std::set_difference needs
  // later. Nothing is checked here; ExpectInCorners does that.
  std::set<std::pair<int, int>> black;
  const int w = Region.Width(), h = Region.Height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (pixel(x, y) == Black) black.insert({x, y});
  return black;
}

// Each black pixel must have black neighbours one step towards its nearer side and one step
// towards its nearer top or bottom. As those neighbours are checked in turn, the black reaches the
// edge without a gap: (2, 1) needs (1, 1) and (2, 0), and (1, 1) needs (0, 1) and (1, 0).
void ExpectInCorners(const std::set<std::pair<int, int>>& black,
                     std::optional<std::pair<int, int>> spare = {}) {
  const int w = Region.Width(), h = Region.Height();
  for (const auto& [x, y] : black) {
    // The spare pixel is excused from the checks itself, but it stays in the set and can still
    // count as another pixel's neighbour.
    if (spare && *spare == std::pair{x, y}) continue;
    const int dx = x < w / 2 ? -1 : 1;
    const int dy = y < h / 2 ? -1 : 1;
    const bool edgeX = x + dx < 0 || x + dx >= w;
    const bool edgeY = y + dy < 0 || y + dy >= h;
    EXPECT_TRUE(edgeX || black.contains({x + dx, y})) << "not in a corner: " << x << "," << y;
    EXPECT_TRUE(edgeY || black.contains({x, y + dy})) << "not in a corner: " << x << "," << y;
    // The neighbour checks alone would pass a wholly black picture, so the corners are also
    // bounded: columns 0 to 13 and 41 to 54, rows 0 to 13 and 36 to 49.
    EXPECT_TRUE(x < 14 || x >= w - 14) << "too far from the corner: " << x << "," << y;
    EXPECT_TRUE(y < 14 || y >= h - 14) << "too far from the corner: " << x << "," << y;
  }
}

TEST(Artwork, PoseCellsFitThePoseRegion) {
  const TBmpImage character = Decode("CHARACTER");
  const TBmpImage poses = Decode("POSES");
  ASSERT_EQ(poses.Width, 55);
  ASSERT_EQ(poses.Height, 300);

  const auto regionBlack =
      CornerPixels([&](int x, int y) { return At(character, Region.Left + x, Region.Top + y); });
  EXPECT_EQ(regionBlack.size(), 109u);
  ExpectInCorners(regionBlack);

  std::optional<std::pair<int, int>> spare;
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE("cell " + std::to_string(i));
    const auto cellBlack = CornerPixels([&](int x, int y) { return At(poses, x, 50 * i + y); });
    ASSERT_EQ(cellBlack.size(), 110u);
    std::vector<std::pair<int, int>> extra;
    // The difference runs one way only, cell minus region. With 110 pixels in the cell, 109 in the
    // region and just one left over, the other 109 must be the region's, so no corner pixel of the
    // region is lit in the cell.
    std::set_difference(cellBlack.begin(), cellBlack.end(), regionBlack.begin(), regionBlack.end(),
                        std::back_inserter(extra));
    ASSERT_EQ(extra.size(), 1u) << "the region's corners are black in the cell too";
    EXPECT_EQ(extra[0].first, 54) << "the one more is on the right edge";
    // Cell 0 sets the place that the other five are held to.
    if (i == 0) spare = extra[0];
    EXPECT_EQ(extra[0], *spare) << "in the same place in every cell";
    ExpectInCorners(cellBlack, spare);
  }
}

TEST(Artwork, PosesDifferAndKeepTheOutline) {
  const TBmpImage character = Decode("CHARACTER");
  const TBmpImage poses = Decode("POSES");
  for (int i = 0; i < 6; ++i) {
    for (int j = i + 1; j < 6; ++j) {
      int differing = 0;
      for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 55; ++x)
          differing += At(poses, x, 50 * i + y) != At(poses, x, 50 * j + y);
      EXPECT_GE(differing, 60) << "poses " << i << " and " << j << " look alike";
    }
    // The composed image: still one run per row, so pinned it shows no holes.
    for (int y = 6; y < 150; ++y) {
      // Inside the region the pixel comes from cell i, elsewhere from the character. For pose 2,
      // the window's (10, 45) is (0, 100) in the strip.
      const TRow row = RowOf(75, [&](int x) {
        return Region.Contains({x, y}) ? At(poses, x - Region.Left, 50 * i + y - Region.Top)
                                       : At(character, x, y);
      });
      EXPECT_EQ(row.Runs, 1) << "pose " << i << ", row " << y;
    }
  }
}

TEST(Artwork, DigitStripHasItsGlyphsOnBlack) {
  const TBmpImage digits = Decode("DIGITS");
  ASSERT_EQ(digits.Width, 132);
  ASSERT_EQ(digits.Height, 30);
  for (const int y : {0, 1, 29}) EXPECT_EQ(ImageRow(digits, y).Runs, 0) << "row " << y;
  for (int k = 0; k < 11; ++k) {
    SCOPED_TRACE("cell " + std::to_string(k));
    // Starts inside out, so that the first lit pixel sets all four sides. Right and Bottom are
    // inclusive here. An empty cell keeps Left at 12 and fails the checks below.
    TRect extent{12, 30, -1, -1};
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 12; ++x) {
        const TPixel p = At(digits, 12 * k + x, y);
        if (p == Black) continue;
        EXPECT_FALSE(Red(p) == Green(p) && Green(p) == Blue(p)) << "drawn in colour";
        extent = {std::min(extent.Left, x), std::min(extent.Top, y), std::max(extent.Right, x),
                  std::max(extent.Bottom, y)};
      }
    // Cells 0 to 9 are the digits, which must nearly fill the 12 columns; cell 10 is the colon,
    // narrower and centred in columns 3 to 8.
    if (k < 10) {
      EXPECT_GE(extent.Top, 2);
      EXPECT_LE(extent.Bottom, 28);
      EXPECT_LE(extent.Left, 1);
      EXPECT_GE(extent.Right, 10);
    } else {
      EXPECT_EQ(extent.Left, 3);
      EXPECT_EQ(extent.Right, 8);
      EXPECT_GE(extent.Top, 3);
      EXPECT_LE(extent.Bottom, 24);
    }
  }
}

// How many separate strokes a vertical line through column x of a glyph
// crosses; a stroke lost in the squeeze shows as one fewer.
int StrokesDown(const std::function<TPixel(int)>& pixel, int height) {
  // Two strokes whose gap is lost also count as one, so a merge shows up just as a missing stroke
  // does.
  int strokes = 0;
  bool inStroke = false;
  for (int y = 0; y < height; ++y) {
    const bool lit = pixel(y) != Black;
    strokes += lit && !inStroke;
    inStroke = lit;
  }
  return strokes;
}

TEST(Artwork, DigitsKeepEveryStrokeInTheClockLabels) {
  const TBmpImage digits = Decode("DIGITS");
  for (const int height : {26, 25}) {
    SCOPED_TRACE("label height " + std::to_string(height));
    TRecordingParent parent(132, height);
    auto* label = new TBitmapLabel(&parent);
    label->SetParent(&parent);
    label->SetBounds(0, 0, 132, height);
    label->SetAutoSize(false);
    LoadBmp(*label->BaseBitmap(), ArtworkResource("DIGITS"));
    label->SetBitmapString("0123456789:");
    // All eleven glyphs of 12 columns make 132, the label's width, so nothing is scaled across and
    // column x of the label is column x of the strip.
    label->SetCaption("0123456789:");
    // Only the height is squeezed. At height 25 each label row stands for 1.2 strip rows: label
    // rows 0, 1 and 2 sample strip rows 0, 1 and 3, so a stroke lying in row 2 alone would vanish.
    label->SetStretchMode({smHorizontal, smVertical});
    TBitmap frame;
    // This colour is not black, so a pixel that shows it in the frame counts as lit in
    // StrokesDown.
    parent.PaintFrame(frame, RGBPixel(1, 2, 3));
    for (int x = 0; x < 132; ++x) {
      const int inStrip = StrokesDown([&](int y) { return At(digits, x, y); }, 30);
      const int onScreen = StrokesDown([&](int y) { return frame.Pixel(x, y); }, height);
      EXPECT_EQ(onScreen, inStrip) << "glyph " << x / 12 << ", column " << x % 12;
    }
    // Nothing of the glyphs falls in the rows that the label's height cuts off.
    for (int y = height; y < 30; ++y) EXPECT_EQ(ImageRow(digits, y).Runs, 0) << "row " << y;
  }
}

TEST(Artwork, IconIsOneRoundSixteenColourImage) {
  const Bytes icon = ArtworkResource("MAINICON");
  // File header, directory entry, info header, 16 colours, 4-bit pixels and 1-bit mask, 766 bytes
  // in all. The fixed offsets below follow from these parts: 22 for the info header, 62 for the
  // colours, 126 for the pixels and 638 for the mask.
  ASSERT_EQ(icon.size(), 6u + 16 + 40 + 64 + 512 + 128);
  EXPECT_EQ(U16(icon, 0), 0);  // reserved
  EXPECT_EQ(U16(icon, 2), 1);  // an icon
  EXPECT_EQ(U16(icon, 4), 1);  // one image
  EXPECT_EQ(icon[6], 32);
  EXPECT_EQ(icon[7], 32);
  EXPECT_EQ(icon[8], 16);
  EXPECT_EQ(U16(icon, 12), 4);
  EXPECT_EQ(U32(icon, 14), icon.size() - 22);
  EXPECT_EQ(U32(icon, 18), 22u);
  EXPECT_EQ(U32(icon, 22), 40u);
  EXPECT_EQ(U32(icon, 26), 32u);
  // Twice the picture's 32 rows, as an icon's header counts both parts.
  EXPECT_EQ(U32(icon, 30), 64u);  // colours and mask
  EXPECT_EQ(U16(icon, 36), 4);
  EXPECT_EQ(U32(icon, 38), 0u);

  const TPixel vga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                          0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                          0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  for (int i = 0; i < 16; ++i) {
    const std::size_t at = 62 + i * 4;
    // Colour entries are stored blue, green, red, then a zero byte.
    EXPECT_EQ(RGBPixel(icon[at + 2], icon[at + 1], icon[at]), vga[i]) << "entry " << i;
    EXPECT_EQ(icon[at + 3], 0);
  }

  // Rows are stored bottom-up: colours (4 bits), then the mask (1 bit).
  auto index = [&](int x, int y) {
    // A row takes 16 bytes, with the left pixel of each pair in the high half. Pixel (5, 0) is in
    // the last row stored, at byte 126 + 31 * 16 + 2 = 624, low half.
    const std::uint8_t b = icon[126 + (31 - y) * 16 + x / 2];
    return x % 2 ? b & 0x0F : b >> 4;
  };
  auto transparent = [&](int x, int y) {
    // A mask row takes 4 bytes, leftmost pixel in the highest bit; a set bit means transparent.
    return (icon[638 + (31 - y) * 4 + x / 8] >> (7 - x % 8) & 1) == 1;
  };
  int transparentCount = 0;
  std::set<int> colours;
  for (int y = 0; y < 32; ++y) {
    int runs = 0;
    for (int x = 0; x < 32; ++x) {
      // Measured from the pixel's centre to the middle of the icon. Between 14 and 16.5 a pixel
      // may be either, which leaves room for the steps of the outline.
      const double d = std::hypot(x + 0.5 - 16, y + 0.5 - 16);
      if (transparent(x, y)) {
        ++transparentCount;
        // An icon's colours are combined by XOR with what the mask leaves of the background, so
        // any other colour here would alter the background.
        EXPECT_EQ(index(x, y), 0) << "black under the mask";
        EXPECT_GT(d, 14.0) << "a hole in the shape at " << x << "," << y;
      } else {
        colours.insert(index(x, y));
        EXPECT_LE(d, 16.5) << "outside the circle at " << x << "," << y;
        // Counts an opaque pixel that starts a run. The test for column 0 comes first, so that
        // column -1 is never read.
        runs += x == 0 || transparent(x - 1, y);
      }
    }
    EXPECT_EQ(runs, 1) << "row " << y;
  }
  EXPECT_EQ(transparentCount, 205);
  EXPECT_EQ(colours, (std::set<int>{0, 7, 15}));  // black, light grey, white

  // At every size a tray takes it, sampled by nearest pixel, the outline
  // shows on a black panel and on a white one: each pixel at the edge of the
  // shape is light, with black within two pixels of it (as many more as the
  // size enlarges it).
  for (const int size : {16, 20, 22, 24, 32, 48}) {
    // Gives the colour index, or -1 for a transparent pixel and for one outside the picture, so
    // that a shape touching the border has its edge there.
    const auto at = [&](int x, int y) {
      if (x < 0 || y < 0 || x >= size || y >= size) return -1;
      // Samples at the centre of each target pixel, in whole numbers. At size 16, columns 0 and 15
      // take source columns 1 and 31; the result stays within 0 to 31 at every size.
      const int sx = (2 * x + 1) * 32 / (2 * size), sy = (2 * y + 1) * 32 / (2 * size);
      return transparent(sx, sy) ? -1 : index(sx, sy);
    };
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const bool edge = at(x, y) >= 0 && (at(x - 1, y) < 0 || at(x + 1, y) < 0 ||
                                            at(x, y - 1) < 0 || at(x, y + 1) < 0);
        if (!edge) continue;
        // Two source pixels scaled to this size and rounded up, but at least 2: sizes up to 32
        // give 2, and 48 gives 3.
        const int reach = std::max(2, (2 * size + 31) / 32);
        bool blackNear = false;
        for (int dy = -reach; dy <= reach; ++dy)
          for (int dx = -reach; dx <= reach; ++dx) blackNear |= at(x + dx, y + dy) == 0;
        EXPECT_NE(at(x, y), 0) << "dark on a dark panel at " << x << "," << y << " of " << size;
        EXPECT_TRUE(blackNear) << "no black for a light panel near " << x << "," << y << " of "
                               << size;
      }
  }
}

}  // namespace
