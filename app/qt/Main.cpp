// The clock on Linux desktops: Qt's application object, the Qt host under
// the program, then the program's own start.
#include <sys/stat.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <cstdio>
#include <memory>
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
#include "ui/Version.h"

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

constexpr const char* HelpText =
    "usage: morvane [--check-character DIR | --help | --version]\n"
    "\n"
    "A small character clock for the desktop. Without an option it starts the\n"
    "clock, which needs a graphical desktop session.\n"
    "\n"
    "  --check-character DIR  checks a character's folder: prints each problem,\n"
    "                         or that it is fine, and exits with 0 when it is\n"
    "                         fine and 1 when it is not\n"
    "  --help                 prints this text\n"
    "  --version              prints the version\n";

// Prints a text for the terminal; the exit code says whether it got there.
int Print(const char* text) { return std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0; }

// The value of a Qt option on the command line ("-display :1", or with two
// dashes), or nothing.
const char* QtOption(int argc, char** argv, std::string_view name) {
  for (int i = 1; i + 1 < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.starts_with("--")) arg.remove_prefix(1);
    if (arg == name) return argv[i + 1];
  }
  return nullptr;
}

// Qt aborts the program when it cannot open the display it is to use; the
// clock tries it first, to say what is missing instead.
bool DisplayOpens(const char* display) {
  const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
      xcb_connect(display, nullptr), &xcb_disconnect);
  return xcb_connection_has_error(connection.get()) == 0;
}

// X11 is the platform unless the user chose another.
bool DesktopSessionMissing(int argc, char** argv) {
  if (QtOption(argc, argv, "-platform") || qgetenv("QT_QPA_PLATFORM") != "xcb") return false;
  const char* display = QtOption(argc, argv, "-display");
  if (DisplayOpens(display)) return false;
  const std::string named = display ? display : qgetenv("DISPLAY").toStdString();
  std::fprintf(stderr,
               "morvane: the clock needs a graphical desktop session, and no X display could be "
               "opened (%s)\n",
               named.empty() ? "DISPLAY is not set" : ("display " + named).c_str());
  return true;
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
  const std::string_view option = argc >= 2 ? argv[1] : "";
  if (option == CheckCharacterOption) return CheckCharacterFolder(argc, argv);
  if (option == "--help") return Print(HelpText);
  if (option == "--version") return Print("morvane " MORVANE_VERSION "\n");
  UseBuildTreeCharacters(MORVANE_BUILT_PROGRAM, MORVANE_SOURCE_CHARACTERS);
  // Screen positions, stacking and the XEmbed tray are X11's; on a Wayland
  // session the clock runs through Xwayland.
  const bool platformChosen = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
  if (platformChosen) qputenv("QT_QPA_PLATFORM", "xcb");
  if (DesktopSessionMissing(argc, argv)) return 1;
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
