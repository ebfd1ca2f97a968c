/*
 * Implements drawing on pixel buffers and the scaling of finished frames. The canvas's copying and
 * drawing calls shift their rectangles by the origin and meet in one clipped nearest-pixel copy,
 * after which a change notice goes from the canvas to the bitmap that owns it. The free functions
 * at the end turn a frame into a device picture of scale x scale blocks and back, and fill marked
 * pixels with the desktop. They write through ScanLine, so apart from a resize they raise no
 * OnChange.
 */
#include "platform/base/Graphics.h"

#include <algorithm>
#include <string>


namespace {

int gLiveBitmaps = 0;

// Source coordinate of destination offset d when n source pixels are spread
// over m destination pixels: the source pixel under the centre of d.
int NearestSource(int d, int n, int m) { return static_cast<int>((2LL * d + 1) * n / (2LL * m)); }

// Copies src's sourceRect onto dst's destRect (both in their own bitmap's
// coordinates), by nearest pixel, limited to dstClip and to the source bitmap.
// Where a mask is given, pixels whose mask byte is nonzero are not copied.
void Blit(TBitmap& dst, const TRect& destRect, const TRect& dstClip, const TBitmap& src,
          const TRect& sourceRect, const std::uint8_t* mask = nullptr) {
  // Sizes come from the unclipped rectangles, so a partial repaint picks the same source pixels as
  // a full one.
  const int dw = destRect.Width();
  const int dh = destRect.Height();
  const int sw = sourceRect.Width();
  const int sh = sourceRect.Height();
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  const TRect area = IntersectRect(IntersectRect(destRect, dstClip), dst.BoundsRect());
  if (area.IsEmpty()) return;
  const bool oneToOne = dw == sw && dh == sh;
  for (int y = area.Top; y < area.Bottom; ++y) {
    const int dy = y - destRect.Top;
    // Spreading 2 source rows over 6 gives offset 3 the row (2 * 3 + 1) * 2 / 12 = 1; shrinking 4
    // rows to 2 takes rows 1 and 3.
    const int sy = sourceRect.Top + (oneToOne ? dy : NearestSource(dy, sh, dh));
    if (sy < 0 || sy >= src.Height()) continue;
    const TPixel* from = src.ScanLine(sy);
    const std::uint8_t* maskRow =
        mask ? mask + static_cast<std::size_t>(sy) * src.Width() : nullptr;
    TPixel* to = dst.ScanLine(y);
    for (int x = area.Left; x < area.Right; ++x) {
      const int dx = x - destRect.Left;
      const int sx = sourceRect.Left + (oneToOne ? dx : NearestSource(dx, sw, dw));
      if (sx < 0 || sx >= src.Width()) continue;
      // The mask is indexed by source position, so it is stretched along with the picture.
      if (maskRow && maskRow[sx]) continue;
      to[x] = from[sx];
    }
  }
}

// Takes the product in 64 bits, since two large sides could overflow an int. Negative sizes pass
// here; the callers deal with them.
void CheckSize(int width, int height) {
  if (width > TBitmap::MaxSide || height > TBitmap::MaxSide ||
      static_cast<std::int64_t>(width) * height > TBitmap::MaxPixels)
    throw EOutOfResources("bitmap too large: " + std::to_string(width) + " x " +
                          std::to_string(height));
}

}  // namespace

// TCanvas

TRect TCanvas::ClipRect() const {
  if (!FTarget) return TRect{};
  if (FFollowsTarget) return FTarget->BoundsRect();
  return FClip;
}

// Needs a target; the drawing methods test FTarget before they call it.
TRect TCanvas::TargetClip() const {
  TRect clip = ClipRect();
  OffsetRect(clip, FOrigin.X, FOrigin.Y);
  return IntersectRect(clip, FTarget->BoundsRect());
}

void TCanvas::FillRect(const TRect& rect) {
  if (!FTarget || FBrush.Style != bsSolid) return;
  TRect r = rect;
  OffsetRect(r, FOrigin.X, FOrigin.Y);
  r = IntersectRect(r, TargetClip());
  const TPixel pixel = ColorToPixel(FBrush.Color);
  for (int y = r.Top; y < r.Bottom; ++y) {
    TPixel* row = FTarget->ScanLine(y);
    std::fill(row + r.Left, row + r.Right, pixel);
  }
  // Raised even when clipping left nothing to fill.
  Changed();
}

void TCanvas::CopyRect(const TRect& rect, const TCanvas& source, const TRect& sourceRect) {
  if (!FTarget || !source.FTarget) return;
  TRect dest = rect;
  OffsetRect(dest, FOrigin.X, FOrigin.Y);
  TRect from = sourceRect;
  OffsetRect(from, source.FOrigin.X, source.FOrigin.Y);
  Blit(*FTarget, dest, TargetClip(), *source.FTarget, from);
  Changed();
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
  // The sizes are equal, so this ends in the one-to-one copy.
  StretchDraw(Bounds(x, y, bitmap.Width(), bitmap.Height()), bitmap);
}

void TCanvas::DrawMasked(int x, int y, const TBitmap& bitmap, std::span<const std::uint8_t> mask) {
  if (!FTarget) return;
  // Blit indexes the mask by the bitmap's width and height without checking, so a mismatch must
  // stop here.
  if (mask.size() != static_cast<std::size_t>(bitmap.Width()) * bitmap.Height())
    throw EInvalidGraphic("mask does not match the image");
  TRect dest = Bounds(x, y, bitmap.Width(), bitmap.Height());
  OffsetRect(dest, FOrigin.X, FOrigin.Y);
  Blit(*FTarget, dest, TargetClip(), bitmap, bitmap.BoundsRect(), mask.data());
  Changed();
}

void TCanvas::StretchDraw(const TRect& rect, const TBitmap& bitmap) {
  if (!FTarget) return;
  TRect dest = rect;
  OffsetRect(dest, FOrigin.X, FOrigin.Y);
  Blit(*FTarget, dest, TargetClip(), bitmap, bitmap.BoundsRect());
  Changed();
}

TPixel TCanvas::Pixel(int x, int y) const {
  if (!FTarget || !ClipRect().Contains(Point(x, y))) return 0;
  const TPoint p{x + FOrigin.X, y + FOrigin.Y};
  // A second test is needed because the clip given to Attach may reach beyond the bitmap.
  if (!FTarget->BoundsRect().Contains(p)) return 0;
  return FTarget->Pixel(p.X, p.Y);
}

void TCanvas::SetPixel(int x, int y, TPixel pixel) {
  if (!FTarget || !ClipRect().Contains(Point(x, y))) return;
  const TPoint p{x + FOrigin.X, y + FOrigin.Y};
  if (!FTarget->BoundsRect().Contains(p)) return;
  FTarget->ScanLine(p.Y)[p.X] = pixel;
  Changed();
}

void TCanvas::Attach(TBitmap* target, TPoint origin, const TRect& clip) {
  FTarget = target;
  FOrigin = origin;
  FClip = clip;
  FFollowsTarget = false;
}

void TCanvas::Detach() {
  FTarget = nullptr;
  FOrigin = TPoint{};
  FClip = TRect{};
}

// TBitmap

TBitmap::TBitmap() {
  FCanvas.FTarget = this;
  // The bitmap's own canvas follows its size, so resizing needs no new clip. The canvas also holds
  // this object's address, so the bitmap must stay where it was constructed.
  FCanvas.FFollowsTarget = true;
  FCanvas.OnChange = [this] { Changed(); };
  ++gLiveBitmaps;
}

// Once the delegated constructor has finished, the destructor runs even if SetSize throws, so the
// live count stays right.
TBitmap::TBitmap(int width, int height) : TBitmap() { SetSize(width, height); }

TBitmap::~TBitmap() { --gLiveBitmaps; }

int TBitmap::LiveCount() { return gLiveBitmaps; }

void TBitmap::SetWidth(int width) { SetSize(width, FHeight); }

void TBitmap::SetHeight(int height) { SetSize(FWidth, height); }

void TBitmap::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // An unchanged size raises no OnChange.
  if (width == FWidth && height == FHeight) return;
  CheckSize(width, height);
  // The new buffer is completed before the old one is replaced, so a failed check or allocation
  // leaves the picture as it was. Growing from 4 x 3 to 6 x 2 keeps four pixels of two rows and
  // gives columns 4 and 5 the brush colour.
  std::vector<TPixel> pixels(static_cast<std::size_t>(width) * height,
                             ColorToPixel(FCanvas.Brush().Color));
  const int keepWidth = std::min(width, FWidth);
  for (int y = 0, keepHeight = std::min(height, FHeight); y < keepHeight; ++y)
    std::copy_n(ScanLine(y), keepWidth, pixels.data() + static_cast<std::size_t>(y) * width);
  // The fields change only after the copy, because ScanLine finds the old rows by the old FWidth.
  FPixels = std::move(pixels);
  FWidth = width;
  FHeight = height;
  Changed();
}

// Copies only the pixels and the size; this bitmap keeps its own brush and OnChange handlers.
void TBitmap::Assign(const TBitmap* source) {
  if (source == this) return;
  if (source) {
    FPixels = source->FPixels;
    FWidth = source->FWidth;
    FHeight = source->FHeight;
  } else {
    FPixels.clear();
    FWidth = FHeight = 0;
  }
  Changed();
}

void TBitmap::SetPixels(int width, int height, std::vector<TPixel> pixels) {
  CheckSize(width, height);
  if (width < 0 || height < 0 ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    throw EOutOfResources("the pixels do not match the size of the picture");
  FPixels = std::move(pixels);
  FWidth = width;
  FHeight = height;
  Changed();
}

bool TBitmap::SamePixels(const TBitmap& other) const {
  return FWidth == other.FWidth && FHeight == other.FHeight && FPixels == other.FPixels;
}

TRect ScaledRect(const TRect& area, int scale) {
  return Rect(area.Left * scale, area.Top * scale, area.Right * scale, area.Bottom * scale);
}

void EnlargeNearest(const TBitmap& frame, const TRect& area, int scale, TBitmap& device) {
  // After a resize, the parts of device outside the area hold old pixels or the brush colour, so a
  // change of scale calls for enlarging the whole frame.
  if (device.Width() != frame.Width() * scale || device.Height() != frame.Height() * scale)
    device.SetSize(frame.Width() * scale, frame.Height() * scale);
  const TRect a = IntersectRect(area, frame.BoundsRect());
  if (a.IsEmpty()) return;
  const std::size_t rowPixels = static_cast<std::size_t>(a.Width()) * scale;
  for (int y = a.Top; y < a.Bottom; ++y) {
    const TPixel* from = frame.ScanLine(y) + a.Left;
    // The first device row of each frame row is built once and then copied scale - 1 times. At
    // scale 3, frame row 5 fills device rows 15 to 17.
    TPixel* first = device.ScanLine(y * scale) + a.Left * scale;
    for (int x = 0; x < a.Width(); ++x) std::fill_n(first + x * scale, scale, from[x]);
    for (int i = 1; i < scale; ++i)
      std::copy_n(first, rowPixels, device.ScanLine(y * scale + i) + a.Left * scale);
  }
}

void SampleBlocks(const TBitmap& device, int scale, TBitmap& frame) {
  // Scale must be at least 1. Incomplete blocks are dropped: a width of 100 at scale 3 gives 33
  // pixels, and column 99 is ignored.
  const int width = device.Width() / scale;
  const int height = device.Height() / scale;
  if (frame.Width() != width || frame.Height() != height) frame.SetSize(width, height);
  for (int y = 0; y < height; ++y) {
    const TPixel* from = device.ScanLine(y * scale);
    TPixel* to = frame.ScanLine(y);
    for (int x = 0; x < width; ++x) to[x] = from[x * scale];
  }
}

void MarkSeeThrough(TCanvas& canvas) {
  const TRect clip = canvas.ClipRect();
  if (clip.IsEmpty()) return;
  // Drawing a prepared bitmap copies whole pixels, so the mark in the top byte arrives intact
  // whatever the brush is.
  TBitmap marks(clip.Width(), clip.Height());
  for (int y = 0; y < marks.Height(); ++y)
    std::fill_n(marks.ScanLine(y), marks.Width(), SeeThroughPixel);
  canvas.Draw(clip.Left, clip.Top, marks);
}

void EnlargeOverDesktop(const TBitmap& frame, const TRect& area, int scale, TBitmap& device,
                        const TDesktopReader& readDesktop) {
  // See-through pixels are enlarged with their mark still on, which is what remains if the desktop
  // is not supplied.
  EnlargeNearest(frame, area, scale, device);
  const TRect a = IntersectRect(area, frame.BoundsRect());
  const auto marked = [&](int y) {
    const TPixel* row = frame.ScanLine(y);
    return std::find(row + a.Left, row + a.Right, SeeThroughPixel) != row + a.Right;
  };
  // Trims unmarked rows at the top and bottom only; rows in between may have no marks, so the loop
  // below still tests each pixel.
  int first = a.Top;
  int last = a.Bottom;
  while (first < last && !marked(first)) ++first;
  while (last > first && !marked(last - 1)) --last;
  if (first == last) return;
  const TRect through = ScaledRect(Rect(a.Left, first, a.Right, last), scale);
  TBitmap beneath;
  readDesktop(through, beneath);
  // An empty or wrongly sized picture would be read out of bounds below, so the marked blocks are
  // left alone.
  if (beneath.Width() != through.Width() || beneath.Height() != through.Height()) return;
  for (int y = first; y < last; ++y)
    for (int x = a.Left; x < a.Right; ++x) {
      if (frame.Pixel(x, y) != SeeThroughPixel) continue;
      for (int dy = 0; dy < scale; ++dy) {
        // The desktop picture starts at the trimmed area's corner, while device counts from the
        // frame's. At scale 2 with a.Left = 10 and first = 4, pixel (12, 5) reads from column 4,
        // row 2 and writes to column 24, row 10.
        const TPixel* from = beneath.ScanLine((y - first) * scale + dy) + (x - a.Left) * scale;
        TPixel* to = device.ScanLine(y * scale + dy) + x * scale;
        // Clearing the top byte keeps a desktop pixel from being taken for a see-through one.
        for (int dx = 0; dx < scale; ++dx) to[dx] = from[dx] & 0x00FFFFFFu;
      }
    }
}

// Goes through a frame at scale 1, since device is both source and result. From 2 to 3, a width of
// 200 becomes 100 and then 300; pixels outside whole blocks are lost.
void RescaleBlocks(TBitmap& device, int from, int to) {
  if (from == to) return;
  TBitmap frame;
  SampleBlocks(device, from, frame);
  EnlargeNearest(frame, frame.BoundsRect(), to, device);
}
