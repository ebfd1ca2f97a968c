// A TPopupMenu's items as Qt actions, for the menus the Qt host shows and
// the one it hands to the tray.
#pragma once

#include <QMenu>
#include <map>

class TMenuItem;

// Which item each action stands for.
using TMenuActions = std::map<QAction*, TMenuItem*>;

// Adds the items below parent to the menu, submenus included.
void AddMenuItems(QMenu& to, const TMenuItem& parent, TMenuActions& actions);

// Brings the actions made by AddMenuItems up to date with their items'
// captions, check marks and enabled states. The actions stay the same, so
// that a menu another program shows keeps its items.
void UpdateMenuItems(const TMenuActions& actions);
