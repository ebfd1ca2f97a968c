// Basic value types of the class library: points, rectangles, colours, sets.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

struct TPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

inline TPoint Point(int x, int y) { return TPoint{x, y}; }

// (Left,Top)-(Right,Bottom): columns Left..Right-1, rows Top..Bottom-1.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool Contains(TPoint p) const {
    return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom;
  }
  friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect Rect(int left, int top, int right, int bottom) {
  return TRect{left, top, right, bottom};
}
inline TRect Bounds(int left, int top, int width, int height) {
  return TRect{left, top, left + width, top + height};
}

inline bool OffsetRect(TRect& r, int dx, int dy) {
  r.Left += dx;
  r.Right += dx;
  r.Top += dy;
  r.Bottom += dy;
  return true;
}

// The common part of a and b; an empty rectangle when they do not meet.
inline TRect IntersectRect(const TRect& a, const TRect& b) {
  TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
  return r.IsEmpty() ? TRect{} : r;
}

// The smallest rectangle holding both; an empty one does not count.
inline TRect UnionRect(const TRect& a, const TRect& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return TRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
               std::max(a.Bottom, b.Bottom)};
}

// A colour as the class library writes it: 0x00BBGGRR, or a system colour
// with the top byte 0xFF and the system colour index below.
using TColor = std::int32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clWindow = static_cast<TColor>(0xFF000005);
inline constexpr TColor clNone = 0x1FFFFFFF;

// A pixel of a TBitmap: 0x00RRGGBB, the byte order of a 32-bit device
// independent bitmap in memory (blue, green, red, unused).
using TPixel = std::uint32_t;

// The largest picture a bitmap holds, and so the largest that a reader of
// picture files reads.
inline constexpr int MaxPictureSide = 32767;
inline constexpr std::int64_t MaxPicturePixels = 64LL * 1024 * 1024;

inline constexpr TPixel RGBPixel(int r, int g, int b) {
  return static_cast<TPixel>((r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF));
}

// The RGB value of a colour, system colours resolved (0x00BBGGRR).
constexpr TColor ColorToRGB(TColor c) {
  if (c == clWindow) return clWhite;
  if (c == clNone) return clBlack;
  return c & 0xFFFFFF;
}

constexpr TPixel ColorToPixel(TColor c) {
  const TColor rgb = ColorToRGB(c);
  return RGBPixel(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// A small set over an enumeration whose members are 0 to 7, as the class
// library's set types are.
template <typename E>
class TSet {
  static_assert(std::is_enum_v<E>);

 public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> items) {
    for (E e : items) *this << e;
  }
  constexpr bool Contains(E e) const { return (FBits & Bit(e)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr TSet& operator<<(E e) {
    FBits = static_cast<std::uint8_t>(FBits | Bit(e));
    return *this;
  }
  constexpr TSet& operator>>(E e) {
    FBits = static_cast<std::uint8_t>(FBits & ~Bit(e));
    return *this;
  }
  constexpr std::uint8_t Bits() const { return FBits; }
  friend constexpr bool operator==(const TSet&, const TSet&) = default;

 private:
  static constexpr std::uint8_t Bit(E e) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(e));
  }
  std::uint8_t FBits = 0;
};
