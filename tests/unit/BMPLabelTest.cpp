/*
 * Paints a bitmap-font label into an off-screen frame and compares the result, pixel by pixel,
 * with the strip its glyphs are cut from. The fixture puts one label on a recording parent:
 * setters leave repaint requests in Parent.Requests, and Paint starts the frame from Marker before
 * the label draws. Set-up order matters, because filling the label's strip in place goes unnoticed
 * until a new glyph string or bitmap is written. Sizes chosen by auto-size appear only after a
 * paint.
 */
#include "controls/BMPLabel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/LabelExpectation.h"
#include "unit/TestSupport.h"

namespace {

// Its blue of 0x56 differs from the 0x80 of strip pixels, and it is not black, so undrawn, glyph
// and background pixels cannot be confused.
constexpr TPixel Marker = RGBPixel(0x12, 0x34, 0x56);  // what the parent painted
// Eleven glyphs, so a strip 132 wide gives cells of 132 / 11 = 12 columns; the colon is cell 10
// and starts at column 120.
const std::string Digits = "0123456789:";

// A strip of cells 12 x 30 in which every pixel differs from every other and
// from black, so a pixel on screen tells exactly where it came from.
TPixel StripPixel(int x, int y) { return RGBPixel(1 + x, 1 + y, 0x80); }

void FillStrip(TBitmap& strip, int width, int height) {
  strip.SetSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) strip.ScanLine(y)[x] = StripPixel(x, y);
}

class BitmapLabelTest : public ::testing::Test {
 protected:
  BitmapLabelTest() {
    Label = new TBitmapLabel(&Parent);
    Label->SetParent(&Parent);
  }

  // Sets the label up the way the clock's labels are: the strip in place
  // before the glyph string, auto-size off, stretched both ways.
  void MakeClockLabel(int left, int top, int width, int height, const std::string& caption) {
    Label->SetBounds(left, top, width, height);
    Label->SetAutoSize(false);
    FillStrip(*Label->BaseBitmap(), 132, 30);
    // Comes after the strip is filled, because this write divides the strip into cells. On a
    // second call with the same string it is an equal write and changes nothing, so a test that
    // swaps the strip has to write an empty string first.
    Label->SetBitmapString(Digits);
    Label->SetCaption(caption);
    Label->SetStretchMode({smHorizontal, smVertical});
  }

  void Paint() { Parent.PaintFrame(Frame, Marker); }

  // Right and Bottom are exclusive, and an empty rectangle such as Rect(48, 0, 48, 40) passes
  // without reading a pixel, so callers may pass margins of zero width.
  bool FrameUntouchedIn(const TRect& r) const {
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x)
        if (Frame.Pixel(x, y) != Marker) return false;
    return true;
  }

  TRecordingParent Parent;
  TBitmapLabel* Label;
  TBitmap Frame;
};

TEST_F(BitmapLabelTest, StartsAsConstructed) {
  EXPECT_TRUE(Label->AutoSize());
  EXPECT_TRUE(Label->StretchMode().Empty());
  EXPECT_EQ(Label->Width(), 100);
  EXPECT_EQ(Label->Height(), 20);
  EXPECT_TRUE(Label->ControlStyle().Contains(csOpaque));
  EXPECT_TRUE(Label->Visible());
  EXPECT_TRUE(Label->ParentColor());
  EXPECT_EQ(Label->Color(), clBlack);  // taken from the parent
  EXPECT_TRUE(Label->BaseBitmap()->Empty());
  EXPECT_EQ(Label->CellWidth(), 0);
  EXPECT_EQ(Label->CellHeight(), 0);
  EXPECT_TRUE(Label->Caption().empty());
  EXPECT_TRUE(Label->BitmapString().empty());

  TBitmapLabel loose(nullptr);
  EXPECT_EQ(loose.Color(), clWindow);
}

// Worked example of the clock: "12:35" into 60 x 26 and "13" into 24 x 25.
// The expectation is built from the rules, not from the drawing code: each
// glyph keeps its 12 columns, rows below the label's height are lost and come
// back in the label colour, and the 30 rows are sampled at the centre of each
// of the label's rows.
struct WorkedExample {
  const char* Name;
  TRect Bounds;
  std::string Caption;
};
void PrintTo(const WorkedExample& example, std::ostream* os) { *os << example.Name; }

class BitmapLabelWorkedExample : public BitmapLabelTest,
                                 public ::testing::WithParamInterface<WorkedExample> {};

TEST_P(BitmapLabelWorkedExample, MatchesPixelForPixel) {
  const WorkedExample& example = GetParam();
  const TRect& b = example.Bounds;
  // The caption's natural width equals the label's here, 5 * 12 = 60 and 2 * 12 = 24, so only the
  // rows are rescaled. With 26 rows, label row 22 samples at 22.5 * 30 / 26 = 25.96, strip row 25,
  // the last one kept; rows 23 to 25 sample below it and show the label colour.
  MakeClockLabel(b.Left, b.Top, b.Width(), b.Height(), example.Caption);
  Paint();

  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      ASSERT_EQ(Frame.Pixel(b.Left + x, b.Top + y),
                ExpectedLabelPixel(*Label->BaseBitmap(), Digits, example.Caption, b.Width(),
                                   b.Height(), ColorToPixel(clBlack), x, y))
          << "at " << x << "," << y;
  // Nothing outside the label's bounds was touched.
  EXPECT_TRUE(FrameUntouchedIn(Rect(0, 0, 75, b.Top)));
  EXPECT_TRUE(FrameUntouchedIn(Rect(0, b.Bottom, 75, 150)));
  EXPECT_TRUE(FrameUntouchedIn(Rect(0, b.Top, b.Left, b.Bottom)));
  EXPECT_TRUE(FrameUntouchedIn(Rect(b.Right, b.Top, 75, b.Bottom)));
  EXPECT_EQ(Label->BoundsRect(), b);  // stretching never resizes
}

INSTANTIATE_TEST_SUITE_P(ClockLabels, BitmapLabelWorkedExample,
                         ::testing::Values(WorkedExample{"Time", Rect(7, 102, 67, 128), "12:35"},
                                           WorkedExample{"Day", Rect(25, 18, 49, 43), "13"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(BitmapLabelTest, EqualWritesDoNothing) {
  MakeClockLabel(7, 102, 60, 26, "12:35");
  // Drops the requests made by the set-up, so that what is left comes from the equal writes.
  Parent.Requests.clear();
  Label->SetAutoSize(Label->AutoSize());
  Label->SetStretchMode(Label->StretchMode());
  Label->SetBaseBitmap(Label->BaseBitmap());
  Label->SetBitmapString(std::string(Digits));
  Label->SetCaption(std::string("12:35"));
  EXPECT_TRUE(Parent.Requests.empty());
  EXPECT_EQ(Label->CellWidth(), 12);
  EXPECT_FALSE(Label->AutoSize());
}

TEST_F(BitmapLabelTest, WritesInvalidateOnlyStretchModeErases) {
  // Taken once for the whole list: auto-size is on at first, but resizing waits for a paint and
  // none happens here.
  const TRect bounds = Label->BoundsRect();
  const TRecordingParent::Request plain{bounds, false};
  const TRecordingParent::Request erasing{bounds, true};
  TBitmap strip(24, 10);

  // Run in this order on one label. Each write must differ from what is already set, since an
  // equal write would leave no request, and auto-size goes off before the stretch mode is set, so
  // that write changes one property alone.
  const std::vector<std::pair<std::function<void()>, TRecordingParent::Request>> writes = {
      {[&] { Label->SetCaption("1"); }, plain},
      {[&] { Label->SetBitmapString("01"); }, plain},
      {[&] { Label->SetBaseBitmap(&strip); }, plain},
      {[&] { Label->SetAutoSize(false); }, plain},
      {[&] { Label->SetStretchMode({smVertical}); }, erasing},
      {[&] { Label->SetText("inherited text"); }, plain},
  };
  for (const auto& [write, expected] : writes) {
    Parent.Requests.clear();
    write();
    ASSERT_EQ(Parent.Requests.size(), 1u);
    EXPECT_EQ(Parent.Requests[0], expected);
    EXPECT_TRUE(Label->ControlStyle().Contains(csOpaque));
  }
  // The inherited text is separate from the caption and never drawn.
  EXPECT_EQ(Label->Caption(), "1");
}

TEST_F(BitmapLabelTest, AutoSizeAndStretchModeExcludeEachOther) {
  struct Case {
    const char* name;
    bool autoSize;
    TStretchMode stretch;
    std::function<void(TBitmapLabel&)> write;
    bool expectAutoSize;
    TStretchMode expectStretch;
  };
  const std::vector<Case> cases = {
      {"stretch clears auto-size", true, {}, [](auto& l) { l.SetStretchMode({smVertical}); },
       false, {smVertical}},
      {"auto-size clears stretch", false, {smHorizontal}, [](auto& l) { l.SetAutoSize(true); },
       true, {}},
      {"empty stretch keeps auto-size", true, {}, [](auto& l) {
         // Passes through both rules: the stretch turns auto-size off, auto-size empties the
         // stretch, and writing the empty mode then leaves auto-size on.
         l.SetStretchMode({smHorizontal});
         l.SetAutoSize(true);
         l.SetStretchMode({});
       },
       true, {}},
      {"auto-size off keeps stretch", false, {smHorizontal, smVertical},
       [](auto& l) { l.SetAutoSize(false); }, false, {smHorizontal, smVertical}},
      {"empty stretch while auto-size off", false, {smHorizontal},
       [](auto& l) { l.SetStretchMode({}); }, false, {}},
  };
  for (const Case& c : cases) {
    TBitmapLabel label(nullptr);
    label.SetAutoSize(c.autoSize);
    label.SetStretchMode(c.stretch);
    ASSERT_EQ(label.AutoSize(), c.autoSize) << c.name;
    c.write(label);
    EXPECT_EQ(label.AutoSize(), c.expectAutoSize) << c.name;
    EXPECT_EQ(label.StretchMode(), c.expectStretch) << c.name;
    EXPECT_FALSE(label.AutoSize() && !label.StretchMode().Empty()) << c.name;
  }
}

TEST_F(BitmapLabelTest, TinyControlGrowsToMinimumAtPaint) {
  struct Case {
    int width, height, expectWidth, expectHeight;
  };
  // Growth needs both sides to be small: 3 x 30 and 30 x 3 stay as they are, while 3 x 3 and 4 x 4
  // become 5 x 10. At 5 x 4 the width is already enough, so even the low height is kept.
  for (const Case& c : {Case{3, 3, 5, 10}, Case{3, 30, 3, 30}, Case{30, 3, 30, 3},
                        Case{4, 4, 5, 10}, Case{5, 4, 5, 4}}) {
    Label->SetAutoSize(false);
    Label->SetBounds(0, 0, c.width, c.height);
    Paint();
    EXPECT_EQ(Label->Width(), c.expectWidth) << c.width << "x" << c.height;
    EXPECT_EQ(Label->Height(), c.expectHeight) << c.width << "x" << c.height;
  }
}

// A caption with nothing to show draws nothing at all, whatever the mode:
// the frame keeps what the parent painted.
TEST_F(BitmapLabelTest, NothingToShowDrawsNothing) {
  for (const std::string caption : {"", "abc"}) {
    for (const TStretchMode mode :
         {TStretchMode{}, TStretchMode{smHorizontal}, TStretchMode{smVertical},
          TStretchMode{smHorizontal, smVertical}}) {
      MakeClockLabel(7, 102, 60, 26, caption);
      Label->SetStretchMode(mode);
      Paint();
      EXPECT_TRUE(FrameUntouchedIn(Label->BoundsRect())) << caption << " " << int(mode.Bits());
    }
  }
}

TEST_F(BitmapLabelTest, AutoSizeTakesTheRenderedSize) {
  struct Case {
    std::string caption;
    int width, height;
  };
  // Five glyphs give 5 * 12 = 60 columns. A caption of unknown bytes adds up to width 0 but still
  // has the cell's height of 30, while the empty caption is a case of its own, 5 x 20.
  for (const Case& c : {Case{"", 5, 20}, Case{"12:35", 60, 30}, Case{"abc", 0, 30}}) {
    MakeClockLabel(0, 0, 40, 26, c.caption);
    // Must follow MakeClockLabel, which ends by setting a stretch mode; the other way round, that
    // would turn auto-size off again.
    Label->SetAutoSize(true);
    Paint();
    EXPECT_EQ(Label->Width(), c.width) << c.caption;
    EXPECT_EQ(Label->Height(), c.height) << c.caption;
  }
}

TEST_F(BitmapLabelTest, AutoSizedLabelShowsNaturalCellsAfterTheResizeRepaint) {
  MakeClockLabel(0, 0, 40, 26, "12:35");
  Label->SetAutoSize(true);
  Paint();  // resizes to 60 x 30, drawing clipped to the old 40 x 26
  Paint();  // the repaint the resize asked for
  const std::string cells = "12:35";
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) {
      // At x = 30 the glyph is cells[2], the colon, which is cell 10. The column inside it is 30 %
      // 12 = 6, so strip column 126 is expected.
      const int cell = static_cast<int>(Digits.find(cells[x / 12]));
      ASSERT_EQ(Frame.Pixel(x, y), StripPixel(cell * 12 + x % 12, y)) << x << "," << y;
    }
  EXPECT_TRUE(FrameUntouchedIn(Rect(60, 0, 75, 30)));
}

TEST_F(BitmapLabelTest, ResizeDuringPaintStaysClippedToOldBounds) {
  MakeClockLabel(0, 0, 40, 26, "12:35");
  Label->SetAutoSize(true);
  Parent.Requests.clear();
  Paint();
  // The label is 60 x 30 by the time Paint returns, yet neither the columns from 40 on nor the
  // rows from 26 on may show any of it.
  EXPECT_TRUE(FrameUntouchedIn(Rect(40, 0, 75, 30)));
  EXPECT_TRUE(FrameUntouchedIn(Rect(0, 26, 40, 30)));
  // The resize asked the parent to repaint the new bounds.
  ASSERT_FALSE(Parent.Requests.empty());
  EXPECT_EQ(Parent.Requests.back().Rect, Rect(0, 0, 60, 30));
}

TEST_F(BitmapLabelTest, AlignedAutoSizeDrawsNaturalSizeAtTopLeft) {
  MakeClockLabel(0, 0, 70, 40, "1");
  Label->SetAutoSize(true);
  // An aligned label keeps the size it has, so auto-size must not shrink 70 x 40 to the 12 x 30 of
  // its caption.
  Label->SetAlign(alClient);
  Paint();
  EXPECT_EQ(Label->Width(), 70);
  EXPECT_EQ(Label->Height(), 40);
  EXPECT_EQ(Frame.Pixel(0, 0), StripPixel(12, 0));
  EXPECT_EQ(Frame.Pixel(11, 29), StripPixel(23, 29));
  EXPECT_TRUE(FrameUntouchedIn(Rect(12, 0, 70, 40)));
  EXPECT_TRUE(FrameUntouchedIn(Rect(0, 30, 12, 40)));
}

TEST_F(BitmapLabelTest, StretchMembersChooseTheTargetRectangle) {
  struct Case {
    TStretchMode mode;
    TRect drawn;  // where the two natural cells (24 x 30) end up
  };
  for (const Case& c : {Case{{}, Rect(0, 0, 24, 30)}, Case{{smHorizontal}, Rect(0, 0, 48, 30)},
                        Case{{smVertical}, Rect(0, 0, 24, 40)},
                        Case{{smHorizontal, smVertical}, Rect(0, 0, 48, 40)}}) {
    // Taller than the 30 rows of a cell, so no rows are lost and a vertical stretch enlarges the
    // glyphs.
    MakeClockLabel(0, 0, 48, 40, "13");
    Label->SetStretchMode(c.mode);
    Paint();
    // The last pixel of the last glyph lands on the target's bottom-right.
    EXPECT_EQ(Frame.Pixel(c.drawn.Right - 1, c.drawn.Bottom - 1), StripPixel(3 * 12 + 11, 29));
    EXPECT_EQ(Frame.Pixel(0, 0), StripPixel(12, 0));
    EXPECT_TRUE(FrameUntouchedIn(Rect(c.drawn.Right, 0, 48, 40)));
    EXPECT_TRUE(FrameUntouchedIn(Rect(0, c.drawn.Bottom, 48, 40)));
  }
}

TEST_F(BitmapLabelTest, CellLookup) {
  struct Case {
    const char* name;
    std::string glyphs;
    int stripWidth;
    std::string caption;
    std::vector<int> cells;  // the cell drawn at each 12-pixel step
  };
  // Each strip is 12 times as wide as its glyph string is long in bytes, so cells stay 12 wide:
  // 132 / 11, 48 / 4 and 36 / 3. A repeated glyph still takes up a cell, so "0120" has four, and
  // the caption "0" must show cell 0 and not cell 3.
  const std::vector<Case> cases = {
      {"unknown byte takes no room", Digits, 132, "1a2", {1, 2}},
      {"first occurrence wins", "0120", 48, "0", {0}},
      {"bytes of a multi-byte character", "\xE3\x81\x82", 36, "\x81\xE3", {1, 0}},
  };
  for (const Case& c : cases) {
    MakeClockLabel(0, 0, 60, 30, "");
    FillStrip(*Label->BaseBitmap(), c.stripWidth, 30);
    // The first case sets Digits again, which alone would be an equal write and leave the new
    // strip unmeasured; the empty string in between makes the next write count.
    Label->SetBitmapString("");
    Label->SetBitmapString(c.glyphs);
    Label->SetCaption(c.caption);
    Label->SetStretchMode({});
    Paint();
    for (std::size_t i = 0; i < c.cells.size(); ++i)
      EXPECT_EQ(Frame.Pixel(static_cast<int>(i) * 12 + 5, 7), StripPixel(c.cells[i] * 12 + 5, 7))
          << c.name << " glyph " << i;
    EXPECT_TRUE(FrameUntouchedIn(Rect(static_cast<int>(c.cells.size()) * 12, 0, 60, 30)))
        << c.name;
  }
}

TEST_F(BitmapLabelTest, NarrowStripDropsItsLastColumns) {
  MakeClockLabel(0, 0, 20, 30, ":");
  // 100 / 11 is 9 in whole numbers, so the colon, cell 10, takes columns 90 to 98.
  FillStrip(*Label->BaseBitmap(), 100, 30);
  Label->SetBitmapString("");
  Label->SetBitmapString(Digits);
  Label->SetStretchMode({});
  EXPECT_EQ(Label->CellWidth(), 9);
  Paint();
  for (int x = 0; x < 9; ++x) EXPECT_EQ(Frame.Pixel(x, 3), StripPixel(90 + x, 3));
  EXPECT_EQ(Frame.Pixel(9, 3), Marker);  // column 99 of the strip is never shown
}

TEST_F(BitmapLabelTest, CellSizeComesOnlyFromStripAndGlyphWrites) {
  TBitmap strip;
  FillStrip(strip, 132, 30);
  // With the strip still empty there is nothing to divide; the size comes from the bitmap write
  // that follows, so the two may be set in either order.
  Label->SetBitmapString(Digits);
  Label->SetBaseBitmap(&strip);
  EXPECT_EQ(Label->CellWidth(), 12);
  EXPECT_EQ(Label->CellHeight(), 30);

  Label->SetBitmapString("");  // an empty glyph string keeps the old size
  EXPECT_EQ(Label->CellWidth(), 12);
  EXPECT_EQ(Label->CellHeight(), 30);

  // The label copied the picture: the caller's bitmap stays its own.
  EXPECT_NE(Label->BaseBitmap(), &strip);
  strip.SetSize(10, 10);
  EXPECT_EQ(Label->BaseBitmap()->Width(), 132);

  // Changing the label's own picture in place is not noticed.
  Label->SetBitmapString("01");
  Parent.Requests.clear();
  Label->BaseBitmap()->SetSize(40, 8);
  EXPECT_EQ(Label->CellWidth(), 66);
  EXPECT_TRUE(Parent.Requests.empty());

  Label->SetBaseBitmap(nullptr);  // no bitmap empties the strip
  EXPECT_TRUE(Label->BaseBitmap()->Empty());
  EXPECT_EQ(Label->CellWidth(), 0);
  EXPECT_EQ(Label->CellHeight(), 0);
}

TEST_F(BitmapLabelTest, ZeroCellWidthShowsNothing) {
  MakeClockLabel(0, 0, 60, 30, "12");
  // Five columns shared by eleven glyphs give 0 in whole numbers, so known glyphs have no width to
  // draw.
  Label->BaseBitmap()->SetSize(5, 30);
  Label->SetBitmapString("");
  Label->SetBitmapString(Digits);
  EXPECT_EQ(Label->CellWidth(), 0);
  Paint();
  EXPECT_TRUE(FrameUntouchedIn(Label->BoundsRect()));
}

TEST_F(BitmapLabelTest, WithoutGlyphStringShowsPlainBackground) {
  Label->SetBounds(10, 10, 20, 15);
  Label->SetCaption("12");
  Paint();
  // With no glyph string the label fills its bounds with its colour. That differs from a label
  // whose glyph string is set but whose caption has nothing to show, which leaves even the
  // background alone.
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 75; ++x)
      ASSERT_EQ(Frame.Pixel(x, y), Label->BoundsRect().Contains(Point(x, y))
                                       ? ColorToPixel(clBlack)
                                       : Marker);
}

TEST_F(BitmapLabelTest, ColourFollowsTheParent) {
  Parent.Requests.clear();
  Parent.SetColor(0x000040);  // dark red
  EXPECT_EQ(Label->Color(), Parent.Color());
  EXPECT_FALSE(Parent.Requests.empty());
  Label->SetBounds(0, 0, 10, 10);
  Paint();
  EXPECT_EQ(Frame.Pixel(3, 3), ColorToPixel(Parent.Color()));
}

TEST_F(BitmapLabelTest, FailedPaintReleasesTheWorkSurface) {
  MakeClockLabel(0, 0, 60, 26, "12");
  Label->SetBounds(0, 0, TBitmap::MaxSide + 1, 26);
  // Counted after the set-up, so the strip and the frame belong to the baseline and a bitmap left
  // behind by the throwing paint would raise the number.
  const int liveBefore = TBitmap::LiveCount();
  Frame.SetSize(75, 150);
  EXPECT_THROW(Label->PaintTo(Frame, Frame.BoundsRect()), EOutOfResources);
  EXPECT_EQ(TBitmap::LiveCount(), liveBefore);
  EXPECT_EQ(Label->Width(), TBitmap::MaxSide + 1);
}

TEST_F(BitmapLabelTest, ParentSkipsZeroWidthControl) {
  MakeClockLabel(0, 0, 40, 26, "abc");
  Label->SetAutoSize(true);
  Paint();
  ASSERT_EQ(Label->Width(), 0);
  Parent.Requests.clear();
  // The new caption would auto-size to 12, but that happens while painting, and the parent passes
  // the label by. Setting a width by hand is what gets it painted again.
  Label->SetCaption("1");
  Paint();  // a zero-width control is not painted, so it stays so
  EXPECT_EQ(Label->Width(), 0);
  Label->SetWidth(12);
  Paint();
  EXPECT_EQ(Label->Width(), 12);
  EXPECT_EQ(Frame.Pixel(0, 0), StripPixel(12, 0));
}

}  // namespace
