// The icons of the Qt host: the application's own, read from its ICO
// resource, and those made from the program's bitmaps, each kept under a
// handle and made at every size that trays, window lists and menus ask for.
#pragma once

#include <QIcon>
#include <cstdint>
#include <map>
#include <span>

#include "platform/base/Messages.h"

class TBitmap;

class TQtIcons {
 public:
  // ico: the bytes of the application's icon; none leaves it empty.
  explicit TQtIcons(std::span<const std::uint8_t> ico);

  const QIcon& Application() const { return FApplication; }
  // The handle of the application's icon, 0 when there is none.
  THandle ApplicationHandle() const;
  // An icon of the picture, as CreateIcon makes one; 0 for an empty one.
  THandle Create(const TBitmap& picture);
  void Destroy(THandle icon) { FIcons.erase(icon); }
  // The icon of the handle; the application's for any other.
  const QIcon& Of(THandle icon) const;

 private:
  QIcon FApplication;
  std::map<THandle, QIcon> FIcons;
  THandle FNextIcon;
};
