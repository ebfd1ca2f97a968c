// The tray icon of the Qt host, in whichever kind of tray the desktop has:
// a StatusNotifierItem with its menu as a DBusMenu, for the trays that show
// such items and their menus themselves, or else an icon in an XEmbed tray.
// Both report the same clicks, and show the same menu: a tray of items
// shows it itself, after the program was sent the icon's callback as for a
// right click and brought it up to date; the icon in an XEmbed tray sends
// the right click on, and the program opens its menu itself.
//
// Trays are noticed as they come and go, not looked for: an XEmbed tray
// announces itself to the root window and its window is destroyed with it;
// the watcher of StatusNotifierItems takes its name on the session bus and
// tells of its trays. When the tray that shows the icon goes, the icon goes
// into a tray of the other kind if there is one, and otherwise it is gone
// and the program is told so.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QIcon>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/qt/tray/XEmbedTray.h"
#include "platform/seam/SystemApi.h"

class TDBusMenu;
class TItemConnection;
class TMenuItem;
class TStatusNotifierItem;
class TStatusNotifierWatch;
class TX11Connection;
class TXEmbedIcon;

class TQtTray : private QAbstractNativeEventFilter {
 public:
  struct TCallbacks {
    // The icon's callback message, with the mouse message as its lParam.
    std::function<void(const TNotifyIconData& record, unsigned mouseMessage)> Notify;
    // A tray came up while there was no icon.
    std::function<void()> TrayAppeared;
    // The tray went, and the icon with it.
    std::function<void(const TNotifyIconData& record)> TrayGone;
    // An item of the icon's menu was chosen in the tray.
    std::function<void(const TNotifyIconData& record, TMenuItem& item)> Chosen;
  };

  TQtTray(const TX11Connection& x11, TCallbacks callbacks);
  ~TQtTray() override;
  TQtTray(const TQtTray&) = delete;
  TQtTray& operator=(const TQtTray&) = delete;

  // NIM_ADD, with the icon's picture, and NIM_DELETE. Adding fails while
  // there is no tray.
  bool Add(const TNotifyIconData& data, const QIcon& icon);
  bool Remove(const TNotifyIconData& data);
  // NIM_MODIFY of the icon's picture (NIF_ICON), which it shows, and of its
  // tip (NIF_TIP), in whichever tray it is in or goes to.
  bool Modify(const TNotifyIconData& data, const QIcon& icon);

  // Waits a moment, as the program starts, to know whether a tray of items
  // is there; the event loop runs meanwhile.
  void WaitForTrays();

  // While a tray's menu is being brought up to date, before it opens.
  bool UpdatingMenu() const { return FUpdatingMenu; }
  // The program asks for its menu while it is brought up to date.
  bool IsIconMenu(const TPopupMenu& menu) const;

 private:
  enum class TKind { None, StatusNotifier, XEmbed };

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
  TKind Available() const;
  bool StillShown() const;
  bool Show(TKind kind);
  bool ShowItem();
  bool ShowInXEmbed();
  QString Tip() const;
  void Withdraw();
  void TraysChanged();
  void Lost();
  void ItemDropped(const QString& item);
  void Mouse(unsigned mouseMessage);
  void Chosen(int id);
  void MenuAboutToShow();
  void Later(std::function<void()> action);

  QObject FContext;  // what queued calls run on; they go with the tray
  QIcon FIcon;       // the icon's picture
  const TX11Connection& FX11;
  TXEmbedTray FXEmbedTray;
  TCallbacks FCallbacks;
  std::optional<TNotifyIconData> FRecord;
  std::unique_ptr<TStatusNotifierWatch> FWatch;
  std::unique_ptr<TItemConnection> FItemBus;  // outlives the item and its menu
  std::unique_ptr<TDBusMenu> FMenu;
  // The icon is in the kind of tray whose object is there, if either is.
  std::unique_ptr<TStatusNotifierItem> FItem;
  std::unique_ptr<TXEmbedIcon> FXEmbed;
  bool FUpdatingMenu = false;
  bool FChangePosted = false;
  int FRegistrations = 0;  // of the item with the watcher
};
