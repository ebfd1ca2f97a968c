#include "platform/qt/QtWindowPicture.h"

#include <QPainter>
#include <QWidget>

#include "platform/rules/DialogFrame.h"

TQtWindowPicture::TQtWindowPicture(int frame, bool translucent, int scale)
    : FFrame(frame), FTranslucent(translucent), FScale(scale) {}

void TQtWindowPicture::SetClientSize(int width, int height) {
  FClientWidth = width;
  FClientHeight = height;
  if (FClientDevice.Width() != width * FScale || FClientDevice.Height() != height * FScale)
    FClientDevice.SetSize(width * FScale, height * FScale);
  Rebuild();
}

void TQtWindowPicture::SetScale(int scale) {
  RescaleBlocks(FClientDevice, FScale, scale);
  FScale = scale;
  Rebuild();
}

// The device picture of the whole window made anew: the frame and the
// client area as last presented, at the scale.
void TQtWindowPicture::Rebuild() {
  const int width = FClientWidth + 2 * FFrame;
  const int height = FClientHeight + 2 * FFrame;
  TBitmap window(width, height);
  if (FFrame > 0) DrawDialogFrame(window.Canvas(), window.BoundsRect());
  TBitmap device;
  EnlargeNearest(window, window.BoundsRect(), FScale, device);
  FImage = QImage(device.Width(), device.Height(), QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < device.Height(); ++y) {
    const TPixel* from = device.ScanLine(y);
    auto* to = reinterpret_cast<QRgb*>(FImage.scanLine(y));
    for (int x = 0; x < device.Width(); ++x) to[x] = 0xFF000000u | from[x];
  }
  CopyClient(FClientDevice.BoundsRect());
}

// Copies an area of the client's device picture into the window's.
void TQtWindowPicture::CopyClient(const TRect& deviceArea) {
  const TRect a = IntersectRect(deviceArea, FClientDevice.BoundsRect());
  const int offset = FrameOnScreen();
  for (int y = a.Top; y < a.Bottom; ++y) {
    const TPixel* from = FClientDevice.ScanLine(y);
    auto* to = reinterpret_cast<QRgb*>(FImage.scanLine(y + offset)) + offset;
    for (int x = a.Left; x < a.Right; ++x)
      to[x] = FTranslucent && from[x] == SeeThroughPixel ? 0 : 0xFF000000u | from[x];
  }
}

void TQtWindowPicture::Present(const TBitmap& frame, const TRect& area,
                               const TDesktopReader& readDesktop) {
  EnlargeOverDesktop(frame, area, FScale, FClientDevice, readDesktop);
  CopyClient(ScaledRect(area, FScale));
}

// The picture carries the screen's own ratio. Where the widget is a
// fraction of a device pixel larger, black shows. The picture is laid over
// what its see-through pixels show (nothing, on a translucent window)
// rather than copied in: Qt copies a picture with an alpha channel through
// a painter that scales, as at a scale factor of 2, in rows shared out
// among pooled threads, which it starts for the frame and lets expire, where
// it lays one over row by row itself.
void TQtWindowPicture::Paint(QWidget& widget, const QRect& area) {
  QPainter painter(&widget);
  painter.setClipRect(area);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(widget.rect(), Qt::black);
  FImage.setDevicePixelRatio(widget.devicePixelRatioF());
  if (FTranslucent)
    painter.fillRect(QRectF(QPointF(0, 0), FImage.deviceIndependentSize()), Qt::transparent);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.drawImage(QPointF(0, 0), FImage);
}
