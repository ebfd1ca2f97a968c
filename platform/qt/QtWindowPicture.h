// The picture of a Qt host's window in the screen's device pixels: the thin
// dialog frame around the client area as the form last presented it, at a
// whole-number scale of the program's pixels, and its painting on the
// widget one to one, so that Qt never resamples it.
#pragma once

#include <QImage>
#include <QSize>

#include "platform/base/Graphics.h"

class QRect;
class QWidget;

class TQtWindowPicture {
 public:
  // frame: the dialog frame's width in the program's pixels. A translucent
  // picture shows nothing where the client area is see-through.
  TQtWindowPicture(int frame, bool translucent, int scale);

  int Scale() const { return FScale; }
  bool Translucent() const { return FTranslucent; }
  // The frame's width in device pixels.
  int FrameOnScreen() const { return FFrame * FScale; }
  int ClientWidth() const { return FClientWidth; }
  int ClientHeight() const { return FClientHeight; }
  // The whole picture, frame included, in device pixels.
  QSize Size() const { return FImage.size(); }

  void SetClientSize(int width, int height);
  // Shows what it showed at the new scale until the form presents anew.
  void SetScale(int scale);
  // Puts the area of the form's frame into the client area, with the
  // desktop (as readDesktop gives it) where the frame is see-through.
  void Present(const TBitmap& frame, const TRect& area, const TDesktopReader& readDesktop);
  void Paint(QWidget& widget, const QRect& area);

 private:
  void Rebuild();
  void CopyClient(const TRect& deviceArea);

  int FFrame;
  bool FTranslucent;
  int FScale;
  int FClientWidth = 0;
  int FClientHeight = 0;
  TBitmap FClientDevice;  // the client area as last presented, in device pixels
  QImage FImage;          // the whole window in device pixels, frame included
};
