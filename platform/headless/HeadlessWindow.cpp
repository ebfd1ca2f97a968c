#include "platform/headless/HeadlessWindow.h"

#include "platform/DialogFrame.h"

THeadlessWindow::THeadlessWindow(THeadlessWindowHost& host, THostWindowClient* client,
                                 const TCreateParams& params, THandle handle, TRect rect)
    : FHost(host),
      FClient(client),
      FHandle(handle),
      FOwner(params.WndParent),
      FFrame(params.Style & WS_DLGFRAME ? DialogFrameWidth : 0),
      FRect(rect),
      FText(params.Caption) {
  FHost.WindowMade(*this);
}

THeadlessWindow::~THeadlessWindow() { FHost.WindowGone(*this); }

TPoint THeadlessWindow::ClientOrigin() const {
  return TPoint{FRect.Left + FFrame, FRect.Top + FFrame};
}

TRect THeadlessWindow::ClientRectOnScreen() const {
  return Rect(FRect.Left + FFrame, FRect.Top + FFrame, FRect.Right - FFrame, FRect.Bottom - FFrame);
}

void THeadlessWindow::MoveTo(int left, int top) {
  MoveByWindowPos(*this, FHandle, left, top);
}

void THeadlessWindow::SetClientSize(int width, int height) {
  FRect.Right = FRect.Left + width + 2 * FFrame;
  FRect.Bottom = FRect.Top + height + 2 * FFrame;
}

void THeadlessWindow::Show(bool activate) {
  ShowByWindowPos(*this, FHandle, activate);
}

void THeadlessWindow::Hide() {
  if (!FShowing) return;
  FShowing = false;
  FHost.Deactivate(*this);
}

void THeadlessWindow::Present(const TBitmap& frame, const TRect&) {
  FPresented.Assign(&frame);
  ++FPresents;
}

void THeadlessWindow::DefaultHandler(TMessage& message) {
  if (message.Msg == WM_SYSCOMMAND && (message.WParam & 0xFFF0) == SC_MOVE)
    FHost.StartMoveLoop(*this);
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

bool THeadlessWindow::PutOnScreen(bool) {
  if (FShowing) return false;
  FShowing = true;
  return true;
}

void THeadlessWindow::Activate() { FHost.Activate(*this); }

bool THeadlessWindow::TakePaintRequest() {
  if (!FPaintPending || !FShowing) return false;
  FPaintPending = false;
  return true;
}
