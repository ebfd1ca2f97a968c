/*
 * Checks how components own one another and how graphic controls deal with their parent. A
 * recording parent stores each repaint request as a rectangle plus an erase flag, so the tests
 * compare exact request lists after a move, resize, hide or show. Others follow the merged update
 * area, text and colour changes, and one real paint into a bitmap. Controls are made with the
 * parent as owner and then given it as parent in a separate step, since the two relations are
 * independent.
 */
#include "platform/library/Controls.h"

#include <gtest/gtest.h>

#include "unit/TestSupport.h"

namespace {

using Request = TRecordingParent::Request;

// A control that paints itself in one colour and counts messages.
class TSwatch : public TGraphicControl {
 public:
  TSwatch(TComponent* owner, TPixel pixel) : TGraphicControl(owner), FPixel(pixel) {}
  void Dispatch(TMessage& message) override {
    if (message.Msg == CM_TEXTCHANGED) ++TextChanges;
    TGraphicControl::Dispatch(message);
  }
  int TextChanges = 0;
  int Paints = 0;

 protected:
  void Paint() override {
    ++Paints;
    const TRect clip = Canvas().ClipRect();
    // Right and Bottom are exclusive. Filling just the clip rectangle shows in the target how far
    // the parent let this control draw.
    for (int y = clip.Top; y < clip.Bottom; ++y)
      for (int x = clip.Left; x < clip.Right; ++x) Canvas().SetPixel(x, y, FPixel);
  }

 private:
  TPixel FPixel;
};

constexpr TPixel Back = RGBPixel(1, 2, 3);
constexpr TPixel Red = RGBPixel(255, 0, 0);
constexpr TPixel Green = RGBPixel(0, 255, 0);

TEST(Component, OwnerDestroysWhatItOwns) {
  int live = 0;
  struct Counted : TComponent {
    Counted(TComponent* owner, int& live) : TComponent(owner), Live(live) { ++Live; }
    ~Counted() override { --Live; }
    int& Live;
  };
  {
    TComponent owner(nullptr);
    auto* a = new Counted(&owner, live);
    // Owned by a, not by owner: three objects live, yet owner counts two.
    new Counted(a, live);
    new Counted(&owner, live);
    EXPECT_EQ(live, 3);
    EXPECT_EQ(owner.ComponentCount(), 2);
    delete a;  // an early end takes it out of its owner's list, with what it owns
    EXPECT_EQ(live, 1);
    EXPECT_EQ(owner.ComponentCount(), 1);
  }
  EXPECT_EQ(live, 0);
}

TEST(Control, BoundsChangeRepaintsOldAndNewArea) {
  TRecordingParent parent;
  auto* swatch = new TSwatch(&parent, Red);
  swatch->SetBounds(1, 2, 10, 10);
  swatch->SetParent(&parent);
  // Drops whatever taking the parent has requested, so that the comparison below sees the move
  // alone.
  parent.Requests.clear();
  swatch->SetLeft(5);
  // Rect takes edges, not sizes: left 1 plus width 10 gives 11, top 2 plus height 10 gives 12. The
  // true is the erase flag.
  EXPECT_EQ(parent.Requests, (std::vector<Request>{{Rect(1, 2, 11, 12), true},
                                                   {Rect(5, 2, 15, 12), true}}));
  parent.Requests.clear();
  swatch->ControlStyle() << csOpaque;
  swatch->SetWidth(3);
  // The old area still needs erasing, because a narrower control uncovers part of it. The new one,
  // 5 to 8, is filled by the opaque control itself and asks for no erase.
  EXPECT_EQ(parent.Requests, (std::vector<Request>{{Rect(5, 2, 15, 12), true},
                                                   {Rect(5, 2, 8, 12), false}}));
  parent.Requests.clear();
  swatch->SetBounds(5, 2, 3, 10);  // unchanged
  swatch->SetTop(2);
  EXPECT_TRUE(parent.Requests.empty());
}

TEST(Control, HiddenControlIsNotRepaintedButItsAreaIs) {
  TRecordingParent parent;
  auto* swatch = new TSwatch(&parent, Red);
  swatch->ControlStyle() << csOpaque;
  swatch->SetBounds(0, 0, 4, 4);
  swatch->SetParent(&parent);
  parent.Requests.clear();
  swatch->SetVisible(false);
  // Even an opaque control asks for an erase here, since once hidden it no longer covers its area.
  EXPECT_EQ(parent.Requests, (std::vector<Request>{{Rect(0, 0, 4, 4), true}}));
  parent.Requests.clear();
  swatch->Invalidate();
  // The move is kept though nothing is requested; showing the control then asks for the new place,
  // 2 to 6.
  swatch->SetLeft(2);
  EXPECT_TRUE(parent.Requests.empty());
  swatch->SetVisible(true);
  EXPECT_EQ(parent.Requests, (std::vector<Request>{{Rect(2, 0, 6, 4), false}}));
}

TEST(Control, ParentCollectsTheUpdateArea) {
  TRecordingParent parent;
  parent.Validate();
  parent.InvalidateRect(Rect(2, 2, 4, 4), false);
  parent.InvalidateRect(Rect(10, 0, 12, 1), false);
  parent.InvalidateRect(Rect(-5, 140, 3, 200), false);
  // The result is the smallest rectangle around all three, cut to the client area: the left edge
  // -5 becomes 0 and the bottom 200 becomes 150, while 12 comes from the second request.
  EXPECT_EQ(parent.UpdateRect(), Rect(0, 0, 12, 150));
  EXPECT_FALSE(parent.UpdateErase());
  // Lies within the area already collected, so only the erase flag changes. One erasing request
  // sets it for the whole area until Validate.
  parent.InvalidateRect(Rect(1, 1, 2, 2), true);
  EXPECT_TRUE(parent.UpdateErase());
  parent.Validate();
  EXPECT_TRUE(parent.UpdateRect().IsEmpty());
  parent.Invalidate();
  EXPECT_EQ(parent.UpdateRect(), parent.ClientRect());
  EXPECT_TRUE(parent.UpdateErase());
}

TEST(Control, TextChangeSendsTheMessageOnce) {
  TSwatch swatch(nullptr, Red);
  swatch.SetText("a");
  swatch.SetText("a");
  swatch.SetText("");
  // The repeated "a" sends nothing; setting "a" and then emptying it make the two.
  EXPECT_EQ(swatch.TextChanges, 2);
  EXPECT_EQ(swatch.Text(), "");
  TMessage message{0x1234, 1, 2, 0};
  swatch.WndProc(message);  // unknown messages are left alone
  EXPECT_EQ(message.Result, 0);
}

TEST(Control, ColourFollowsTheParentUntilSetItself) {
  TRecordingParent parent;
  auto* follower = new TSwatch(&parent, Red);
  auto* own = new TSwatch(&parent, Red);
  own->SetColor(0x00FF00);
  EXPECT_FALSE(own->ParentColor());
  follower->SetParent(&parent);
  own->SetParent(&parent);
  // Taking a parent is enough to pick up its colour; no colour was set on the follower.
  EXPECT_EQ(follower->Color(), clBlack);
  parent.SetColor(clWhite);
  EXPECT_EQ(follower->Color(), clWhite);
  EXPECT_EQ(own->Color(), 0x00FF00);
  own->SetParentColor(true);
  EXPECT_EQ(own->Color(), clWhite);
}

TEST(Control, ParentPaintsVisibleControlsBottomFirstWithinClip) {
  TRecordingParent parent(10, 10);
  auto* bottom = new TSwatch(&parent, Red);
  auto* top = new TSwatch(&parent, Green);
  auto* hidden = new TSwatch(&parent, Back);
  auto* flat = new TSwatch(&parent, Back);
  bottom->SetBounds(0, 0, 6, 6);
  top->SetBounds(3, 3, 6, 6);
  hidden->SetBounds(0, 0, 10, 10);
  hidden->SetVisible(false);
  flat->SetBounds(0, 0, 0, 10);
  // This order decides the stacking: top is added after bottom and so is painted over it where
  // both cover 3 to 6.
  for (TSwatch* s : {bottom, top, hidden, flat}) s->SetParent(&parent);

  TBitmap frame(10, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) frame.ScanLine(y)[x] = Back;
  parent.PaintControls(frame, Rect(0, 0, 8, 10));
  EXPECT_EQ(frame.Pixel(1, 1), Red);
  EXPECT_EQ(frame.Pixel(4, 4), Green);  // the later control lies on top
  EXPECT_EQ(frame.Pixel(7, 7), Green);
  EXPECT_EQ(frame.Pixel(8, 8), Back);   // outside the clip
  EXPECT_EQ(frame.Pixel(9, 0), Back);
  // The flat control has no pixels that could betray a paint, so the counters are compared as
  // well.
  EXPECT_EQ(hidden->Paints + flat->Paints, 0);
  EXPECT_EQ(bottom->Canvas().Target(), nullptr);  // detached after the paint
}

}  // namespace
