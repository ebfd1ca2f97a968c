// morvane_icons ICON.ico FOLDER SIZE...: writes the application icon as the
// PNG files of the hicolor icon theme, FOLDER/NxN/apps/morvane.png for each
// size N. Every pixel written is one of the icon's own colours, never a
// blend: the pixel art stays sharp at every size.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

// One-pixel black lines of the icon, the outlines that carry the drawing,
// would break apart when halved: their share counts this much more.
constexpr double OutlineWeight = 1.3;

// The icon's largest picture, with its transparency as an alpha channel.
QImage LargestImage(const QString& path) {
  QImageReader reader(path, "ico");
  QImage largest;
  for (int i = 0, count = std::max(reader.imageCount(), 1); i < count; ++i) {
    if (i > 0 && !reader.jumpToNextImage()) break;
    const QImage image = reader.read();
    if (!image.isNull() && image.width() > largest.width()) largest = image;
  }
  return largest.convertToFormat(QImage::Format_ARGB32);
}

// Every fully transparent pixel is the same colour, whatever its RGB part.
QRgb Colour(const QImage& icon, int x, int y) {
  const QRgb pixel = icon.pixel(x, y);
  return qAlpha(pixel) == 0 ? 0 : pixel;
}

// The colour that covers the most of the square [x0, x1) x [y0, y1) of the
// icon, black outlines weighted up.
QRgb DominantColour(const QImage& icon, double x0, double x1, double y0, double y1) {
  std::map<QRgb, double> cover;
  // The last edge may come out a hair beyond the picture.
  const int right = std::min(static_cast<int>(std::ceil(x1)), icon.width());
  const int bottom = std::min(static_cast<int>(std::ceil(y1)), icon.height());
  for (int y = static_cast<int>(y0); y < bottom; ++y)
    for (int x = static_cast<int>(x0); x < right; ++x) {
      const double area = (std::min(x + 1.0, x1) - std::max<double>(x, x0)) *
                          (std::min(y + 1.0, y1) - std::max<double>(y, y0));
      const QRgb colour = Colour(icon, x, y);
      cover[colour] += colour == qRgb(0, 0, 0) ? area * OutlineWeight : area;
    }
  return std::max_element(cover.begin(), cover.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

// Enlarged, each new pixel is the icon's pixel under its centre, so that a
// whole multiple repeats every pixel; reduced, it takes the colour that
// covers most of its square of the icon.
QImage Resized(const QImage& icon, int size) {
  QImage resized(size, size, QImage::Format_ARGB32);
  const double step = static_cast<double>(icon.width()) / size;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      resized.setPixel(
          x, y,
          step <= 1
              ? Colour(icon, static_cast<int>((x + 0.5) * step), static_cast<int>((y + 0.5) * step))
              : DominantColour(icon, x * step, (x + 1) * step, y * step, (y + 1) * step));
  return resized;
}

bool Write(const QImage& icon, const QString& folder, int size) {
  const QString sizeFolder = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
  return QDir().mkpath(sizeFolder) && Resized(icon, size).save(sizeFolder + "/morvane.png", "PNG");
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: morvane_icons ICON.ico FOLDER SIZE...\n");
    return 2;
  }
  const QImage icon = LargestImage(QString::fromLocal8Bit(argv[1]));
  if (icon.isNull()) {
    std::fprintf(stderr, "morvane_icons: cannot read %s\n", argv[1]);
    return 1;
  }
  for (int i = 3; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 1 || size > 1024 || !Write(icon, QString::fromLocal8Bit(argv[2]), size)) {
      std::fprintf(stderr, "morvane_icons: cannot write the %s pixel icon\n", argv[i]);
      return 1;
    }
  }
  return 0;
}
