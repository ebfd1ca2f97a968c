#include "platform/qt/QtMenu.h"

#include "platform/library/Menus.h"

namespace {

void ShowItem(QAction& action, const TMenuItem& item) {
  action.setText(QString::fromStdString(item.Caption()));
  action.setEnabled(item.Enabled());
  action.setCheckable(item.CheckItem());
  action.setChecked(item.Checked());
}

}  // namespace

void AddMenuItems(QMenu& to, const TMenuItem& parent, TMenuActions& actions) {
  for (int i = 0; i < parent.Count(); ++i) {
    TMenuItem* item = parent.Items(i);
    if (!item->Visible()) continue;
    if (item->Caption() == "-") {
      to.addSeparator();
      continue;
    }
    if (item->Count() > 0) {
      QMenu* submenu = to.addMenu(QString::fromStdString(item->Caption()));
      submenu->setEnabled(item->Enabled());
      AddMenuItems(*submenu, *item, actions);
      actions[submenu->menuAction()] = item;
      continue;
    }
    QAction* action = to.addAction(QString());
    ShowItem(*action, *item);
    actions[action] = item;
  }
}
