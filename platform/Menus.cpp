/*
 * Links menu items into a tree and runs a popup menu: the popup handler goes first, so it can
 * still adjust the items, then the host tracks the menu and the chosen item, if there is one, is
 * clicked.
 */
#include "platform/Menus.h"

#include <algorithm>

#include "platform/Host.h"

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem() {
  // Children are unlinked first, because those this item owns are deleted later, in the base
  // destructor, when FItems is already gone.
  for (TMenuItem* item : FItems) item->FParent = nullptr;
  if (FParent) std::erase(FParent->FItems, this);
}

void TMenuItem::Add(TMenuItem* item) {
  if (item->FParent) std::erase(item->FParent->FItems, item);
  item->FParent = this;
  FItems.push_back(item);
}

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}

TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner), FItems(new TMenuItem(this)) {}

void TPopupMenu::Popup(int x, int y) {
  if (OnPopup) OnPopup(this);
  if (TMenuItem* chosen = Host().TrackPopupMenu(*this, x, y)) chosen->Click();
}
