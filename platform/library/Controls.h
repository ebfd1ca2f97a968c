// Controls: bounds, colour, visibility, text, messages, invalidation and the
// painting of windowless controls by their parent.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Classes.h"
#include "platform/base/Graphics.h"
#include "platform/base/Messages.h"
#include "platform/base/Types.h"

// Messages the library sends its controls.
inline constexpr unsigned CM_BASE = 0xB000;
inline constexpr unsigned CM_TEXTCHANGED = CM_BASE + 18;

enum TControlStyleItem { csOpaque };
using TControlStyle = TSet<TControlStyleItem>;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;
using TMouseEvent =
    std::function<void(TComponent* sender, TMouseButton button, TShiftState shift, int x, int y)>;

class TPopupMenu;
class TWinControl;

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int value) { SetBounds(value, FTop, FWidth, FHeight); }
  void SetTop(int value) { SetBounds(FLeft, value, FWidth, FHeight); }
  void SetWidth(int value) { SetBounds(FLeft, FTop, value, FHeight); }
  void SetHeight(int value) { SetBounds(FLeft, FTop, FWidth, value); }
  // Moves or sizes the control; the parent repaints the old and the new area.
  virtual void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  virtual TRect ClientRect() const { return Rect(0, 0, FWidth, FHeight); }

  // Stored only: the library has no layout engine.
  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign value) { FAlign = value; }

  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool value);

  TControlStyle& ControlStyle() { return FControlStyle; }
  const TControlStyle& ControlStyle() const { return FControlStyle; }

  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool value);

  // The control's text; a change sends it CM_TEXTCHANGED.
  const std::string& Text() const { return FText; }
  void SetText(const std::string& value);

  TWinControl* Parent() const { return FParent; }
  void SetParent(TWinControl* parent);

  // The menu that a right click on the control opens.
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* value) { FPopupMenu = value; }
  TMouseEvent OnMouseDown;

  // Asks the parent to repaint the control's bounds, erasing the background
  // beneath unless the control is opaque.
  virtual void Invalidate();

  std::intptr_t Perform(unsigned msg, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
  virtual void WndProc(TMessage& message);
  // Handles a message, or passes it on to the inherited handling.
  virtual void Dispatch(TMessage& message);

 protected:
  void InvalidateControl(bool isVisible, bool isOpaque);
  virtual void ColorChanged();
  // Takes new bounds without repainting anything: the window already moved.
  void UpdateBoundsRect(const TRect& r);

 private:
  friend class TWinControl;
  void ParentColorChanged();

  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;
  TAlign FAlign = alNone;
  TColor FColor = clWindow;
  bool FParentColor = true;
  bool FVisible = true;
  TControlStyle FControlStyle;
  std::string FText;
  TWinControl* FParent = nullptr;
  TPopupMenu* FPopupMenu = nullptr;
};

// A control without a window of its own: its parent paints it.
class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* owner);

  TCanvas& Canvas() { return FCanvas; }

  // Paints the control onto its parent's frame, clipped to clip (parent
  // coordinates) and to the control's bounds as they are now.
  void PaintTo(TBitmap& frame, const TRect& clip);

 protected:
  virtual void Paint() {}

 private:
  TCanvas FCanvas;
};

// A control that holds controls: it keeps their z-order, passes its colour
// on, collects their invalidations and paints them.
class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int index) const { return FControls[index]; }

  // Records that rect (client coordinates) must be repainted, with the
  // background erased first when erase is set.
  virtual void InvalidateRect(const TRect& rect, bool erase);
  void Invalidate() override;

  // The area waiting to be repainted, and whether its background is to be
  // erased; Validate forgets both.
  TRect UpdateRect() const { return FUpdateRect; }
  bool UpdateErase() const { return FUpdateErase; }
  void Validate();

  // Paints the visible windowless controls that meet clip, bottom first.
  void PaintControls(TBitmap& frame, const TRect& clip);

 protected:
  void ColorChanged() override;

 private:
  friend class TControl;
  std::vector<TControl*> FControls;  // bottom to top
  TRect FUpdateRect;
  bool FUpdateErase = false;
};
