// The application icon: a clock face in black, light grey and white, one
// 32 x 32 image of 4 bits per pixel with a 1-bit transparency mask. A white
// ring around the black rim makes its outline show on a dark panel as on a
// light one, also at the half size that the smallest trays take.
#include <array>
#include <cmath>
#include <stdexcept>

#include "tools/artgen/Artwork.h"

namespace {

constexpr int Size = 32;
constexpr double Pi = 3.14159265358979323846;

// The 16 colours of the standard VGA table, as 0x00RRGGBB.
constexpr std::array<TPixel, 16> VgaColours = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
constexpr std::uint8_t Black = 0;
constexpr std::uint8_t LightGrey = 7;
constexpr std::uint8_t White = 15;
constexpr std::uint8_t Transparent = 0xFF;  // a marker, never written as an index

// The disc of radius sqrt(260.5) about the centre of the square leaves 204
// pixels outside it; one pixel of its flat top is taken off as well, so that
// 205 are transparent.
constexpr double RadiusSquared = 260.5;
constexpr int NotchX = 20;
constexpr int NotchY = 0;

double Distance(int x, int y) { return std::hypot(x - 15.5, y - 15.5); }

// Distance from the pixel centre to the segment from the middle of the
// face towards angle (clockwise from 12 o'clock) of the given length.
double FromHand(int x, int y, double degrees, double length) {
  const double a = degrees * Pi / 180.0;
  const double vx = std::sin(a) * length, vy = -std::cos(a) * length;
  const double px = x + 0.5 - 16.0, py = y + 0.5 - 16.0;
  const double t = std::clamp((px * vx + py * vy) / (length * length), 0.0, 1.0);
  return std::hypot(px - t * vx, py - t * vy);
}

std::uint8_t FacePixel(int x, int y) {
  const double d = Distance(x, y);
  if (d * d > RadiusSquared || (x == NotchX && y == NotchY)) return Transparent;
  if (d > 14.1) return White;      // ring, for dark panels
  if (d > 12.1) return Black;      // rim, for light ones
  if (d > 11.1) return LightGrey;  // bezel
  // Hour marks: bold at 12, 3, 6 and 9, fine elsewhere; the width is the
  // distance along the circle from the mark's middle.
  const double angle = std::atan2(x + 0.5 - 16.0, -(y + 0.5 - 16.0));
  const double fromQuarter = std::fabs(std::remainder(angle, Pi / 2)) * d;
  const double fromHour = std::fabs(std::remainder(angle, Pi / 6)) * d;
  if (d > 8.6 && fromQuarter < 1.2) return Black;
  if (d > 9.6 && fromHour < 0.6) return LightGrey;
  // Hands at ten past ten, and the hub.
  if (FromHand(x, y, 300.0, 6.0) < 1.1 || FromHand(x, y, 60.0, 9.0) < 0.9 || d < 1.6) return Black;
  if (x + y > 36 && d > 8.0) return LightGrey;  // shade on the lower right of the face
  return White;
}

// Writes value as count bytes, least significant first.
void PutLittle(std::vector<std::uint8_t>& out, std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

using TIconPixels = std::array<std::array<std::uint8_t, Size>, Size>;

TIconPixels IconPixels() {
  TIconPixels pixels{};
  int transparent = 0;
  for (int y = 0; y < Size; ++y)
    for (int x = 0; x < Size; ++x) {
      pixels[y][x] = FacePixel(x, y);
      if (pixels[y][x] == Transparent) ++transparent;
    }
  if (transparent != 205) throw std::runtime_error("the icon's outline is off");
  return pixels;
}

}  // namespace

void DrawIcon(TBitmap& picture, TPixel background) {
  const TIconPixels pixels = IconPixels();
  picture.SetSize(Size, Size);
  for (int y = 0; y < Size; ++y)
    for (int x = 0; x < Size; ++x)
      picture.ScanLine(y)[x] = pixels[y][x] == Transparent ? background : VgaColours[pixels[y][x]];
}

std::vector<std::uint8_t> MainIconIco() {
  const TIconPixels pixels = IconPixels();
  constexpr std::uint32_t headerBytes = 40;
  constexpr std::uint32_t tableBytes = 16 * 4;
  constexpr std::uint32_t colourBytes = Size * Size / 2;
  constexpr std::uint32_t maskBytes = Size * 4;
  std::vector<std::uint8_t> out;

  // The icon directory: reserved, type 1 (icon), one entry.
  PutLittle(out, 0, 2);
  PutLittle(out, 1, 2);
  PutLittle(out, 1, 2);
  // The entry: size, colour count, reserved, planes, bits, bytes, offset.
  out.insert(out.end(), {Size, Size, 16, 0});
  PutLittle(out, 1, 2);
  PutLittle(out, 4, 2);
  PutLittle(out, headerBytes + tableBytes + colourBytes + maskBytes, 4);
  PutLittle(out, 6 + 16, 4);

  // The image's bitmap header counts the colour rows and the mask rows.
  PutLittle(out, headerBytes, 4);
  PutLittle(out, Size, 4);
  PutLittle(out, Size * 2, 4);
  PutLittle(out, 1, 2);
  PutLittle(out, 4, 2);
  PutLittle(out, 0, 4);  // uncompressed
  PutLittle(out, colourBytes + maskBytes, 4);
  for (int unused = 0; unused < 4; ++unused) PutLittle(out, 0, 4);

  for (TPixel c : VgaColours) PutLittle(out, c, 4);  // blue, green, red, 0

  // Colour rows bottom-up, two pixels a byte, black where transparent.
  auto index = [&](int x, int y) { return pixels[y][x] == Transparent ? Black : pixels[y][x]; };
  for (int y = Size - 1; y >= 0; --y)
    for (int x = 0; x < Size; x += 2)
      out.push_back(static_cast<std::uint8_t>(index(x, y) << 4 | index(x + 1, y)));
  // Mask rows bottom-up, a set bit for each transparent pixel.
  for (int y = Size - 1; y >= 0; --y)
    for (int x = 0; x < Size; x += 8) {
      std::uint8_t bits = 0;
      for (int bit = 0; bit < 8; ++bit)
        if (pixels[y][x + bit] == Transparent) bits |= static_cast<std::uint8_t>(0x80 >> bit);
      out.push_back(bits);
    }
  return out;
}
