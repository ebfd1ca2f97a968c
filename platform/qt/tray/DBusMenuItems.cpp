#include "platform/qt/tray/DBusMenuItems.h"

#include <algorithm>
#include <vector>

#include "platform/library/Menus.h"

namespace {

// A caption as a label: an underscore marks the access key there, so the
// caption's own are doubled.
QString Label(const std::string& caption) {
  return QString::fromStdString(caption).replace(QLatin1Char('_'), QLatin1String("__"));
}

}  // namespace

TDBusMenuItems::TDBusMenuItems(TPopupMenu& menu) : FMenu(&menu) {
  FIds[FMenu->Items()] = 0;
  FPublished = Snapshot();
}

void TDBusMenuItems::MenuGone() {
  FMenu = nullptr;
  FIds.clear();
}

int TDBusMenuItems::IdOf(const TMenuItem& item) {
  const auto [it, added] = FIds.try_emplace(&item, FNextId);
  if (added) ++FNextId;
  return it->second;
}

std::vector<TMenuItem*> TDBusMenuItems::Items() const {
  std::vector<TMenuItem*> items;
  if (!FMenu) return items;
  items.push_back(FMenu->Items());
  for (std::size_t i = 0; i < items.size(); ++i)
    for (int j = 0; j < items[i]->Count(); ++j) items.push_back(items[i]->Items(j));
  return items;
}

// Found in the menu as it is now, so that an item that is gone is never
// reached.
TMenuItem* TDBusMenuItems::ItemOf(int id) {
  for (TMenuItem* item : Items())
    if (IdOf(*item) == id) return item;
  return nullptr;
}

void TDBusMenuItems::ForgetGone() {
  const std::vector<TMenuItem*> items = Items();
  std::erase_if(FIds, [&](const auto& entry) {
    return std::find(items.begin(), items.end(), entry.first) == items.end();
  });
}

// What the host shows of an item. A check item carries its check mark
// whether it is ticked or not, so that the tick it loses is cleared; a
// radio item shows it as one of a group.
QVariantMap TDBusMenuItems::Properties(const TMenuItem& item) const {
  if (!item.Parent()) return {{"children-display", QStringLiteral("submenu")}};
  if (item.Caption() == "-")
    return {{"type", QStringLiteral("separator")}, {"visible", item.Visible()}};
  QVariantMap properties{
      {"label", Label(item.Caption())}, {"enabled", item.Enabled()}, {"visible", item.Visible()}};
  if (item.CheckItem()) {
    properties.insert("toggle-type",
                      item.RadioItem() ? QStringLiteral("radio") : QStringLiteral("checkmark"));
    properties.insert("toggle-state", item.Checked() ? 1 : 0);
  }
  if (item.Count() > 0) properties.insert("children-display", QStringLiteral("submenu"));
  return properties;
}

TDBusMenuItems::TSnapshot TDBusMenuItems::Snapshot() {
  TSnapshot snapshot;
  if (FMenu) SnapshotItem(*FMenu->Items(), 0, snapshot);
  return snapshot;
}

void TDBusMenuItems::SnapshotItem(const TMenuItem& item, int id, TSnapshot& into) {
  TItemState& state = into[id];
  state.Properties = Properties(item);
  for (int i = 0; i < item.Count(); ++i) {
    const TMenuItem& child = *item.Items(i);
    const int childId = IdOf(child);
    state.Children.append(childId);
    SnapshotItem(child, childId, into);
  }
}

// Items added, removed or moved: the host reads the layout again. Otherwise
// it is sent the properties that changed.
TDBusMenuItems::TChanges TDBusMenuItems::Changes() {
  TSnapshot now = Snapshot();
  TChanges changes;
  changes.Layout = now.size() != FPublished.size();
  for (const auto& [id, state] : now) {
    const auto was = FPublished.find(id);
    if (was == FPublished.end() || was->second.Children != state.Children) {
      changes.Layout = true;
      continue;
    }
    QVariantMap changed;
    for (auto it = state.Properties.begin(); it != state.Properties.end(); ++it)
      if (was->second.Properties.value(it.key()) != it.value())
        changed.insert(it.key(), it.value());
    QStringList gone;
    for (auto it = was->second.Properties.begin(); it != was->second.Properties.end(); ++it)
      if (!state.Properties.contains(it.key())) gone.append(it.key());
    if (!changed.isEmpty()) changes.Updated.append(TDBusMenuItem{id, changed});
    if (!gone.isEmpty()) changes.Removed.append(TDBusMenuItemKeys{id, gone});
  }
  FPublished = std::move(now);
  if (changes.Layout) ++FRevision;
  return changes;
}
