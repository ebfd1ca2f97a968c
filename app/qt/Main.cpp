// The clock on Linux desktops: Qt's application object, the Qt host under
// the program, then the program's own start.
#include <QApplication>

#include "app/Morvane.h"
#include "platform/Forms.h"
#include "platform/qt/QtHost.h"
#include "res/Artwork.h"

int main(int argc, char** argv) {
  // Screen positions, stacking and the XEmbed tray are X11's; on a Wayland
  // session the clock runs through Xwayland.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication qtApplication(argc, argv);
  QApplication::setApplicationName("morvane");
  QGuiApplication::setDesktopFileName(MORVANE_APPLICATION_ID);
  // Closing a message box must not end the clock; the program ends itself.
  QApplication::setQuitOnLastWindowClosed(false);
  TQtHost host(ArtworkResources());
  QApplication::setWindowIcon(host.Icon());
  TApplication application;
  return MorvaneMain();
}
