// The preview: what the clock shows, composed from the files the way the
// clock composes and paints them, at four times the size.
#include <array>
#include <memory>

#include "controls/BMPLabel.h"
#include "platform/formats/BmpFile.h"
#include "tools/artgen/Art.h"
#include "tools/artgen/Artwork.h"
#include "tools/imagefiles/PngFile.h"

namespace {

constexpr int Scale = 4;
constexpr int Gap = 4;
constexpr TPixel Backdrop = RGBPixel(44, 48, 58);

// A pose image as the clock makes one: the character picture with one cell
// of the pose strip copied over the pose region.
void ComposePose(TBitmap& pose, const TBitmap& character, const TBitmap& strip, int i) {
  pose.SetSize(CharacterWidth, CharacterHeight);
  pose.Canvas().Draw(0, 0, character);
  pose.Canvas().CopyRect(
      PoseRegion, strip.Canvas(),
      Rect(0, PoseRegion.Height() * i, PoseRegion.Width(), PoseRegion.Height() * (i + 1)));
}

// Pure black is the transparent colour of the pose images.
std::vector<std::uint8_t> BlackMask(const TBitmap& picture) {
  std::vector<std::uint8_t> mask;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) mask.push_back(picture.Pixel(x, y) == 0 ? 1 : 0);
  return mask;
}

// A window-sized parent with the clock's two labels on it.
class TLabelWindow : public TWinControl {
 public:
  TLabelWindow(int width, int height) : TWinControl(nullptr) {
    SetBounds(0, 0, width, height);
    SetColor(clBlack);
  }

  void AddLabel(const TBitmap& digits, const TRect& bounds, const std::string& caption,
                const std::string& glyphs = "0123456789:") {
    auto* label = new TBitmapLabel(this);
    label->SetParent(this);
    label->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    label->SetAutoSize(false);
    label->BaseBitmap()->Assign(&digits);
    label->SetBitmapString(glyphs);
    label->SetCaption(caption);
    label->SetStretchMode({smHorizontal, smVertical});
  }
};

// The clock's frame: the window black (or, pinned, a wallpaper), the pose
// drawn over it with black left out, the labels painted over that.
void PaintClock(TBitmap& frame, const TBitmap& pose, const TBitmap& digits, bool pinned) {
  frame.SetSize(CharacterWidth, CharacterHeight);
  for (int y = 0; y < frame.Height(); ++y)
    for (int x = 0; x < frame.Width(); ++x)
      frame.ScanLine(y)[x] =
          pinned ? RGBPixel(90 + y / 2, 150 + y / 3, 200 + y / 4 + x / 8) : RGBPixel(0, 0, 0);
  frame.Canvas().DrawMasked(0, 0, pose, BlackMask(pose));
  TLabelWindow window(CharacterWidth, CharacterHeight);
  window.AddLabel(digits, Rect(7, 102, 67, 128), "12:35");
  window.AddLabel(digits, Rect(25, 18, 49, 43), "13");
  window.PaintControls(frame, window.ClientRect());
}

// Every glyph as each of the two labels squeezes it.
void PaintGlyphRow(TBitmap& row, const TBitmap& digits, int height) {
  const int width = DigitCellWidth * 11;
  row.SetSize(width, height);
  TLabelWindow window(width, height);
  window.AddLabel(digits, Rect(0, 0, width, height), "0123456789:");
  window.PaintControls(row, window.ClientRect());
}

// The rows of a cell that a label of that height shows: a strip whose every
// row has a colour of its own, painted by the label and read back.
std::vector<bool> RowsShown(int height) {
  TBitmap strip(DigitCellWidth, DigitCellHeight);
  for (int y = 0; y < DigitCellHeight; ++y)
    for (int x = 0; x < DigitCellWidth; ++x) strip.ScanLine(y)[x] = RGBPixel(1, 1 + y, 0);
  TBitmap shown(DigitCellWidth, height);
  TLabelWindow window(DigitCellWidth, height);
  window.AddLabel(strip, Rect(0, 0, DigitCellWidth, height), "0", "0");
  window.PaintControls(shown, window.ClientRect());
  std::vector<bool> rows(DigitCellHeight, false);
  for (int y = 0; y < height; ++y) {
    const TPixel pixel = shown.Pixel(0, y);
    if (pixel != 0) rows[(pixel >> 8 & 0xFF) - 1] = true;
  }
  return rows;
}

std::vector<std::uint8_t> EnlargedPng(const TBitmap& sheet, int scale) {
  TBitmap scaled;
  scaled.SetSize(sheet.Width() * scale, sheet.Height() * scale);
  scaled.Canvas().StretchDraw(scaled.BoundsRect(), sheet);
  return EncodePng(scaled);
}

}  // namespace

std::vector<std::uint8_t> PreviewPng(const std::vector<std::uint8_t>& character,
                                     const std::vector<std::uint8_t>& poses,
                                     const std::vector<std::uint8_t>& digits) {
  TBitmap characterPicture, strip, digitStrip;
  LoadBmp(characterPicture, character);
  LoadBmp(strip, poses);
  LoadBmp(digitStrip, digits);

  const int step = CharacterWidth + Gap;
  TBitmap sheet;
  sheet.SetSize(Gap + PoseCount * step,
                Gap + 2 * (CharacterHeight + Gap) + 3 * (DigitCellHeight + Gap));
  for (int y = 0; y < sheet.Height(); ++y)
    for (int x = 0; x < sheet.Width(); ++x) sheet.ScanLine(y)[x] = Backdrop;

  TBitmap pose, frame;
  for (int i = 0; i < PoseCount; ++i) {
    ComposePose(pose, characterPicture, strip, i);
    for (int pinned = 0; pinned < 2; ++pinned) {
      PaintClock(frame, pose, digitStrip, pinned == 1);
      sheet.Canvas().Draw(Gap + i * step, Gap + pinned * (CharacterHeight + Gap), frame);
    }
  }
  int y = Gap + 2 * (CharacterHeight + Gap);
  sheet.Canvas().Draw(Gap, y, digitStrip);
  TBitmap glyphs;
  for (const int height : {26, 25}) {
    y += DigitCellHeight + Gap;
    PaintGlyphRow(glyphs, digitStrip, height);
    sheet.Canvas().Draw(Gap, y, glyphs);
  }

  // The icon on the backdrop and on white, to show its outline.
  TBitmap icon;
  const int iconX = Gap + DigitCellWidth * 11 + 4 * Gap;
  const int iconY = Gap + 2 * (CharacterHeight + Gap);
  DrawIcon(icon, Backdrop);
  sheet.Canvas().Draw(iconX, iconY, icon);
  DrawIcon(icon, RGBPixel(255, 255, 255));
  sheet.Canvas().Draw(iconX + icon.Width() + 2 * Gap, iconY, icon);

  return EnlargedPng(sheet, Scale);
}

std::vector<std::uint8_t> SideBySidePng(const TCharacterPictures& first,
                                        const TCharacterPictures& second) {
  constexpr int Poses = 2;
  const int step = CharacterWidth + Gap;
  TBitmap sheet;
  sheet.SetSize(Gap + 2 * Poses * step + Gap, Gap + CharacterHeight + Gap);
  for (int y = 0; y < sheet.Height(); ++y)
    for (int x = 0; x < sheet.Width(); ++x) sheet.ScanLine(y)[x] = Backdrop;
  TBitmap pose, frame;
  int x = Gap;
  for (const TCharacterPictures* c : {&first, &second}) {
    for (int i = 0; i < Poses; ++i, x += step) {
      ComposePose(pose, c->Character, c->Poses, i);
      PaintClock(frame, pose, c->Digits, false);
      sheet.Canvas().Draw(x, Gap, frame);
    }
    x += Gap;
  }
  return EnlargedPng(sheet, 3);
}

std::vector<std::uint8_t> DigitRowsPng(const std::vector<int>& heights) {
  constexpr TPixel Shown = RGBPixel(46, 112, 64), Squeezed = RGBPixel(150, 132, 40),
                   LeftOut = RGBPixel(160, 44, 52), Ink = RGBPixel(240, 240, 240);
  // A glyph drawn down to the cell's last rows but one, as one might.
  TBitmap glyph;
  glyph.Canvas().Brush().Color = clBlack;
  glyph.SetSize(DigitCellWidth, DigitCellHeight);
  TArt(glyph).Fill(RoundRect(2, 1, 9, 28, 3) - RoundRect(4, 3, 7, 26, 1.5), Ink);

  const int step = 2 * DigitCellWidth + 3 * Gap;
  TBitmap sheet;
  sheet.SetSize(Gap + static_cast<int>(heights.size()) * step, 2 * Gap + DigitCellHeight);
  for (int y = 0; y < sheet.Height(); ++y)
    for (int x = 0; x < sheet.Width(); ++x) sheet.ScanLine(y)[x] = Backdrop;
  int x = Gap;
  for (const int height : heights) {
    const std::vector<bool> shown = RowsShown(height);
    TBitmap cell(DigitCellWidth, DigitCellHeight);
    for (int y = 0; y < DigitCellHeight; ++y)
      for (int cx = 0; cx < DigitCellWidth; ++cx)
        cell.ScanLine(y)[cx] = glyph.Pixel(cx, y) ? Ink
                               : shown[y]         ? Shown
                               : y < height       ? Squeezed
                                                  : LeftOut;
    sheet.Canvas().Draw(x, Gap, cell);
    TBitmap label(DigitCellWidth, height);
    TLabelWindow window(DigitCellWidth, height);
    window.AddLabel(glyph, Rect(0, 0, DigitCellWidth, height), "0", "0");
    window.PaintControls(label, window.ClientRect());
    sheet.Canvas().Draw(x + DigitCellWidth + Gap, Gap, label);
    x += step;
  }
  return EnlargedPng(sheet, 8);
}
