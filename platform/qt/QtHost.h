// The host on Qt 6 Widgets for X11 desktops: windows as frameless widgets,
// the tray icon as a StatusNotifierItem or in an XEmbed tray, menus and
// boxes as QMenu and QMessageBox, the settings in a file, and a lock file
// as the single-instance guard. The QApplication must exist first.
#pragma once

#include <memory>
#include <span>

#include "platform/seam/Resources.h"

class QIcon;
class TQtSystem;

class TQtHost {
 public:
  // The resources are the program's built-in ones; the host installs itself.
  explicit TQtHost(std::span<const TResource> resources);
  ~TQtHost();
  TQtHost(const TQtHost&) = delete;
  TQtHost& operator=(const TQtHost&) = delete;

  // The application's icon, made from the resource "MAINICON".
  const QIcon& Icon() const;

 private:
  std::unique_ptr<TQtSystem> FSystem;
};
