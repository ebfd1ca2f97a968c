// Characters for the tests, in memory: a folder with every file in its
// place, pictures that differ from the built-in ones, and a stand-in PNG
// decoder that reads a small text form, so that the rules of a character
// are tested apart from the system's decoder (which the table of PNG kinds
// holds to account).
#pragma once

#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

#include "core/Character.h"
#include "platform/headless/MemoryFolders.h"
#include "tools/imagefiles/BmpWriter.h"

inline void PrintTo(const TCharacterProblem& p, std::ostream* out) {
  *out << "{fault " << static_cast<int>(p.Fault) << ", " << p.File << ", '" << p.Detail << "', "
       << p.Size.X << "x" << p.Size.Y << ", expected " << p.Expected.X << "x" << p.Expected.Y
       << "}";
}

// "FAKEPNG W H AARRGGBB": a picture of one colour.
inline std::string FakePng(int width, int height, TRgba colour) {
  char text[64];
  std::snprintf(text, sizeof text, "FAKEPNG %d %d %08X", width, height, colour);
  return text;
}

struct TFakePngDecoder {
  int LastMaxSide = 0;
  int Calls = 0;

  TRgbaImage operator()(std::span<const std::uint8_t> bytes, int maxSide) {
    ++Calls;
    LastMaxSide = maxSide;
    const std::string text(bytes.begin(), bytes.end());
    TRgbaImage image;
    unsigned colour = 0;
    if (std::sscanf(text.c_str(), "FAKEPNG %d %d %X", &image.Width, &image.Height, &colour) != 3)
      throw EInvalidGraphic("invalid PNG: not a stand-in");
    if (image.Width <= maxSide && image.Height <= maxSide)
      image.Pixels.assign(static_cast<std::size_t>(image.Width) * image.Height, colour);
    return image;
  }

  TPngDecoder Decoder() {
    return [this](std::span<const std::uint8_t> bytes, int maxSide) {
      return (*this)(bytes, maxSide);
    };
  }
};

inline std::string Bytes(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// A BMP file of one colour, with a black corner as transparent art has.
inline std::string SolidBmp(int width, int height, TPixel colour) {
  TBitmap picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.ScanLine(y)[x] = x + y < 3 ? 0 : colour;
  return Bytes(EncodeBmp(picture, 24));
}

// The colours of a test character's pictures.
inline constexpr TPixel TestCharacterColour = RGBPixel(20, 140, 220);
inline constexpr TPixel TestPosesColour = RGBPixel(230, 90, 30);
inline constexpr TPixel TestDigitsColour = RGBPixel(120, 250, 120);

inline std::string CharacterIni(std::string_view name, std::string_view nameJa = {}) {
  std::string text = "[Character]\nName=" + std::string(name) + "\n";
  if (!nameJa.empty()) text += "Name[ja]=" + std::string(nameJa) + "\n";
  return text + "Author=Tests\n";
}

// A character that can be used, its pictures as BMP files.
inline void PutCharacter(TMemoryFolders& folders, const std::string& folder,
                         std::string_view name = "Test", std::string_view nameJa = {}) {
  folders.PutFile(folder + "/character.ini", CharacterIni(name, nameJa));
  folders.PutFile(folder + "/character.bmp", SolidBmp(75, 150, TestCharacterColour));
  folders.PutFile(folder + "/poses.bmp", SolidBmp(55, 300, TestPosesColour));
  folders.PutFile(folder + "/digits.bmp", SolidBmp(132, 30, TestDigitsColour));
}
