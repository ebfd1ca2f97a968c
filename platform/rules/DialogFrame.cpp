/*
 * Paints a raised frame as nested one-pixel rings, each lit along the top and left and shaded
 * along the bottom and right. Both colours of a ring come from tables indexed by its distance from
 * the outer edge.
 */
#include "platform/rules/DialogFrame.h"

namespace {
inline constexpr TPixel DialogFrameFace = RGBPixel(0xC0, 0xC0, 0xC0);
inline constexpr TPixel DialogFrameLight = RGBPixel(0xDF, 0xDF, 0xDF);
inline constexpr TPixel DialogFrameDark = RGBPixel(0x40, 0x40, 0x40);

inline constexpr TPixel DialogFrameLit[DialogFrameWidth] = {DialogFrameFace, DialogFrameLight,
                                                            DialogFrameFace};
inline constexpr TPixel DialogFrameShaded[DialogFrameWidth] = {DialogFrameDark, DialogFrameFace,
                                                               DialogFrameFace};

}  // namespace

void DrawDialogFrame(TCanvas& canvas, const TRect& outer) {
  for (int i = 0; i < DialogFrameWidth; ++i) {
    const TRect ring = Rect(outer.Left + i, outer.Top + i, outer.Right - i, outer.Bottom - i);
    for (int x = ring.Left; x < ring.Right; ++x) {
      canvas.SetPixel(x, ring.Top, DialogFrameLit[i]);
      canvas.SetPixel(x, ring.Bottom - 1, DialogFrameShaded[i]);
    }
    // Runs after the horizontal edges and overwrites two corners: the bottom-left pixel ends up
    // lit, the top-right one shaded.
    for (int y = ring.Top; y < ring.Bottom; ++y) {
      canvas.SetPixel(ring.Left, y, DialogFrameLit[i]);
      canvas.SetPixel(ring.Right - 1, y, DialogFrameShaded[i]);
    }
  }
}
