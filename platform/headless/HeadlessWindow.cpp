/*
 * Keeps a window's rectangle, scale and shown picture in step. The client size in the program's
 * pixels is what lasts; the rectangle on the screen is worked out from it, the frame and the
 * scale, so each change of scale sets the client size again. Moving and showing go through the
 * shared window-position rules, which act on the window through its step methods, and a finished
 * move checks the scale anew.
 */
#include "platform/headless/HeadlessWindow.h"

#include "platform/rules/DialogFrame.h"
#include "platform/rules/Screens.h"

THeadlessWindow::THeadlessWindow(THeadlessWindowHost& host, THostWindowClient* client,
                                 const TCreateParams& params, THandle handle, TRect rect)
    : FHost(host),
      FClient(client),
      FHandle(handle),
      FOwner(params.WndParent),
      FFrame(params.Style & WS_DLGFRAME ? DialogFrameWidth : 0),
      FRect(rect),
      FClientWidth(params.ClientWidth),
      FClientHeight(params.ClientHeight),
      FText(params.Caption) {
  FHost.WindowMade(*this);
  // A foreign window keeps the rectangle it was given and starts at scale 1.
  if (!FClient) return;
  // Its size as laid out tells which monitor it comes up on, and so its scale.
  SetClientSize(FClientWidth, FClientHeight);
  // The first sizing ran at scale 1, so a frameless 100 by 50 client stood as 100 by 50; if the
  // monitor there gives scale 2, the second makes it 200 by 100.
  FScale = WholeScale(FHost.DensityAt(FRect));
  SetClientSize(FClientWidth, FClientHeight);
}

THeadlessWindow::~THeadlessWindow() { FHost.WindowGone(*this); }

TPoint THeadlessWindow::ClientOrigin() const {
  return TPoint{FRect.Left + FrameWidth(), FRect.Top + FrameWidth()};
}

TPoint THeadlessWindow::ClientToScreen(TPoint client) const {
  const TPoint origin = ClientOrigin();
  // Gives the top-left pixel of the block: with the origin at 106 and scale 2, client x 10 lands
  // on 126.
  return TPoint{origin.X + client.X * FScale, origin.Y + client.Y * FScale};
}

TPoint THeadlessWindow::ScreenToClient(TPoint screen) const {
  const TPoint origin = ClientOrigin();
  return ProgramPixel(TPoint{screen.X - origin.X, screen.Y - origin.Y}, FScale);
}

TRect THeadlessWindow::ClientRectOnScreen() const {
  return Rect(FRect.Left + FrameWidth(), FRect.Top + FrameWidth(), FRect.Right - FrameWidth(),
              FRect.Bottom - FrameWidth());
}

void THeadlessWindow::SetFixedScale(int scale) {
  FFixedScale = scale;
  UpdateScale();
}

// As a system tells a window that its density changed: the window is made
// the size of the new scale, its top-left corner kept, and shows what it
// showed at the new scale until the program draws it anew.
void THeadlessWindow::UpdateScale() {
  const int scale = WholeScale(FHost.DensityAt(FRect), FFixedScale);
  // Every finished move comes through here, so an unchanged scale must send nothing.
  if (scale == FScale) return;
  // Needs the old scale as well as the new, so it comes before FScale is overwritten. The messages
  // go last, so that the program finds the new scale and size in place.
  RescaleBlocks(FPresented, FScale, scale);
  FScale = scale;
  SetClientSize(FClientWidth, FClientHeight);
  Send(WM_SIZE, 0, MakeLParam(FClientWidth * FScale, FClientHeight * FScale));
  // Scale 2 gives 192, packed into both halves of the parameter as 0xC000C0, for x and y alike.
  const std::uintptr_t dpi = 96u * static_cast<unsigned>(FScale);
  Send(WM_DPICHANGED, dpi << 16 | dpi, 0);
}

void THeadlessWindow::MoveTo(int left, int top) { MoveByWindowPos(*this, FHandle, left, top); }

void THeadlessWindow::SetClientSize(int width, int height) {
  FClientWidth = width;
  FClientHeight = height;
  // The frame counts on both sides and is scaled too: width 100 with a frame of 3 at scale 2 takes
  // (100 + 6) * 2 = 212 pixels.
  FRect.Right = FRect.Left + (width + 2 * FFrame) * FScale;
  FRect.Bottom = FRect.Top + (height + 2 * FFrame) * FScale;
}

void THeadlessWindow::Show(bool activate) { ShowByWindowPos(*this, FHandle, activate); }

void THeadlessWindow::Hide() {
  if (!FShowing) return;
  // Cleared before the host is told, so that whatever runs during the deactivation already sees
  // the window as hidden.
  FShowing = false;
  FHost.Deactivate(*this);
  if (OnShowingChanged) OnShowingChanged();
}

void THeadlessWindow::Present(const TBitmap& frame, const TRect& area) {
  const TPoint origin = ClientOrigin();
  EnlargeOverDesktop(frame, area, FScale, FPresented, [&](const TRect& device, TBitmap& picture) {
    // The area comes relative to the client area, but the desktop is painted by screen position.
    TRect screen = device;
    OffsetRect(screen, origin.X, origin.Y);
    FHost.PaintDesktop(screen, picture);
  });
  ++FPresents;
}

void THeadlessWindow::DefaultHandler(TMessage& message) {
  // The low four bits of a system command are the system's own: 0xF012 still counts as SC_MOVE,
  // 0xF010.
  if (message.Msg == WM_SYSCOMMAND && (message.WParam & 0xFFF0) == SC_MOVE)
    FHost.RunMoveLoop(*this);
}

std::intptr_t THeadlessWindow::Send(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam) {
  if (!FClient) return 0;
  TMessage message{msg, wParam, lParam, 0};
  FClient->HostMessage(message);
  return message.Result;
}

void THeadlessWindow::PlaceInZOrder(std::intptr_t insertAfter) {
  FHost.PlaceInZOrder(*this, insertAfter);
}

bool THeadlessWindow::MoveOuter(int left, int top) {
  if (left == FRect.Left && top == FRect.Top) return false;
  OffsetRect(FRect, left - FRect.Left, top - FRect.Top);
  return true;
}

// The activate argument is not used, since activation is a step of its own.
bool THeadlessWindow::PutOnScreen(bool) {
  if (FShowing) return false;
  FShowing = true;
  if (OnShowingChanged) OnShowingChanged();
  return true;
}

void THeadlessWindow::Activate() { FHost.Activate(*this); }

bool THeadlessWindow::TakePaintRequest() {
  // A request made while hidden stays pending until the window shows. Several requests before a
  // delivery make one paint.
  if (!FPaintPending || !FShowing) return false;
  FPaintPending = false;
  return true;
}
