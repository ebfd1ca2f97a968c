/*
 * Turns a menu's items into Qt actions, a level at a time: AddMenuItems calls itself for each
 * submenu. The one map passed down through the levels leads from an action back to its item;
 * separators and hidden items have no entry in it.
 */
#include "platform/qt/QtMenu.h"

#include <QActionGroup>

#include "platform/library/Menus.h"

namespace {

void ShowItem(QAction& action, const TMenuItem& item) {
  action.setText(QString::fromStdString(item.Caption()));
  action.setEnabled(item.Enabled());
  action.setCheckable(item.CheckItem());
  action.setChecked(item.Checked());
}

}  // namespace

// The radio items of a menu are a group, which the style draws as radio
// buttons; the program keeps their marks, so the group may have none.
void AddMenuItems(QMenu& to, const TMenuItem& parent, TMenuActions& actions) {
  QActionGroup* radios = nullptr;
  for (int i = 0; i < parent.Count(); ++i) {
    TMenuItem* item = parent.Items(i);
    // With a hidden item goes everything below it.
    if (!item->Visible()) continue;
    if (item->Caption() == "-") {
      to.addSeparator();
      continue;
    }
    if (item->Count() > 0) {
      QMenu* submenu = to.addMenu(QString::fromStdString(item->Caption()));
      // Qt hands a widget's style on to none of its children, so each level sets it.
      submenu->setStyle(to.style());
      submenu->setEnabled(item->Enabled());
      AddMenuItems(*submenu, *item, actions);
      actions[submenu->menuAction()] = item;
      continue;
    }
    QAction* action = to.addAction(QString());
    ShowItem(*action, *item);
    if (item->RadioItem()) {
      if (!radios) {
        // One group for each level, made at its first radio item and deleted with the menu, its
        // parent.
        radios = new QActionGroup(&to);
        radios->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
      }
      radios->addAction(action);
    }
    actions[action] = item;
  }
}

int TScrollingMenuStyle::styleHint(StyleHint hint, const QStyleOption* option,
                                   const QWidget* widget, QStyleHintReturn* returned) const {
  if (hint == SH_Menu_Scrollable) return 1;
  return QProxyStyle::styleHint(hint, option, widget, returned);
}
