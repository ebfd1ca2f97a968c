#include "platform/library/ImgList.h"

TImageList::TImageList(TComponent* owner) : TComponent(owner) {}

TImageList::~TImageList() = default;

void TImageList::SetWidth(int value) {
  if (value == FWidth) return;
  FWidth = value;
  FImages.clear();
}

void TImageList::SetHeight(int value) {
  if (value == FHeight) return;
  FHeight = value;
  FImages.clear();
}

int TImageList::AddMasked(const TBitmap& bitmap, TColor maskColor) {
  if (FWidth <= 0 || FHeight <= 0) return -1;
  const int slices = bitmap.Width() / FWidth;
  if (slices == 0) return -1;
  const int first = Count();
  const TPixel key = ColorToPixel(maskColor);
  for (int i = 0; i < slices; ++i) {
    TEntry entry{std::make_unique<TBitmap>(FWidth, FHeight), {}};
    entry.Picture->Canvas().CopyRect(Rect(0, 0, FWidth, FHeight), bitmap.Canvas(),
                                     Bounds(i * FWidth, 0, FWidth, FHeight));
    if (FMasked) {
      entry.Mask.resize(static_cast<std::size_t>(FWidth) * FHeight);
      for (int y = 0; y < FHeight; ++y)
        for (int x = 0; x < FWidth; ++x)
          entry.Mask[static_cast<std::size_t>(y) * FWidth + x] = entry.Picture->Pixel(x, y) == key;
    }
    FImages.push_back(std::move(entry));
  }
  return first;
}

void TImageList::Draw(TCanvas& canvas, int x, int y, int index) const {
  if (index < 0 || index >= Count()) return;
  const TEntry& entry = FImages[index];
  if (entry.Mask.empty())
    canvas.Draw(x, y, *entry.Picture);
  else
    canvas.DrawMasked(x, y, *entry.Picture, entry.Mask);
}
