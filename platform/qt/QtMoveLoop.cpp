#include "platform/qt/QtMoveLoop.h"

#include <QCursor>
#include <QWidget>
#include <QWindow>
#include <utility>

#include "platform/qt/x11/X11LeftButton.h"

namespace {

// How long a moved window must stand still, once the button is up, for
// the move to be over: the window manager tells the window its last place
// just after it lets the pointer go.
constexpr int MoveRestMilliseconds = 200;
// How long a window moved where the X server does not see the pointer
// stands still before the move counts as over.
constexpr int UnseenMoveRestMilliseconds = 1000;

}  // namespace

TQtMoveLoop::TQtMoveLoop(QWidget& widget, const TX11Connection& x11,
                         std::function<void(QPoint)> moveTo, std::function<void()> released)
    : FWidget(widget), FX11(x11), FMoveTo(std::move(moveTo)), FReleased(std::move(released)) {
  FRest.setSingleShot(true);
  FRest.setInterval(MoveRestMilliseconds);
  QObject::connect(&FRest, &QTimer::timeout, &FLoop, &QEventLoop::quit);
  FUnseenRest.setSingleShot(true);
  FUnseenRest.setInterval(UnseenMoveRestMilliseconds);
}

TQtMoveLoop::~TQtMoveLoop() { EndByHand(); }

// A compositor that moves the window of an X server of its own (Xwayland)
// holds the pointer where that server sees neither it nor the button: the
// move is over when the window has stood still a while and the server still
// has the pointer where it was. The end of the program, which ends every
// loop, ends it too.
void TQtMoveLoop::Run(bool byWindowManager, QPoint pressAt) {
  QWindow* window = FWidget.windowHandle();
  if (!byWindowManager || !window || !window->startSystemMove()) {
    FByHand = true;
    FGrab = pressAt - FWidget.pos();
    FWidget.grabMouse();
  }
  const TX11LeftButtonWatch button(FX11, [this] { Released(); });
  QObject::connect(&FUnseenRest, &QTimer::timeout, &FLoop, [this, &button] {
    if (button.PointerUnseen()) FLoop.quit();
  });
  FLoop.exec();
  EndByHand();
  TellReleased();
}

void TQtMoveLoop::PointerMoved() {
  if (FByHand) FMoveTo(QCursor::pos() - FGrab);
}

void TQtMoveLoop::ButtonUp() { Released(); }

// Where the window stands now is told at once; the window manager may still
// tell the window its last place while it comes to rest.
void TQtMoveLoop::Released() {
  EndByHand();
  if (FToldReleased) return;
  FRest.start();
  TellReleased();
}

void TQtMoveLoop::TellReleased() {
  if (std::exchange(FToldReleased, true)) return;
  FReleased();
}

void TQtMoveLoop::Moved() {
  if (FRest.isActive()) FRest.start();
  FUnseenRest.start();
}

void TQtMoveLoop::End() {
  EndByHand();
  FLoop.quit();
}

void TQtMoveLoop::EndByHand() {
  if (!FByHand) return;
  FByHand = false;
  FWidget.releaseMouse();
}
