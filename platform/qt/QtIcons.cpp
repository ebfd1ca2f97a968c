#include "platform/qt/QtIcons.h"

#include <QBuffer>
#include <QImageReader>
#include <QPixmap>
#include <algorithm>

#include "platform/base/Graphics.h"
#include "platform/rules/Desktop.h"

namespace {

constexpr THandle ApplicationIconHandle = 1;
// The sizes the icon is made in: those of panels and trays (16 to 24, 22 at
// 2x) and of window lists and menus (32 and up, 32 at 2x and 3x).
constexpr int IconSizes[] = {16, 20, 22, 24, 32, 40, 44, 48, 64, 66, 72, 96, 128};

// Every size a tray or a window list may ask for, at every density:
// sampled pixel by pixel, never blended, so that the icon stays sharp.
QIcon SharpIcon(const QImage& image) {
  QIcon icon;
  for (const int size : IconSizes)
    icon.addPixmap(QPixmap::fromImage(
        image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
  return icon;
}

// The largest of the pictures an ICO file holds.
QImage LargestPicture(std::span<const std::uint8_t> ico) {
  QByteArray data(reinterpret_cast<const char*>(ico.data()), static_cast<qsizetype>(ico.size()));
  QBuffer buffer(&data);
  QImageReader reader(&buffer, "ico");
  QImage largest;
  for (int i = 0, count = std::max(reader.imageCount(), 1); i < count; ++i) {
    if (i > 0 && !reader.jumpToNextImage()) break;
    const QImage image = reader.read();
    if (!image.isNull() && image.width() > largest.width()) largest = image;
  }
  return largest;
}

}  // namespace

TQtIcons::TQtIcons(std::span<const std::uint8_t> ico) : FNextIcon(ApplicationIconHandle + 1) {
  if (ico.empty()) return;
  const QImage largest = LargestPicture(ico);
  if (!largest.isNull()) FApplication = SharpIcon(largest);
}

THandle TQtIcons::ApplicationHandle() const {
  return FApplication.isNull() ? 0 : ApplicationIconHandle;
}

THandle TQtIcons::Create(const TBitmap& picture) {
  if (picture.Empty()) return 0;
  QImage image(picture.Width(), picture.Height(), QImage::Format_ARGB32);
  for (int y = 0; y < picture.Height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < picture.Width(); ++x) row[x] = TrayIconArgb(picture.Pixel(x, y));
  }
  const THandle icon = FNextIcon++;
  FIcons[icon] = SharpIcon(image);
  return icon;
}

const QIcon& TQtIcons::Of(THandle icon) const {
  const auto it = FIcons.find(icon);
  return it == FIcons.end() ? FApplication : it->second;
}
