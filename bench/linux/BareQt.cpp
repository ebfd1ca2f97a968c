// The floor of the toolkit: a bare Qt Widgets program with what the clock
// has on screen, one small frameless window and a tray icon, and nothing
// else. bench/linux/run measures it beside the clock.
#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>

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
  return application.exec();
}
