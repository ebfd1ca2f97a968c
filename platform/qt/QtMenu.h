// A TPopupMenu's items as Qt actions, for the menus the Qt host shows.
#pragma once

#include <QMenu>
#include <map>

class TMenuItem;

// Which item each action stands for.
using TMenuActions = std::map<QAction*, TMenuItem*>;

// Adds the items below parent to the menu, submenus included.
void AddMenuItems(QMenu& to, const TMenuItem& parent, TMenuActions& actions);
