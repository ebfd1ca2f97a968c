// The items of a TPopupMenu as a DBusMenu host knows them: each item's id,
// found in the menu as it is now, the properties the host shows of it, and
// what changed since the host was last told, with the layout's revision.
#pragma once

#include <QList>
#include <QVariantMap>
#include <map>
#include <vector>

#include "platform/qt/tray/DBusTypes.h"

class TMenuItem;
class TPopupMenu;

class TDBusMenuItems {
 public:
  // What changed since the last look: the layout (items added, removed or
  // moved), which moves the revision on, or else the properties.
  struct TChanges {
    bool Layout = false;
    QList<TDBusMenuItem> Updated;
    QList<TDBusMenuItemKeys> Removed;
  };

  explicit TDBusMenuItems(TPopupMenu& menu);

  TPopupMenu* Menu() const { return FMenu; }
  // The menu is gone: no item is found from then on.
  void MenuGone();
  int IdOf(const TMenuItem& item);
  TMenuItem* ItemOf(int id);
  // Forgets the ids of items no longer in the menu, as the menu changes: an
  // item made later where one was is another item, with an id of its own.
  void ForgetGone();
  QVariantMap Properties(const TMenuItem& item) const;
  uint Revision() const { return FRevision; }
  TChanges Changes();

 private:
  struct TItemState {
    QVariantMap Properties;
    QList<int> Children;
  };
  using TSnapshot = std::map<int, TItemState>;

  TSnapshot Snapshot();
  void SnapshotItem(const TMenuItem& item, int id, TSnapshot& into);
  // Every item of the menu, its root first.
  std::vector<TMenuItem*> Items() const;

  TPopupMenu* FMenu;
  std::map<const TMenuItem*, int> FIds;
  int FNextId = 1;
  TSnapshot FPublished;
  uint FRevision = 1;
};
