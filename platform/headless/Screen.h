// The simulated desktop's screen: its size, the wallpaper (or the desktop's
// plain colour), and the picture of everything on it.
#pragma once

#include <memory>

#include "platform/Graphics.h"

class TWindowStack;

class TScreen {
 public:
  static constexpr int Width = 1024;
  static constexpr int Height = 768;

  explicit TScreen(const TWindowStack& windows) : FWindows(windows) {}

  void SetWallpaper(const TBitmap* wallpaper);
  // Paints the desktop into canvas, whose (0,0) lies at screenOrigin.
  void PaintDesktop(TCanvas& canvas, TPoint screenOrigin) const;
  // Everything on the screen: the desktop and the shown windows, bottom
  // first, each with its frame; other programs' windows in one colour.
  void Compose(TBitmap& screen) const;

 private:
  const TWindowStack& FWindows;
  std::unique_ptr<TBitmap> FWallpaper;
};
