// Menu items and the popup menu.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/base/Classes.h"

// The handler of a component's plain event; the argument is the sender.
using TNotifyEvent = std::function<void(TComponent* sender)>;

class TPopupMenu;

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* owner);
  ~TMenuItem() override;

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& value);
  bool Checked() const { return FChecked; }
  void SetChecked(bool value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  // Choosing the item turns its check mark over before OnClick runs.
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool value);
  // One of a group of choices: checking it clears the marks of the radio
  // items beside it.
  bool RadioItem() const { return FRadioItem; }
  void SetRadioItem(bool value);
  // A check item shows a box for its mark, ticked or not. An auto-check or
  // radio item always is one; any other becomes one when an item beside it
  // of that kind is checked, so that a mark that moves to another item
  // leaves an empty box, not a plain item. An item with items below it
  // opens a submenu, and is never one.
  bool CheckItem() const;

  // The items below this one, in order; the tree does not own them.
  void Add(TMenuItem* item);
  // Puts the item at index, before the item there.
  void Insert(int index, TMenuItem* item);
  // The place of the item below this one, or -1.
  int IndexOf(const TMenuItem* item) const;
  int Count() const { return static_cast<int>(FItems.size()); }
  TMenuItem* Items(int index) const { return FItems[index]; }
  TMenuItem* Parent() const { return FParent; }

  // Turns an auto-check item's mark over, then runs OnClick, as choosing
  // the item from a menu does.
  void Click();
  TNotifyEvent OnClick;

 private:
  friend class TPopupMenu;
  // Tells the menu the item belongs to that it changed.
  void Changed();
  // Whether the item is a check item by its kind alone.
  bool Declared() const { return FAutoCheck || FRadioItem; }
  // The item was checked, or joined a parent checked: a plain item makes
  // those beside it check items.
  void MarkBeside();

  std::string FCaption;
  bool FChecked = false;
  bool FEnabled = true;
  bool FVisible = true;
  bool FAutoCheck = false;
  bool FRadioItem = false;
  bool FChecksBelow = false;  // a plain item below has been checked
  std::vector<TMenuItem*> FItems;
  TMenuItem* FParent = nullptr;
  TPopupMenu* FMenu = nullptr;  // set on a menu's root
};

enum TPopupAlignment { paLeft, paRight, paCenter };

class TPopupMenu : public TComponent {
 public:
  explicit TPopupMenu(TComponent* owner);
  ~TPopupMenu() override;

  // The invisible root whose items are the menu's.
  TMenuItem* Items() const { return FItems; }
  bool AutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool value) { FAutoPopup = value; }
  TPopupAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TPopupAlignment value) { FAlignment = value; }

  // Opens the menu with its top-left corner at the screen point (x, y) and
  // returns when it has closed; the chosen item's OnClick has run by then.
  // OnPopup runs first.
  void Popup(int x, int y);
  TNotifyEvent OnPopup;

  // A view of the menu that another program keeps, such as a tray's,
  // follows it by these: OnChange runs at every change of an item (its
  // caption, check mark, enabled or visible state, or the items below
  // it), OnDestroy as the menu ends. The sender is the menu.
  TNotifyEvent OnChange;
  TNotifyEvent OnDestroy;

 private:
  friend class TMenuItem;
  TMenuItem* FItems;
  bool FAutoPopup = true;
  TPopupAlignment FAlignment = paLeft;
};
