// Portable drawing: a bitmap is a buffer of 32-bit pixels, a canvas draws on
// one. Nothing here talks to the system; hosts present finished bitmaps.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/base/SysUtils.h"
#include "platform/base/Types.h"

class TBitmap;

class EOutOfResources : public Exception {
  using Exception::Exception;
};

enum TBrushStyle { bsSolid, bsClear };

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};

// Draws on a bitmap through an origin (where the canvas's (0,0) lies on the
// bitmap) and a clip rectangle in canvas coordinates. A bitmap's own canvas
// has origin (0,0) and clips to the bitmap; a control's canvas is attached to
// its parent's frame for the length of a paint.
class TCanvas {
 public:
  TCanvas() = default;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TBrush& Brush() { return FBrush; }
  const TBrush& Brush() const { return FBrush; }

  // The drawable area in canvas coordinates; empty while detached.
  TRect ClipRect() const;

  void FillRect(const TRect& rect);
  // Copies source's sourceRect into rect, stretched by nearest pixel when the
  // sizes differ; source pixels outside the source's bitmap are not copied.
  void CopyRect(const TRect& rect, const TCanvas& source, const TRect& sourceRect);
  void Draw(int x, int y, const TBitmap& bitmap);
  // Draws bitmap at (x,y), leaving the destination where mask is nonzero.
  // mask holds one byte per pixel of bitmap, rows top-down.
  void DrawMasked(int x, int y, const TBitmap& bitmap, std::span<const std::uint8_t> mask);
  // Scales the whole bitmap into rect by nearest pixel: rows and columns are
  // dropped or repeated, never blended.
  void StretchDraw(const TRect& rect, const TBitmap& bitmap);

  TPixel Pixel(int x, int y) const;
  void SetPixel(int x, int y, TPixel pixel);

  // Binds the canvas to a bitmap for drawing; clip is in canvas coordinates.
  void Attach(TBitmap* target, TPoint origin, const TRect& clip);
  void Detach();
  TBitmap* Target() const { return FTarget; }
  TPoint Origin() const { return FOrigin; }

  // Called after every drawing operation.
  std::function<void()> OnChange;

 private:
  friend class TBitmap;
  TRect TargetClip() const;  // the clip in target coordinates
  void Changed() {
    if (OnChange) OnChange();
  }

  TBrush FBrush;
  TBitmap* FTarget = nullptr;
  TPoint FOrigin;
  TRect FClip;
  bool FFollowsTarget = false;  // a bitmap's own canvas: clip is the whole bitmap
};

class TBitmap {
 public:
  static constexpr int MaxSide = MaxPictureSide;
  static constexpr std::int64_t MaxPixels = MaxPicturePixels;

  TBitmap();
  TBitmap(int width, int height);
  ~TBitmap();
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  bool Empty() const { return FWidth == 0 || FHeight == 0; }

  // Resizing keeps the pixels at the top left and fills new area with the
  // brush colour of the bitmap's canvas. A negative size is taken as 0.
  void SetWidth(int width);
  void SetHeight(int height);
  void SetSize(int width, int height);

  // A copy of source's picture; no source empties the bitmap.
  void Assign(const TBitmap* source);

  TCanvas& Canvas() { return FCanvas; }
  const TCanvas& Canvas() const { return FCanvas; }

  TPixel* ScanLine(int y) { return FPixels.data() + static_cast<std::size_t>(y) * FWidth; }
  const TPixel* ScanLine(int y) const {
    return FPixels.data() + static_cast<std::size_t>(y) * FWidth;
  }
  TPixel Pixel(int x, int y) const { return ScanLine(y)[x]; }
  TRect BoundsRect() const { return Rect(0, 0, FWidth, FHeight); }

  // Takes the pixels of a picture of that size, rows top-down. Raises
  // EOutOfResources when the size is larger than a bitmap holds or does not
  // match the pixels.
  void SetPixels(int width, int height, std::vector<TPixel> pixels);

  bool SamePixels(const TBitmap& other) const;

  // Called whenever the picture changes: drawing on its canvas, resizing,
  // assigning, taking pixels.
  std::function<void()> OnChange;

  // How many bitmaps exist right now, to find leaks over long runs.
  static int LiveCount();

 private:
  int FWidth = 0;
  int FHeight = 0;
  void Changed() {
    if (OnChange) OnChange();
  }

  std::vector<TPixel> FPixels;
  TCanvas FCanvas;
};

// An area of a frame in the pixels of the frame enlarged to a scale.
TRect ScaledRect(const TRect& area, int scale);

// The area of a frame enlarged into device, each pixel a scale x scale
// block: device is made scale times the frame's size when it is not.
void EnlargeNearest(const TBitmap& frame, const TRect& area, int scale, TBitmap& device);

// The other way: frame takes the top-left pixel of each scale x scale block
// of device, and is made the size of the blocks that device holds whole.
void SampleBlocks(const TBitmap& device, int scale, TBitmap& frame);

// What device shows at one scale, shown at another: each block of from x
// from pixels becomes a block of to x to.
void RescaleBlocks(TBitmap& device, int from, int to);

// A pixel where the desktop shows through a window: black with a mark in
// the pixel's unused top byte. Nothing the program draws carries the mark,
// so its own black stays opaque and only these pixels are see-through.
inline constexpr TPixel SeeThroughPixel = 0xFF000000u;

// Makes the canvas's drawable area see-through.
void MarkSeeThrough(TCanvas& canvas);

// The desktop beneath an area of a window's device picture, in the
// screen's own pixels: picture is made the area's size and filled. Left
// empty, the pixels stay see-through: the system shows the desktop there
// itself.
using TDesktopReader = std::function<void(const TRect& area, TBitmap& picture)>;

// The area of a frame enlarged into device as EnlargeNearest does, with the
// desktop showing where the frame is see-through, pixel for pixel of the
// screen. The desktop is read only for the rows of the area where some
// pixel is see-through.
void EnlargeOverDesktop(const TBitmap& frame, const TRect& area, int scale, TBitmap& device,
                        const TDesktopReader& readDesktop);
