// The move loop of a Qt host's window, as a system's runs it: the window
// manager moves the window while the button is held, or, where it cannot,
// the window follows the pointer itself; either way the window is told as
// the button goes up, and the loop returns once the window has come to
// rest.
#pragma once

#include <QEventLoop>
#include <QPoint>
#include <QTimer>
#include <functional>

class QWidget;
class TX11Connection;

class TQtMoveLoop {
 public:
  // moveTo puts the window's outer corner where the pointer takes it;
  // released is called once, as the button goes up, or as the move ends
  // where the release was not seen.
  TQtMoveLoop(QWidget& widget, const TX11Connection& x11, std::function<void(QPoint)> moveTo,
              std::function<void()> released);
  ~TQtMoveLoop();
  TQtMoveLoop(const TQtMoveLoop&) = delete;
  TQtMoveLoop& operator=(const TQtMoveLoop&) = delete;

  // Runs the move until it is over: the button is up and the window has come
  // to rest. Where the window manager may not move the window, or will not,
  // the window keeps the place under the pointer where the button went down
  // (pressAt, on the screen), however far the pointer has gone since.
  void Run(bool byWindowManager, QPoint pressAt);
  // The window follows the pointer itself, until the button is up.
  bool ByHand() const { return FByHand; }
  void PointerMoved();
  void ButtonUp();
  // The window stands somewhere new.
  void Moved();
  // The window is hidden: the move is over.
  void End();

 private:
  void Released();
  void TellReleased();
  void EndByHand();

  QWidget& FWidget;
  const TX11Connection& FX11;
  std::function<void(QPoint)> FMoveTo;
  std::function<void()> FReleased;
  QEventLoop FLoop;
  QTimer FRest;        // once the button is up: the window comes to rest
  QTimer FUnseenRest;  // the window rests where the server has no pointer
  bool FByHand = false;
  bool FToldReleased = false;
  QPoint FGrab;
};
