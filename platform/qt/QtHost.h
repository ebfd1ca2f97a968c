// The host on Qt 6 Widgets for X11 desktops: windows as frameless widgets,
// the tray icon as a StatusNotifierItem or in an XEmbed tray, menus and
// boxes as QMenu and QMessageBox, the settings in a file, a lock file as
// the single-instance guard, the start at log-in as an XDG autostart entry,
// and folders opened with xdg-open. The QApplication must exist first.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/seam/Resources.h"

class QIcon;
class TQtSystem;

class TQtHost {
 public:
  // The resources are the program's built-in ones, and the autostart entry
  // the one the packages ship; the host installs itself.
  TQtHost(std::span<const TResource> resources, std::string_view autostartEntry);
  ~TQtHost();
  TQtHost(const TQtHost&) = delete;
  TQtHost& operator=(const TQtHost&) = delete;

  // The application's icon, made from the resource "MAINICON".
  const QIcon& Icon() const;

 private:
  std::unique_ptr<TQtSystem> FSystem;
};
