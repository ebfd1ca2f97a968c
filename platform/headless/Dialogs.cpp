/*
 * Runs a popup menu or a message box as one blocking call. The test's handler answers first, then
 * the waiting messages are processed, and only then is the result read. For a menu that is the
 * item chosen last, for a box it is fixed.
 */
#include "platform/headless/Dialogs.h"

#include <stdexcept>

#include "platform/headless/MessageQueue.h"
#include "platform/library/Menus.h"

namespace {

// Hidden items are skipped and the first visible match wins at each level; an empty path gives the
// parent itself.
TMenuItem* FindItem(TMenuItem* parent, std::initializer_list<std::string> path) {
  TMenuItem* item = parent;
  for (const std::string& caption : path) {
    TMenuItem* next = nullptr;
    for (int i = 0; i < item->Count() && !next; ++i)
      if (item->Items(i)->Caption() == caption && item->Items(i)->Visible()) next = item->Items(i);
    if (!next) return nullptr;
    item = next;
  }
  return item;
}

}  // namespace

TMenuItem* TOpenMenu::Find(std::initializer_list<std::string> path) const {
  return FindItem(FMenu.Items(), path);
}

void TOpenMenu::Choose(std::initializer_list<std::string> path) {
  TMenuItem* item = Find(path);
  // Thrown so that a wrong caption does not pass for a dismissed menu.
  if (!item) throw std::logic_error("no such menu item");
  FChosen = item;
}

TMenuItem* TDialogs::TrackPopupMenu(TPopupMenu& menu, int x, int y) {
  ++FMenusOpened;
  FLastMenuPoint = TPoint{x, y};
  TOpenMenu open(menu, FLastMenuPoint);
  if (FMenuHandler) FMenuHandler(open);
  FQueue.ProcessMessages();
  // A greyed item, or one in a greyed submenu, cannot be chosen.
  for (const TMenuItem* item = open.Chosen(); item; item = item->Parent())
    if (!item->Enabled()) return nullptr;
  return open.Chosen();
}

int TDialogs::MessageBox(THandle owner, const std::string& text, const std::string& caption,
                         unsigned flags) {
  FBoxes.push_back(TBoxRecord{owner, text, caption, flags});
  if (FBoxHandler) FBoxHandler(FBoxes.back());
  FQueue.ProcessMessages();
  return IDOK;
}
