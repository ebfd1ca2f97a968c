// A TPopupMenu's items as Qt actions, for the menus the Qt host shows.
#pragma once

#include <QMenu>
#include <QProxyStyle>
#include <map>

class TMenuItem;

// Which item each action stands for.
using TMenuActions = std::map<QAction*, TMenuItem*>;

// Adds the items below parent to the menu, submenus included; a submenu
// takes the menu's style.
void AddMenuItems(QMenu& to, const TMenuItem& parent, TMenuActions& actions);

// The desktop's style, but for menus that scroll: a menu longer than its
// screen is, whatever the style, one column with arrows that scroll it,
// where the style's columns would run off the screen's edge. It must
// outlive the menus given it.
class TScrollingMenuStyle final : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override;
};
