/*
 * Keeps menu items in a tree of plain pointers and reports changes to the menu at its root. A
 * setter that alters a value calls Changed, which climbs the FParent links and runs OnChange if
 * the topmost item has FMenu set, as only a popup menu's root has. Popup hands the menu to the
 * host and clicks the item that comes back.
 */
#include "platform/library/Menus.h"

#include <algorithm>

#include "platform/seam/Host.h"

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem() {
  for (TMenuItem* item : FItems) item->FParent = nullptr;
  if (FParent) {
    std::erase(FParent->FItems, this);
    FParent->Changed();
  }
}

void TMenuItem::SetCaption(const std::string& value) {
  if (value == FCaption) return;
  FCaption = value;
  Changed();
}

void TMenuItem::SetChecked(bool value) {
  if (value == FChecked) return;
  FChecked = value;
  // FChecked is already set here, as MarkBeside tests it. Clearing a radio item beside this one
  // calls SetChecked(false), which goes no further, so its OnChange runs before this item's own.
  if (value) MarkBeside();
  if (value && FRadioItem && FParent)
    for (TMenuItem* item : FParent->FItems)
      if (item != this && item->FRadioItem) item->SetChecked(false);
  Changed();
}

void TMenuItem::SetAutoCheck(bool value) {
  if (value == FAutoCheck) return;
  FAutoCheck = value;
  Changed();
}

void TMenuItem::SetRadioItem(bool value) {
  if (value == FRadioItem) return;
  FRadioItem = value;
  Changed();
}

bool TMenuItem::CheckItem() const {
  if (!FItems.empty()) return false;
  return Declared() || FChecked || (FParent && FParent->FChecksBelow);
}

void TMenuItem::MarkBeside() {
  // The flag is not set back when the mark goes, so the items beside keep their boxes.
  if (FChecked && !Declared() && FParent) FParent->FChecksBelow = true;
}

void TMenuItem::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  Changed();
}

void TMenuItem::SetVisible(bool value) {
  if (value == FVisible) return;
  FVisible = value;
  Changed();
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Changed() {
  const TMenuItem* root = this;
  while (root->FParent) root = root->FParent;
  if (root->FMenu && root->FMenu->OnChange) root->FMenu->OnChange(root->FMenu);
}

void TMenuItem::Insert(int index, TMenuItem* item) {
  // Taken out before the clamp, so index counts the list without the item: moving the first of
  // three to 3 clamps to 2, the end.
  if (item->FParent) std::erase(item->FParent->FItems, item);
  item->FParent = this;
  index = std::clamp(index, 0, Count());
  FItems.insert(FItems.begin() + index, item);
  item->MarkBeside();
  Changed();
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
  const auto it = std::find(FItems.begin(), FItems.end(), item);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TMenuItem::Click() {
  if (FAutoCheck) SetChecked(!FChecked);
  if (OnClick) OnClick(this);
}

TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner), FItems(new TMenuItem(this)) {
  FItems->FMenu = this;
}

TPopupMenu::~TPopupMenu() {
  // Cut first, so that items changed or released from here on no longer reach OnChange.
  FItems->FMenu = nullptr;
  if (OnDestroy) OnDestroy(this);
}

void TPopupMenu::Popup(int x, int y) {
  if (OnPopup) OnPopup(this);
  if (TMenuItem* chosen = Host().TrackPopupMenu(*this, x, y)) chosen->Click();
}
