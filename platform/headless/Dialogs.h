// The simulated desktop's popup menus and message boxes. The test answers
// them: its handlers run while the menu or box is open, inside its nested
// message loop; without one a menu is dismissed and a box answered with OK.
// A greyed item that the test chooses is not chosen, as on a real menu.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/base/Messages.h"
#include "platform/base/Types.h"

class TMenuItem;
class TMessageQueue;
class TPopupMenu;

// A popup menu while it is open: the test reads it and chooses an item or
// leaves it, which dismisses it.
class TOpenMenu {
 public:
  TOpenMenu(TPopupMenu& menu, TPoint at) : FMenu(menu), FAt(at) {}
  TPopupMenu& Menu() const { return FMenu; }
  TPoint At() const { return FAt; }
  // The item of this caption path ({"ウィンドウ", "標準"}), or none.
  TMenuItem* Find(std::initializer_list<std::string> path) const;
  void Choose(TMenuItem* item) { FChosen = item; }
  void Choose(std::initializer_list<std::string> path);
  TMenuItem* Chosen() const { return FChosen; }

 private:
  TPopupMenu& FMenu;
  TPoint FAt;
  TMenuItem* FChosen = nullptr;
};

struct TBoxRecord {
  THandle Owner = 0;
  std::string Text;
  std::string Caption;
  unsigned Flags = 0;
};

class TDialogs {
 public:
  explicit TDialogs(TMessageQueue& queue) : FQueue(queue) {}

  void OnMenu(std::function<void(TOpenMenu&)> handler) { FMenuHandler = std::move(handler); }
  void OnBox(std::function<void(const TBoxRecord&)> handler) { FBoxHandler = std::move(handler); }
  const std::vector<TBoxRecord>& Boxes() const { return FBoxes; }
  int MenusOpened() const { return FMenusOpened; }
  TPoint LastMenuPoint() const { return FLastMenuPoint; }

  // Shows the menu at a screen point; the item chosen, or none.
  TMenuItem* TrackPopupMenu(TPopupMenu& menu, int x, int y);
  // Shows the box; IDOK.
  int MessageBox(THandle owner, const std::string& text, const std::string& caption,
                 unsigned flags);

 private:
  TMessageQueue& FQueue;
  std::function<void(TOpenMenu&)> FMenuHandler;
  std::function<void(const TBoxRecord&)> FBoxHandler;
  std::vector<TBoxRecord> FBoxes;
  int FMenusOpened = 0;
  TPoint FLastMenuPoint;
};
