// A TPopupMenu served on the session bus as a DBusMenu
// (com.canonical.dbusmenu), for a StatusNotifierItem host that shows an
// item's menu itself. What it reads is the menu as it is at that moment;
// each change of the menu is told to the host once the change is done, so
// that what a host keeps of the menu is right before it opens.
#pragma once

#include <QObject>
#include <functional>
#include <set>

#include "platform/library/Menus.h"
#include "platform/qt/tray/DBusMenuItems.h"
#include "platform/qt/tray/DBusObject.h"

class TDBusMenu final : public TDBusObject {
 public:
  static constexpr const char* Path = "/MenuBar";

  struct TCallbacks {
    // The host is about to show the menu: the program brings it up to date.
    std::function<void()> AboutToShow;
    // An item was chosen in the host's menu; Item finds it, for as long
    // as it is in the menu.
    std::function<void(int id)> Clicked;
  };

  TDBusMenu(TPopupMenu& menu, QDBusConnection bus, TCallbacks callbacks);
  ~TDBusMenu() override;
  TDBusMenu(const TDBusMenu&) = delete;
  TDBusMenu& operator=(const TDBusMenu&) = delete;

  TMenuItem* Item(int id);
  // The menu is served at Path; a tray finds nothing there otherwise.
  bool Served() const { return FServed; }

  QString introspect(const QString& path) const override;

 protected:
  QVariantMap Properties() const override;
  bool Call(const QDBusMessage& message, const QDBusConnection& connection) override;

 private:
  // What a change of the menu runs.
  void MenuChanged();
  // Tells the host what changed since it was last told; true when anything
  // had.
  bool Publish();
  void Emit(const char* signal, const QVariantList& arguments) const;

  void GetLayout(const QDBusMessage& message, const QDBusConnection& connection);
  void GetGroupProperties(const QDBusMessage& message, const QDBusConnection& connection);
  void GetProperty(const QDBusMessage& message, const QDBusConnection& connection);
  void Event(const QDBusMessage& message, const QDBusConnection& connection);
  void EventGroup(const QDBusMessage& message, const QDBusConnection& connection);
  void AboutToShow(const QDBusMessage& message, const QDBusConnection& connection);
  void AboutToShowGroup(const QDBusMessage& message, const QDBusConnection& connection);
  void AnnounceUnread(const QList<int>& ids);
  bool ItemEvent(int id, const QString& event);
  bool PrepareToShow(int id);

  TDBusMenuItems FItems;
  QDBusConnection FBus;
  TCallbacks FCallbacks;
  QObject FContext;  // what the deferred publishing runs on
  bool FPublishPosted = false;
  bool FServed = false;
  // The submenus told as laid out since the layout last changed.
  std::set<int> FAnnounced;
};
