// The tray icon in an XEmbed tray (the system tray protocol of X11): a small
// window of its own that the tray takes in and sizes, painting the icon and
// reporting the mouse on it.
#pragma once

#include <QIcon>
#include <QWidget>
#include <functional>

class TXEmbedIcon final : public QWidget {
 public:
  // mouse gets the mouse message of each press, release and double click.
  // alpha: the tray blends the icon's transparent pixels with its own.
  TXEmbedIcon(const QIcon& icon, const QString& tip, bool alpha,
              std::function<void(unsigned mouseMessage)> mouse);

  void SetIcon(const QIcon& icon);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void Report(QMouseEvent* event, unsigned left, unsigned right, unsigned middle);

  QIcon FIcon;
  bool FAlpha;
  std::function<void(unsigned)> FMouse;
};
