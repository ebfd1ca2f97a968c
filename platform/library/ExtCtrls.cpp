#include "platform/library/ExtCtrls.h"

#include "platform/library/Forms.h"
#include "platform/seam/Host.h"

TPicture::TPicture() : FBitmap(std::make_unique<TBitmap>()) {
  FBitmap->OnChange = [this] {
    if (OnChange) OnChange();
  };
}

TImage::TImage(TComponent* owner) : TGraphicControl(owner), FPicture(std::make_unique<TPicture>()) {
  SetBounds(Left(), Top(), 105, 105);
  FPicture->OnChange = [this] { PictureChanged(); };
}

void TImage::SetAutoSize(bool value) {
  if (value == FAutoSize) return;
  FAutoSize = value;
  PictureChanged();
}

void TImage::PictureChanged() {
  const int w = FPicture->Width();
  const int h = FPicture->Height();
  if (FAutoSize && w > 0 && h > 0) SetBounds(Left(), Top(), w, h);
  if (w > 0 && h > 0 && w >= Width() && h >= Height())
    ControlStyle() << csOpaque;
  else
    ControlStyle() >> csOpaque;
  Invalidate();
}

void TImage::Paint() { Canvas().Draw(0, 0, *FPicture->Bitmap()); }

TTimer::TTimer(TComponent* owner) : TComponent(owner) {}

TTimer::~TTimer() {
  if (FTimerId) Host().KillTimer(FTimerId);
}

void TTimer::SetInterval(unsigned value) {
  if (value == FInterval) return;
  FInterval = value;
  UpdateTimer();
}

void TTimer::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
  FOnTimer = std::move(handler);
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  if (FTimerId) Host().KillTimer(FTimerId);
  FTimerId = 0;
  if (FEnabled && FInterval > 0 && FOnTimer) FTimerId = Host().SetTimer(FInterval, [this] { Timer(); });
}

void TTimer::Timer() {
  try {
    if (FOnTimer) FOnTimer(this);
  } catch (const Exception& e) {
    Application->HandleException(e);
  }
}
