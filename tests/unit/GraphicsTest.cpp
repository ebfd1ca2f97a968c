/*
 * Checks bitmaps, canvases and the functions that enlarge, sample and rescale a frame, pixel by
 * pixel. Most cases paint a source whose pixels encode their own coordinates, run one operation,
 * and compare the result with the source coordinate each pixel should have come from. Solid blue
 * marks what an operation must leave alone, so clipping errors show up as well as wrong offsets.
 * The see-through cases also pass in a reader that plays the desktop and records what it is asked
 * for.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/base/Graphics.h"

namespace {

constexpr TPixel Red = RGBPixel(255, 0, 0);
constexpr TPixel Blue = RGBPixel(0, 0, 255);

// Each pixel tells where it came from.
TPixel Source(int x, int y) { return RGBPixel(x + 1, y + 1, 0x55); }

// Sizes the bitmap itself, while Fill keeps the size it finds. Source(0, 0) is RGBPixel(1, 1,
// 0x55), and the 0x55 keeps every source pixel different from Red and Blue.
void FillSource(TBitmap& b, int w, int h) {
  b.SetSize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.ScanLine(y)[x] = Source(x, y);
}

void Fill(TBitmap& b, TPixel p) {
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) b.ScanLine(y)[x] = p;
}

TEST(Bitmap, ResizeKeepsTopLeftAndFillsWithTheBrush) {
  TBitmap b;
  EXPECT_TRUE(b.Empty());
  FillSource(b, 4, 3);
  b.Canvas().Brush().Color = 0x0000FF;  // red as a TColor
  // Growing in two steps fills two strips: first rows 3 and 4 at width 4, then columns 4 and 5
  // over all five rows. The brush must be set before either step.
  b.SetHeight(5);
  b.SetWidth(6);
  ASSERT_EQ(b.Width(), 6);
  ASSERT_EQ(b.Height(), 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(b.Pixel(x, y), x < 4 && y < 3 ? Source(x, y) : Red) << x << "," << y;
  b.SetWidth(2);
  b.SetHeight(2);
  EXPECT_EQ(b.Pixel(1, 1), Source(1, 1));
  // A negative side counts as zero instead of raising an error.
  b.SetWidth(-3);
  EXPECT_EQ(b.Width(), 0);
  EXPECT_THROW(b.SetSize(TBitmap::MaxSide + 1, 1), EOutOfResources);
  // 400 million pixels are refused with the same exception as a side that is too long.
  EXPECT_THROW(b.SetSize(20000, 20000), EOutOfResources);
}

TEST(Bitmap, AssignCopiesThePicture) {
  TBitmap a, b;
  FillSource(a, 3, 2);
  b.Assign(&a);
  EXPECT_TRUE(b.SamePixels(a));
  // Writing to the original afterwards shows that the copy has pixels of its own.
  a.ScanLine(0)[0] = Red;
  EXPECT_EQ(b.Pixel(0, 0), Source(0, 0));
  b.Assign(nullptr);
  EXPECT_TRUE(b.Empty());
  // Assigning an empty bitmap to itself must leave it empty.
  b.Assign(&b);
  EXPECT_TRUE(b.Empty());
}

TEST(Canvas, FillRectClipsAndHonoursTheBrushStyle) {
  TBitmap b(5, 5);
  Fill(b, Blue);
  b.Canvas().Brush().Color = clWindow;  // a system colour resolves to white
  // The right and bottom edges are exclusive and the rectangle is cut to the bitmap, so rows 3 and
  // 4 are painted over their full width.
  b.Canvas().FillRect(Rect(-2, 3, 9, 99));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(b.Pixel(x, y), y >= 3 ? RGBPixel(255, 255, 255) : Blue);
  // A clear brush paints nothing, so the blue at the top left survives a fill of the whole bitmap.
  b.Canvas().Brush().Style = bsClear;
  b.Canvas().FillRect(b.BoundsRect());
  EXPECT_EQ(b.Pixel(0, 0), Blue);
}

TEST(Canvas, CopyRectIsOneToOneAndClipped) {
  TBitmap src, dst(6, 4);
  FillSource(src, 10, 10);
  Fill(dst, Blue);
  // Target (3, 1) takes source (2, 2), which gives Source(x - 1, y + 1) for the rest. The 5 x 5
  // area is cut to columns 3 to 5 and rows 1 to 3 of the target.
  dst.Canvas().CopyRect(Rect(3, 1, 8, 6), src.Canvas(), Rect(2, 2, 7, 7));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(dst.Pixel(x, y), x >= 3 && y >= 1 ? Source(x - 1, y + 1) : Blue) << x << "," << y;
  // Source pixels beyond the source bitmap are not copied.
  Fill(dst, Blue);
  // Only source columns and rows 8 and 9 exist, so a 2 x 2 corner is copied; target (2, 2) would
  // need source (10, 10).
  dst.Canvas().CopyRect(Rect(0, 0, 4, 4), src.Canvas(), Rect(8, 8, 12, 12));
  EXPECT_EQ(dst.Pixel(1, 1), Source(9, 9));
  EXPECT_EQ(dst.Pixel(2, 2), Blue);
}

TEST(Canvas, StretchDrawDropsAndRepeatsWithoutBlending) {
  TBitmap src, dst(8, 2);
  FillSource(src, 4, 4);
  // Target row 0 covers source rows 0 and 1, and its centre lies at 1.0, hence row 1. Target
  // columns 0 and 1 have their centres at 0.25 and 0.75, hence both show column 0.
  dst.Canvas().StretchDraw(Rect(0, 0, 8, 2), src);
  // Columns are doubled, and rows 1 and 3 (under the centres) are kept.
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(dst.Pixel(x, 0), Source(x / 2, 1));
    EXPECT_EQ(dst.Pixel(x, 1), Source(x / 2, 3));
  }
  // Equal sizes copy one to one; an empty source or target draws nothing.
  TBitmap same(4, 4);
  same.Canvas().Draw(0, 0, src);
  EXPECT_TRUE(same.SamePixels(src));
  TBitmap empty;
  Fill(dst, Blue);
  dst.Canvas().StretchDraw(Rect(0, 0, 8, 2), empty);
  dst.Canvas().StretchDraw(Rect(0, 0, 0, 2), src);
  EXPECT_EQ(dst.Pixel(0, 0), Blue);
}

TEST(Canvas, AttachedCanvasDrawsThroughOriginAndClip) {
  TBitmap frame(10, 10), glyph;
  Fill(frame, Blue);
  FillSource(glyph, 4, 4);
  TCanvas canvas;
  EXPECT_TRUE(canvas.ClipRect().IsEmpty());
  canvas.FillRect(Rect(0, 0, 4, 4));  // detached: nothing happens
  // The origin puts canvas (0, 0) at frame (5, 5). The clip is given in canvas coordinates, so it
  // covers frame pixels 5 to 7 both ways.
  canvas.Attach(&frame, Point(5, 5), Rect(0, 0, 3, 3));
  EXPECT_EQ(canvas.ClipRect(), Rect(0, 0, 3, 3));
  // Glyph column 0 falls left of the clip and row 3 below it, so frame (5, 5) shows Source(1, 0).
  canvas.Draw(-1, 0, glyph);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool inside = x >= 5 && x < 8 && y >= 5 && y < 8;
      EXPECT_EQ(frame.Pixel(x, y), inside ? Source(x - 5 + 1, y - 5) : Blue) << x << "," << y;
    }
  canvas.Detach();
  EXPECT_EQ(canvas.Target(), nullptr);
}

TEST(Canvas, MaskedDrawLeavesMaskedPixels) {
  TBitmap frame(3, 1), image;
  Fill(frame, Blue);
  FillSource(image, 3, 1);
  // A nonzero mask byte keeps the frame's pixel, and zero lets the image through.
  const std::uint8_t mask[] = {0, 1, 0};
  frame.Canvas().DrawMasked(0, 0, image, mask);
  EXPECT_EQ(frame.Pixel(0, 0), Source(0, 0));
  EXPECT_EQ(frame.Pixel(1, 0), Blue);
  EXPECT_EQ(frame.Pixel(2, 0), Source(2, 0));
  // One byte for three pixels: a mask shorter than the image is refused.
  const std::uint8_t shortMask[] = {0};
  EXPECT_THROW(frame.Canvas().DrawMasked(0, 0, image, shortMask), EInvalidGraphic);
}

TEST(Scaling, EnlargingMakesBlocksAndSamplingTakesThemBack) {
  TBitmap frame;
  FillSource(frame, 5, 3);
  for (const int s : {1, 2, 3, 8}) {
    TBitmap device;
    EnlargeNearest(frame, frame.BoundsRect(), s, device);
    ASSERT_EQ(device.Width(), 5 * s);
    ASSERT_EQ(device.Height(), 3 * s);
    for (int y = 0; y < device.Height(); ++y)
      for (int x = 0; x < device.Width(); ++x)
        ASSERT_EQ(device.Pixel(x, y), Source(x / s, y / s)) << s << ": " << x << "," << y;
    // Sampling with the scale used for enlarging must give back the 5 x 3 frame exactly, size
    // included.
    TBitmap back;
    SampleBlocks(device, s, back);
    EXPECT_TRUE(back.SamePixels(frame)) << s;
  }
}

TEST(Scaling, EnlargingAnAreaLeavesTheRestOfTheDevice) {
  TBitmap frame, device(12, 9);
  FillSource(frame, 4, 3);
  Fill(device, Blue);
  // The area is in frame pixels. Cut to columns 1 and 2 and rows 1 and 2, it covers device pixels
  // 3 to 8 both ways at scale 3.
  EnlargeNearest(frame, Rect(1, 1, 3, 9), 3, device);  // clipped to the frame
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 12; ++x) {
      const bool inside = x >= 3 && x < 9 && y >= 3;
      EXPECT_EQ(device.Pixel(x, y), inside ? Source(x / 3, y / 3) : Blue) << x << "," << y;
    }
}

TEST(Scaling, RescalingShowsTheSamePictureInBlocksOfTheNewScale) {
  TBitmap frame;
  FillSource(frame, 5, 3);
  // Growing, a ratio that is not whole, shrinking to single pixels, and no change at all.
  const struct { int From, To; } cases[] = {{1, 2}, {2, 3}, {3, 1}, {2, 2}};
  for (const auto& c : cases) {
    TBitmap device, expected;
    EnlargeNearest(frame, frame.BoundsRect(), c.From, device);
    EnlargeNearest(frame, frame.BoundsRect(), c.To, expected);
    // Works in place: from 2 to 3 the 10 x 6 device becomes 15 x 9, the same as enlarging the
    // frame by 3 directly.
    RescaleBlocks(device, c.From, c.To);
    EXPECT_TRUE(device.SamePixels(expected)) << c.From << " -> " << c.To;
  }
  TBitmap nothing;
  RescaleBlocks(nothing, 1, 2);
  EXPECT_TRUE(nothing.Empty());
}

// A pinned frame: see-through where the pose is transparent, the pose's
// own black opaque. Enlarged to a scale, the desktop shows through at each
// pixel of the screen, not once per block.
TEST(SeeThrough, TheDesktopShowsAtEveryPixelOfTheScreenWhereTheFrameIsSeeThrough) {
  TBitmap frame(3, 2);
  Fill(frame, Red);
  // The frame's own canvas is clipped to pixels (1, 0) and (2, 0), so only these two are marked
  // see-through.
  frame.Canvas().Attach(&frame, TPoint{}, Rect(1, 0, 3, 1));
  MarkSeeThrough(frame.Canvas());
  frame.ScanLine(0)[2] = 0;  // drawn black over it: the program's own
  // Alternates with every screen pixel, so a desktop read once per block would fail at scales 2
  // and 3.
  const auto checker = [](int x, int y) { return (x + y) % 2 ? Blue : RGBPixel(250, 250, 250); };
  for (const int s : {1, 2, 3}) {
    TBitmap device;
    std::vector<TRect> asked;
    EnlargeOverDesktop(frame, frame.BoundsRect(), s, device,
                       [&](const TRect& area, TBitmap& picture) {
                         asked.push_back(area);
                         picture.SetSize(area.Width(), area.Height());
                         for (int y = 0; y < picture.Height(); ++y)
                           for (int x = 0; x < picture.Width(); ++x)
                             picture.ScanLine(y)[x] = checker(area.Left + x, area.Top + y);
                       });
    // Only the row with something see-through is read.
    ASSERT_EQ(asked.size(), 1u) << s;
    // The area is in device pixels and spans the whole row, though only one frame pixel in it is
    // see-through: at scale 2 it is 6 x 2.
    EXPECT_EQ(asked[0], Rect(0, 0, 3 * s, s)) << s;
    for (int y = 0; y < device.Height(); ++y)
      for (int x = 0; x < device.Width(); ++x) {
        const TPoint p{x / s, y / s};
        const TPixel expected = p == TPoint{1, 0} ? checker(x, y) : frame.Pixel(p.X, p.Y);
        ASSERT_EQ(device.Pixel(x, y), expected) << s << ": " << x << "," << y;
      }
  }
}

TEST(SeeThrough, OnlyTheAreaIsShownThroughAndTheDesktopIsReadOnlyForIt) {
  TBitmap frame(4, 4);
  Fill(frame, SeeThroughPixel);
  frame.ScanLine(1)[2] = Red;
  TBitmap device;
  int reads = 0;
  const TDesktopReader white = [&](const TRect& area, TBitmap& picture) {
    ++reads;
    picture.SetSize(area.Width(), area.Height());
    Fill(picture, RGBPixel(255, 255, 255) | 0xFF000000u);  // a mark of its own is dropped
  };
  // Puts the see-through marks on the device first; those outside the area must still be there
  // after the next call.
  EnlargeNearest(frame, frame.BoundsRect(), 2, device);
  // Cut to the frame, the area is columns 2 and 3 and rows 1 and 2, which is device x 4 to 7 and y
  // 2 to 5.
  EnlargeOverDesktop(frame, Rect(2, 1, 9, 3), 2, device, white);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool inArea = x >= 4 && y >= 2 && y < 6;
      const TPixel expected = !inArea                    ? SeeThroughPixel
                              : x / 2 == 2 && y / 2 == 1 ? Red
                                                         : RGBPixel(255, 255, 255);
      EXPECT_EQ(device.Pixel(x, y), expected) << x << "," << y;
    }
  // Nothing see-through there: nothing is read. A reader that leaves the
  // picture empty leaves the pixels to the system.
  EnlargeOverDesktop(frame, Rect(2, 1, 3, 2), 2, device, white);
  // An area without width asks for nothing either, so the count stays at the one read of the first
  // call.
  EnlargeOverDesktop(frame, Rect(0, 0, 0, 4), 2, device, white);
  EXPECT_EQ(reads, 1);
  EnlargeOverDesktop(frame, frame.BoundsRect(), 2, device, [](const TRect&, TBitmap&) {});
  EXPECT_EQ(device.Pixel(0, 0), SeeThroughPixel);
}

TEST(Bitmap, LiveCountFollowsConstructionAndDestruction) {
  // Counted from here, as other bitmaps may already be alive. An empty bitmap counts like one with
  // pixels.
  const int before = TBitmap::LiveCount();
  {
    TBitmap a, b(2, 2);
    EXPECT_EQ(TBitmap::LiveCount(), before + 2);
  }
  EXPECT_EQ(TBitmap::LiveCount(), before);
}

}  // namespace
