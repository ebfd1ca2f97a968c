#include "platform/library/Controls.h"

#include <algorithm>

// TControl

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() { SetParent(nullptr); }

void TControl::SetBounds(int left, int top, int width, int height) {
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  InvalidateControl(FVisible, false);
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
  Invalidate();
}

void TControl::UpdateBoundsRect(const TRect& r) {
  FLeft = r.Left;
  FTop = r.Top;
  FWidth = r.Width();
  FHeight = r.Height();
}

void TControl::SetColor(TColor value) {
  if (value == FColor) return;
  FColor = value;
  FParentColor = false;
  ColorChanged();
}

void TControl::SetParentColor(bool value) {
  if (value == FParentColor) return;
  FParentColor = value;
  if (FParentColor) ParentColorChanged();
}

void TControl::ParentColorChanged() {
  if (!FParentColor || !FParent || FParent->Color() == FColor) return;
  FColor = FParent->Color();
  ColorChanged();
}

void TControl::ColorChanged() { Invalidate(); }

void TControl::SetVisible(bool value) {
  if (value == FVisible) return;
  FVisible = value;
  InvalidateControl(true, FVisible && FControlStyle.Contains(csOpaque));
}

void TControl::SetText(const std::string& value) {
  if (value == FText) return;
  FText = value;
  Perform(CM_TEXTCHANGED);
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == FParent) return;
  if (FParent) {
    InvalidateControl(FVisible, false);
    std::erase(FParent->FControls, this);
  }
  FParent = parent;
  if (FParent) {
    FParent->FControls.push_back(this);
    ParentColorChanged();
    Invalidate();
  }
}

void TControl::Invalidate() { InvalidateControl(FVisible, FControlStyle.Contains(csOpaque)); }

void TControl::InvalidateControl(bool isVisible, bool isOpaque) {
  if (isVisible && FParent) FParent->InvalidateRect(BoundsRect(), !isOpaque);
}

std::intptr_t TControl::Perform(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam) {
  TMessage message{msg, wParam, lParam, 0};
  WndProc(message);
  return message.Result;
}

void TControl::WndProc(TMessage& message) { Dispatch(message); }

void TControl::Dispatch(TMessage&) {}

// TGraphicControl

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner) {}

void TGraphicControl::PaintTo(TBitmap& frame, const TRect& clip) {
  TRect area = IntersectRect(clip, BoundsRect());
  if (area.IsEmpty()) return;
  OffsetRect(area, -Left(), -Top());
  struct Detacher {
    TCanvas& canvas;
    ~Detacher() { canvas.Detach(); }
  } detacher{FCanvas};
  FCanvas.Attach(&frame, Point(Left(), Top()), area);
  Paint();
}

// TWinControl

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
  DestroyComponents();
  while (!FControls.empty()) FControls.back()->SetParent(nullptr);
}

void TWinControl::InvalidateRect(const TRect& rect, bool erase) {
  const TRect area = IntersectRect(rect, ClientRect());
  if (area.IsEmpty()) return;
  FUpdateRect = UnionRect(FUpdateRect, area);
  FUpdateErase = FUpdateErase || erase;
}

void TWinControl::Invalidate() {
  if (Parent())
    TControl::Invalidate();
  else
    InvalidateRect(ClientRect(), true);
}

void TWinControl::Validate() {
  FUpdateRect = TRect{};
  FUpdateErase = false;
}

void TWinControl::PaintControls(TBitmap& frame, const TRect& clip) {
  for (std::size_t i = 0; i < FControls.size(); ++i) {
    auto* control = dynamic_cast<TGraphicControl*>(FControls[i]);
    if (control && control->Visible() && !control->BoundsRect().IsEmpty())
      control->PaintTo(frame, clip);
  }
}

void TWinControl::ColorChanged() {
  TControl::ColorChanged();
  for (TControl* control : FControls) control->ParentColorChanged();
}
