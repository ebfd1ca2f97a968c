/*
 * Draws a caption by copying one cell of the glyph strip for each character into a work bitmap,
 * then stretching that onto the control's canvas. The setters store a changed value and call
 * Invalidate. The cell size follows from the strip and the glyph string, and Paint uses it to
 * place the cells and, with auto size, to size the control.
 */
#include "controls/BMPLabel.h"

TBitmapLabel::TBitmapLabel(TComponent* owner)
    : TGraphicControl(owner), FBaseBitmap(std::make_unique<TBitmap>()) {
  ControlStyle() << csOpaque;
  SetHeight(20);
  SetWidth(100);
}

TBitmapLabel::~TBitmapLabel() = default;

void TBitmapLabel::SetAutoSize(bool value) {
  if (value == FAutoSize) return;
  if (value) FStretchMode = TStretchMode{};
  FAutoSize = value;
  Invalidate();
}

void TBitmapLabel::SetStretchMode(TStretchMode value) {
  if (value == FStretchMode) return;
  if (!value.Empty()) FAutoSize = false;
  FStretchMode = value;
  // The new drawing may cover less of the bounds than the old one did, so
  // this once the parent erases beneath the control.
  ControlStyle() >> csOpaque;
  Invalidate();
  ControlStyle() << csOpaque;
}

void TBitmapLabel::SetBaseBitmap(TBitmap* value) {
  if (value == FBaseBitmap.get()) return;
  // A strip resized through BaseBitmap() instead is not measured until UpdateCellSize next runs,
  // so there the glyph string is set after the strip.
  FBaseBitmap->Assign(value);
  UpdateCellSize();
  Invalidate();
}

void TBitmapLabel::SetBitmapString(const std::string& value) {
  if (value == FBitmapString) return;
  FBitmapString = value;
  UpdateCellSize();
  Invalidate();
}

void TBitmapLabel::SetCaption(const std::string& value) {
  if (value == FCaption) return;
  FCaption = value;
  Invalidate();
}

void TBitmapLabel::UpdateCellSize() {
  const int n = static_cast<int>(FBitmapString.size());
  // An empty string keeps the old cell size and avoids a division by zero. A strip 132 wide with
  // 11 glyphs has cells 12 wide.
  if (n <= 0) return;
  FCellHeight = FBaseBitmap->Height();
  FCellWidth = FBaseBitmap->Width() / n;
}

void TBitmapLabel::Dispatch(TMessage& message) {
  if (message.Msg == CM_TEXTCHANGED)
    Invalidate();
  else
    TGraphicControl::Dispatch(message);
}

void TBitmapLabel::Paint() {
  if (Width() < 5 && Height() < 5) {
    SetWidth(5);
    SetHeight(10);
  }
  TBitmap work;
  work.SetWidth(Width());
  work.SetHeight(Height());
  work.Canvas().Brush().Color = Color();
  work.Canvas().Brush().Style = bsSolid;
  work.Canvas().FillRect(Rect(0, 0, Width(), Height()));

  // Without a glyph string there is nothing to look up: the background alone
  // covers the client area, as an opaque control must.
  TRect target = ClientRect();
  if (!FBitmapString.empty()) {
    TRect cell = Rect(0, 0, FCellWidth, FCellHeight);
    for (const char ch : FCaption) {
      const std::size_t found = FBitmapString.find(ch);
      // A character without a glyph takes no room. The search compares single bytes, so a glyph's
      // name is one byte.
      if (found == std::string::npos) continue;
      const int p = static_cast<int>(found) + 1;
      work.Canvas().CopyRect(cell, FBaseBitmap->Canvas(),
                             Rect(FCellWidth * (p - 1), 0, FCellWidth * p, FCellHeight));
      OffsetRect(cell, FCellWidth, 0);
    }
    // The cell has moved one width for each glyph drawn, so its left edge is the text's width:
    // five cells of 12 give 60.
    const int pen = cell.Left;
    work.SetHeight(FCellHeight);
    work.SetWidth(pen);
    target = Rect(0, 0, pen, FCellHeight);
    if (FAutoSize && Align() == alNone) {
      if (FCaption.empty()) {
        SetWidth(5);
        SetHeight(20);
      } else {
        SetWidth(target.Right);
        SetHeight(target.Bottom);
      }
    } else {
      if (FStretchMode.Contains(smVertical)) target = Rect(0, 0, work.Width(), Height());
      if (FStretchMode.Contains(smHorizontal)) target = Rect(0, 0, Width(), target.Bottom);
    }
  }
  Canvas().StretchDraw(target, work);
}
