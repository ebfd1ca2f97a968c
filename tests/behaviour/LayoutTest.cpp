// The clock window as its stored layout leaves it, and as its constructor
// leaves it.
#include "behaviour/ClockFixture.h"

namespace {

// Keeps one simulated process open for the whole test, so each test can build TMorvaneForm1 itself
// and inspect it without running MorvaneMain or its message loop.
class LayoutTest : public ClockTest {
 protected:
  // Process holds a reference to Desktop, a member of the base class. Desktop therefore exists
  // before Process and outlives it. A form local to a test body is gone before either is torn
  // down.
  LayoutTest() : Process(Desktop) {}
  TClockProcess Process;
};

// Building the form with TStoredLayoutOnly shows the values before the rest of the constructor
// changes them: the client width is 108 here but 75 after full construction, and the image list is
// still empty instead of holding six poses.
TEST_F(LayoutTest, ValuesInForceAfterLoading) {
  TMorvaneForm1 form(nullptr, TStoredLayoutOnly{});
  EXPECT_EQ(form.ClientWidth(), 108);
  EXPECT_EQ(form.ClientHeight(), 150);
  EXPECT_EQ(form.Color(), clBlack);
  EXPECT_EQ(form.BorderStyle(), bsNone);
  EXPECT_EQ(form.Position(), poDefault);
  EXPECT_EQ(form.Caption(), DisplayName);
  EXPECT_EQ(form.Font().Name, "ＭＳ Ｐゴシック");
  EXPECT_EQ(form.PopupMenu(), form.PopupMenu1);

  EXPECT_EQ(form.BitmapLabel1->Caption(), "12:35");
  // The fixture's clock stands at 12:35 on the 20th, so 13 is text from the layout and not a value
  // read from the clock.
  EXPECT_EQ(form.BitmapLabel2->Caption(), "13");
  // The widths fit whole cells of 12: 68 - 8 = 60 for the five characters of 12:35, and 48 - 24 =
  // 24 for the two of 13. The heights, 26 and 25, are less than the 30 of a cell, so the glyphs
  // are squeezed vertically.
  EXPECT_EQ(form.BitmapLabel1->BoundsRect(), Rect(8, 102, 68, 128));
  EXPECT_EQ(form.BitmapLabel2->BoundsRect(), Rect(24, 18, 48, 43));
  for (const TBitmapLabel* label : {form.BitmapLabel1, form.BitmapLabel2}) {
    // A strip 132 pixels wide holds eleven glyphs, the ten digits and the colon, and 132 / 11 =
    // 12.
    EXPECT_EQ(label->CellWidth(), 12);  // computed by the glyph string's write
    EXPECT_EQ(label->CellHeight(), 30);
    EXPECT_FALSE(label->AutoSize());
    EXPECT_EQ(label->StretchMode(), (TStretchMode{smHorizontal, smVertical}));
    EXPECT_EQ(label->Color(), clBlack);
    EXPECT_EQ(label->PopupMenu(), form.PopupMenu1);
  }
  // The first check compares pointers and the second compares pixels: the labels show the same
  // picture but hold separate bitmap objects.
  EXPECT_NE(form.BitmapLabel1->BaseBitmap(), form.BitmapLabel2->BaseBitmap());
  EXPECT_TRUE(form.BitmapLabel1->BaseBitmap()->SamePixels(*form.BitmapLabel2->BaseBitmap()));

  EXPECT_EQ(form.ImageList1->Width(), 16);
  EXPECT_EQ(form.ImageList1->Height(), 16);
  EXPECT_EQ(form.ImageList1->Count(), 0);
  EXPECT_TRUE(form.ImageList1->Masked());
  EXPECT_FALSE(form.Image1->Visible());
  EXPECT_FALSE(form.Image2->Visible());
  EXPECT_EQ(form.Image1->BoundsRect(), Rect(0, 0, 75, 150));
  // The size is 55 x 300, six pose cells of 55 x 50 stacked in one column.
  EXPECT_EQ(form.Image2->BoundsRect(), Rect(74, 5, 129, 305));
  EXPECT_EQ(form.Timer1->Interval(), 1000u);
  EXPECT_TRUE(form.Timer1->Enabled());

  // The menu: the seven items in their nesting, the settings submenu between
  // top and K4, none checked.
  const TMenuItem* root = form.PopupMenu1->Items();
  // The counts are asserted, not merely expected, so that a short menu ends the test before Items
  // is called with an index it lacks.
  ASSERT_EQ(root->Count(), 5);
  EXPECT_EQ(root->Items(0), form.Show);
  EXPECT_EQ(root->Items(1), form.top);
  EXPECT_EQ(root->Items(2), form.Settings);
  EXPECT_EQ(root->Items(3), form.K4);
  EXPECT_EQ(root->Items(4), form.Exit);
  ASSERT_EQ(form.top->Count(), 3);
  EXPECT_EQ(form.top->Items(0), form.K1);
  EXPECT_EQ(form.top->Items(2), form.K3);
  const std::vector<TMenuItem*> settings = {form.S1, form.S2, form.S3, form.S4};
  ASSERT_EQ(form.Settings->Count(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(form.Settings->Items(i), settings[i]) << i;
  const std::vector<TMenuItem*> sizes = {form.Z0, form.Z1, form.Z2, form.Z3};
  ASSERT_EQ(form.S2->Count(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(form.S2->Items(i), sizes[i]) << i;
  ASSERT_EQ(form.S4->Count(), 2);
  EXPECT_EQ(form.S4->Items(0), form.L1);
  EXPECT_EQ(form.S4->Items(1), form.L2);
  const std::pair<TMenuItem*, const char*> captions[] = {
      {form.Show, "表示"},
      {form.top, "ウィンドウ"},
      {form.K1, "常に手前に表示"},
      {form.K2, "標準"},
      {form.K3, "壁紙に貼り付ける"},
      {form.Settings, "設定"},
      {form.S1, "ログイン時に起動"},
      {form.S2, "大きさ"},
      {form.Z0, "自動"},
      {form.Z1, "1 倍"},
      {form.Z2, "2 倍"},
      {form.Z3, "3 倍"},
      {form.S3, "キャラクターのフォルダーを開く"},
      {form.S4, "言語 / Language"},
      {form.L1, "日本語"},
      {form.L2, "English"},
      {form.K4, "バージョン情報"},
      {form.Exit, "終了"}};
  for (const auto& [item, caption] : captions) {
    EXPECT_EQ(item->Caption(), caption);
    EXPECT_FALSE(item->Checked()) << caption;
    EXPECT_TRUE(item->Enabled() && item->Visible()) << caption;
    // An item has either children or a click handler, never both or neither: K1 has no children
    // and needs a handler, while top has three children and must have none.
    EXPECT_EQ(item->OnClick == nullptr, item->Count() > 0) << caption;
  }
  // The placements are independent check marks; the start at log-in turns
  // its own over; size and language are each a group of radio items.
  for (TMenuItem* item : {form.K1, form.K2, form.K3, form.S1, form.S3})
    EXPECT_FALSE(item->RadioItem()) << item->Caption();
  for (TMenuItem* item : {form.Z0, form.Z1, form.Z2, form.Z3, form.L1, form.L2})
    EXPECT_TRUE(item->RadioItem()) << item->Caption();
  EXPECT_TRUE(form.S1->AutoCheck());
  EXPECT_FALSE(form.S3->CheckItem()) << "opening the folder is no choice to tick";
  EXPECT_FALSE(form.top->OnClick);
  EXPECT_TRUE(form.PopupMenu1->AutoPopup());
  EXPECT_EQ(form.PopupMenu1->Alignment(), paLeft);
}

TEST_F(LayoutTest, ConstructorComposesTheSixPoses) {
  TMorvaneForm1 form(nullptr);
  EXPECT_EQ(form.ClientWidth(), 75);
  EXPECT_EQ(form.ClientHeight(), 150);
  ASSERT_EQ(form.ImageList1->Count(), 6);
  for (int i = 0; i < 6; ++i) {
    TBitmap expected;
    // The expected picture is pasted together here from the same artwork bytes, separately from
    // the form's own code. For pose 2, rows 100 to 149 of the pose strip land at (10, 45).
    Art.LoadPoseImage(i, expected);
    EXPECT_TRUE(form.ImageList1->Image(i).SamePixels(expected)) << "pose " << i;
  }
  // A pure black pixel of a pose is not drawn; the darkest grey is.
  TBitmap target(75, 150);
  // The marker is neither black nor a colour of the artwork, whose coloured pixels all have a red
  // of at least 93, so a marker left in place proves that nothing was drawn there.
  const TPixel marker = RGBPixel(1, 2, 3);
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 75; ++x) target.ScanLine(y)[x] = marker;
  form.ImageList1->Draw(target.Canvas(), 0, 0, 0);
  EXPECT_EQ(target.Pixel(0, 0), marker);    // black margin of the character
  EXPECT_EQ(target.Pixel(10, 45), marker);  // black corner of the cell
  // Row 120 lies below the pasted cell, which ends at row 94, so this is a coloured pixel of the
  // character: RGB (120, 160, 20).
  EXPECT_EQ(target.Pixel(30, 120), form.ImageList1->Image(0).Pixel(30, 120));
  // The events were bound, with nothing run yet.
  EXPECT_FALSE(Desktop.Tray().Icon());
  EXPECT_TRUE(form.OnCreate && form.OnClose && form.OnPaint && form.OnActivate);
}

// The handlers are called directly, since the form has no window to receive a click. Each of the
// three controls gets all three buttons.
TEST_F(LayoutTest, BitmapLabelMouseDownChangesNothing) {
  TMorvaneForm1 form(nullptr);
  for (TControl* control :
       std::initializer_list<TControl*>{form.Image1, form.BitmapLabel1, form.BitmapLabel2})
    for (TMouseButton button : {mbLeft, mbRight, mbMiddle}) {
      ASSERT_TRUE(control->OnMouseDown);
      control->OnMouseDown(control, button, TShiftState{}, 3, 4);
    }
  EXPECT_EQ(form.BitmapLabel1->Caption(), "12:35");
  EXPECT_FALSE(form.HandleAllocated());  // nothing came on screen
  EXPECT_TRUE(Desktop.Dialogs().Boxes().empty());
}

}  // namespace
