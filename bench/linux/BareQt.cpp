// The floor of the toolkit: a bare Qt Widgets program with what the clock
// has on screen, one small frameless window and a tray icon, and nothing
// else; with --tick, a timer every second as well, as the clock's own.
// bench/linux/run and bench/linux/wakeups measure it beside the clock.
#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
  window.setWindowTitle("bare");
  window.setFixedSize(81, 156);
  window.move(100, 350);
  window.show();
  QPixmap picture(32, 32);
  picture.fill(Qt::darkCyan);
  QSystemTrayIcon icon{QIcon(picture)};
  icon.show();
  QTimer tick;
  if (argc > 1 && std::strcmp(argv[1], "--tick") == 0) {
    QObject::connect(&tick, &QTimer::timeout, [] {});
    tick.start(1000);
  }
  return application.exec();
}
