// The clock on Linux desktops: Qt's application object, the Qt host under
// the program, then the program's own start.
#include <sys/stat.h>

#include <QApplication>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/CheckCharacter.h"
#include "app/Morvane.h"
#include "app/qt/AutostartEntry.h"
#include "core/Settings.h"
#include "platform/libpng/LibPng.h"
#include "platform/library/Forms.h"
#include "platform/posix/PosixFolders.h"
#include "platform/posix/SettingsFile.h"
#include "platform/qt/QtHost.h"
#include "res/Artwork.h"
#include "ui/Texts.h"

namespace {

// Without a session bus named, D-Bus would start one of its own for the
// display and leave it running after the clock: the user's bus at its usual
// place is taken where there is one, and none otherwise.
void ChooseSessionBus() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return;
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  struct stat info {};
  const std::string socket = runtime.toStdString() + "/bus";
  if (!runtime.isEmpty() && ::stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode))
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray("unix:path=") + socket.c_str());
  else
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

// Needs no display: the check is for the terminal of whoever draws, in the
// language of their settings.
int CheckCharacterFolder(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: morvane %s DIR\n", CheckCharacterOption);
    return 2;
  }
  TSettingsFileStore settings(SettingsFilePath());
  SetTextLanguage(LoadLanguage(settings));
  TPosixFolders folders;
  const TCharacterCheck check = CheckCharacter(folders, DecodePngWithLibpng, argv[2]);
  std::fputs(check.Report.c_str(), stdout);
  return check.ExitCode();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string_view(argv[1]) == CheckCharacterOption)
    return CheckCharacterFolder(argc, argv);
  // Screen positions, stacking and the XEmbed tray are X11's; on a Wayland
  // session the clock runs through Xwayland.
  const bool platformChosen = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
  if (platformChosen) qputenv("QT_QPA_PLATFORM", "xcb");
  ChooseSessionBus();
  QApplication qtApplication(argc, argv);
  // Read by now; what the clock starts, such as a file manager, runs as
  // the session would run it.
  if (platformChosen) qunsetenv("QT_QPA_PLATFORM");
  QApplication::setApplicationName("morvane");
  QGuiApplication::setDesktopFileName(MORVANE_APPLICATION_ID);
  // Closing a message box must not end the clock; the program ends itself.
  QApplication::setQuitOnLastWindowClosed(false);
  TQtHost host(ArtworkResources(), ShippedAutostartEntry());
  QApplication::setWindowIcon(host.Icon());
  TApplication application;
  return MorvaneMain();
}
