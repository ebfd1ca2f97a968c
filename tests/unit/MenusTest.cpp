#include <gtest/gtest.h>

#include <memory>
#include <string>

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
  delete Normal;
  EXPECT_EQ(viewer.Changes, 6);
  EXPECT_EQ(Window->Count(), 3);

  // An item not in the menu is nobody's business.
  TMenuItem loose(nullptr);
  loose.SetCaption("x");
  EXPECT_EQ(viewer.Changes, 6);

  EXPECT_FALSE(viewer.Gone);
  delete Menu;
  EXPECT_TRUE(viewer.Gone);
  const int before = viewer.Changes;
  Show->SetCaption("表示");  // its menu is gone: no one to tell
  EXPECT_EQ(viewer.Changes, before);
}

}  // namespace
