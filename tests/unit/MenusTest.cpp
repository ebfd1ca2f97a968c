#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/library/Menus.h"

namespace {

// Counts what a viewer of the menu is told.
struct TCountingViewer {
  int Changes = 0;
  bool Gone = false;
  void Watch(TPopupMenu& menu) {
    menu.OnChange = [this](TComponent*) { ++Changes; };
    menu.OnDestroy = [this](TComponent*) { Gone = true; };
  }
};

// A menu of the clock's shape: an item, and a submenu of three.
struct TMenuFixture : testing::Test {
  TComponent Owner{nullptr};
  TPopupMenu* Menu = new TPopupMenu(&Owner);
  TMenuItem* Show = new TMenuItem(&Owner);
  TMenuItem* Window = new TMenuItem(&Owner);
  TMenuItem* Top = new TMenuItem(&Owner);
  TMenuItem* Normal = new TMenuItem(&Owner);
  TMenuItem* Bottom = new TMenuItem(&Owner);

  TMenuFixture() {
    Menu->Items()->Add(Show);
    Menu->Items()->Add(Window);
    for (TMenuItem* item : {Top, Normal, Bottom}) Window->Add(item);
  }
};

using MenuItem = TMenuFixture;

// A check mark that moves from one item to another leaves a check item
// behind, not a plain one; items of menus without marks stay plain.
TEST_F(MenuItem, ItemsOfAMenuWithAMarkStayCheckItemsWhenTheMarkMoves) {
  for (TMenuItem* item : {Show, Window, Top, Normal, Bottom}) EXPECT_FALSE(item->CheckItem());
  Normal->SetChecked(true);
  EXPECT_TRUE(Top->CheckItem());
  EXPECT_TRUE(Normal->CheckItem());
  EXPECT_TRUE(Bottom->CheckItem());
  EXPECT_FALSE(Show->CheckItem());
  EXPECT_FALSE(Window->CheckItem());
  Normal->SetChecked(false);
  Top->SetChecked(true);
  EXPECT_TRUE(Normal->CheckItem());
  EXPECT_FALSE(Normal->Checked());
  Top->SetChecked(false);
  EXPECT_TRUE(Top->CheckItem());

  // Checked before it joins the menu.
  TMenuItem* late = new TMenuItem(&Owner);
  late->SetChecked(true);
  TMenuItem* other = new TMenuItem(&Owner);
  Show->Add(other);
  Show->Add(late);
  EXPECT_TRUE(other->CheckItem());
}

// Beside a checked item, an item that opens a submenu shows no box: a list
// split in groups, its one mark inside a group.
TEST_F(MenuItem, AnItemWithASubmenuIsNoCheckItem) {
  TMenuItem* group = new TMenuItem(&Owner);
  TMenuItem* inGroup = new TMenuItem(&Owner);
  Window->Add(group);
  group->Add(inGroup);
  Top->SetChecked(true);
  EXPECT_TRUE(Normal->CheckItem());
  EXPECT_FALSE(group->CheckItem());
  inGroup->SetChecked(true);
  EXPECT_FALSE(group->CheckItem());
  EXPECT_TRUE(inGroup->CheckItem());
}

// An auto-check item and radio items are check items by their kind, ticked
// or not, and a mark of theirs makes no plain item beside them one: in a
// menu of a check item, a submenu and a plain item, the plain item stays
// plain.
TEST_F(MenuItem, AutoCheckAndRadioItemsAreCheckItemsByTheirKindAlone) {
  TMenuItem* autoCheck = new TMenuItem(&Owner);
  TMenuItem* plain = new TMenuItem(&Owner);
  Show->Add(autoCheck);
  Show->Add(plain);
  autoCheck->SetAutoCheck(true);
  EXPECT_TRUE(autoCheck->CheckItem());
  autoCheck->SetChecked(true);
  EXPECT_FALSE(plain->CheckItem());

  for (TMenuItem* item : {Normal, Bottom}) item->SetRadioItem(true);
  EXPECT_TRUE(Normal->CheckItem());
  EXPECT_TRUE(Bottom->CheckItem());
  Bottom->SetChecked(true);
  EXPECT_FALSE(Top->CheckItem());
}

// Choosing an auto-check item turns its mark over before its handler runs.
TEST_F(MenuItem, ChoosingAnAutoCheckItemTurnsItsMarkOverFirst) {
  Top->SetAutoCheck(true);
  std::vector<bool> seen;
  Top->OnClick = [&](TComponent*) { seen.push_back(Top->Checked()); };
  Top->Click();
  Top->Click();
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  Normal->OnClick = [&](TComponent*) { seen.push_back(Normal->Checked()); };
  Normal->Click();
  EXPECT_EQ(seen.back(), false) << "a plain item's mark is its handler's to set";
}

// Checking a radio item clears the other radio items beside it, and only
// them; clearing it leaves the group with none.
TEST_F(MenuItem, CheckingARadioItemClearsTheRadioItemsBesideIt) {
  TMenuItem* independent = new TMenuItem(&Owner);
  Window->Add(independent);
  independent->SetChecked(true);
  for (TMenuItem* item : {Top, Normal, Bottom}) item->SetRadioItem(true);
  Top->SetChecked(true);
  Normal->SetChecked(true);
  EXPECT_FALSE(Top->Checked());
  EXPECT_TRUE(Normal->Checked());
  Bottom->SetChecked(true);
  EXPECT_FALSE(Normal->Checked());
  EXPECT_TRUE(independent->Checked()) << "not a radio item: not of the group";
  Bottom->SetChecked(false);
  for (TMenuItem* item : {Top, Normal, Bottom}) EXPECT_FALSE(item->Checked());
}

// A viewer hears of every change once, of nothing that changes nothing, and
// of the menu's end.
TEST_F(MenuItem, TheMenusViewerIsToldOfEachChangeAndOfItsEnd) {
  TCountingViewer viewer;
  viewer.Watch(*Menu);
  Show->SetCaption("非表示");
  Show->SetCaption("非表示");
  Top->SetChecked(true);
  Top->SetChecked(true);
  Bottom->SetEnabled(false);
  Bottom->SetVisible(false);
  EXPECT_EQ(viewer.Changes, 4);
  Window->Add(new TMenuItem(&Owner));
  EXPECT_EQ(viewer.Changes, 5);
  Menu->Items()->Insert(1, new TMenuItem(&Owner));
  EXPECT_EQ(viewer.Changes, 6) << "an item put in at a place is a change too";
  delete Normal;
  EXPECT_EQ(viewer.Changes, 7);
  EXPECT_EQ(Window->Count(), 3);

  // An item not in the menu is nobody's business.
  TMenuItem loose(nullptr);
  loose.SetCaption("x");
  EXPECT_EQ(viewer.Changes, 7);

  EXPECT_FALSE(viewer.Gone);
  delete Menu;
  EXPECT_TRUE(viewer.Gone);
  const int before = viewer.Changes;
  Show->SetCaption("表示");  // its menu is gone: no one to tell
  EXPECT_EQ(viewer.Changes, before);
}

}  // namespace
