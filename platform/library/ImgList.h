// A list of images of one size, drawn with their transparency.
#pragma once

#include <memory>
#include <vector>

#include "platform/base/Classes.h"
#include "platform/base/Graphics.h"

class TImageList : public TComponent {
 public:
  explicit TImageList(TComponent* owner);
  ~TImageList() override;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // A new image size empties the list.
  void SetWidth(int value);
  void SetHeight(int value);
  bool Masked() const { return FMasked; }
  void SetMasked(bool value) { FMasked = value; }
  int Count() const { return static_cast<int>(FImages.size()); }
  void Clear() { FImages.clear(); }

  // Appends the image (slices of the list's width, left to right, when the
  // bitmap is wider). In a masked list every pixel of the mask colour becomes
  // transparent. Returns the index of the first image added, or -1.
  int AddMasked(const TBitmap& bitmap, TColor maskColor);

  // Draws image index at (x, y), leaving its transparent pixels undrawn.
  void Draw(TCanvas& canvas, int x, int y, int index) const;

  const TBitmap& Image(int index) const { return *FImages[index].Picture; }

 private:
  struct TEntry {
    std::unique_ptr<TBitmap> Picture;
    std::vector<std::uint8_t> Mask;  // nonzero where transparent; empty when not masked
  };

  int FWidth = 16;
  int FHeight = 16;
  bool FMasked = true;
  std::vector<TEntry> FImages;
};
