// morvane_icons ICON.ico FOLDER: writes the application icon as the PNG
// files of the hicolor icon theme, FOLDER/NxN/apps/morvane.png. The icon's
// own pixels are kept: the larger sizes repeat each pixel, never blend.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <cstdio>

namespace {
constexpr int Sizes[] = {32, 48, 64, 128, 256};

// The icon's largest picture.
QImage LargestImage(const QString& path) {
  QImageReader reader(path, "ico");
  QImage largest;
  for (int i = 0, count = std::max(reader.imageCount(), 1); i < count; ++i) {
    if (i > 0 && !reader.jumpToNextImage()) break;
    const QImage image = reader.read();
    if (!image.isNull() && image.width() > largest.width()) largest = image;
  }
  return largest;
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: morvane_icons ICON.ico FOLDER\n");
    return 2;
  }
  const QImage icon = LargestImage(QString::fromLocal8Bit(argv[1]));
  if (icon.isNull()) {
    std::fprintf(stderr, "morvane_icons: cannot read %s\n", argv[1]);
    return 1;
  }
  for (int size : Sizes) {
    // Whole multiples keep the pixel art sharp; others take the nearest pixel.
    const QImage scaled = icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QString folder =
        QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
    if (!QDir().mkpath(folder) || !scaled.save(folder + "/morvane.png", "PNG")) {
      std::fprintf(stderr, "morvane_icons: cannot write %s\n", qPrintable(folder));
      return 1;
    }
  }
  return 0;
}
