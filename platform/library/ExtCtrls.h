// The picture control and the timer.
#pragma once

#include <memory>

#include "platform/library/Controls.h"
#include "platform/library/Menus.h"

// The picture of an image control; always a bitmap here.
class TPicture {
 public:
  TPicture();
  TBitmap* Bitmap() const { return FBitmap.get(); }
  int Width() const { return FBitmap->Width(); }
  int Height() const { return FBitmap->Height(); }
  std::function<void()> OnChange;

 private:
  std::unique_ptr<TBitmap> FBitmap;
};

// Shows a picture at its top-left corner. It is opaque while its picture
// covers it, so its parent does not paint beneath it.
class TImage : public TGraphicControl {
 public:
  explicit TImage(TComponent* owner);

  TPicture* Picture() const { return FPicture.get(); }
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);

 protected:
  void Paint() override;

 private:
  void PictureChanged();

  std::unique_ptr<TPicture> FPicture;
  bool FAutoSize = false;
};

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  unsigned Interval() const { return FInterval; }
  void SetInterval(unsigned value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  void SetOnTimer(TNotifyEvent handler);

 private:
  void UpdateTimer();
  void Timer();

  unsigned FInterval = 1000;
  bool FEnabled = true;
  TNotifyEvent FOnTimer;
  int FTimerId = 0;
};
