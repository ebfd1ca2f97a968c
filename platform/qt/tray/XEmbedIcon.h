// The tray icon in an XEmbed tray (the system tray protocol of X11): a small
// window of its own that asks the tray to take it in and is sized by it,
// painting the icon and reporting the mouse on it.
#pragma once

#include <QIcon>
#include <QWidget>
#include <cstdint>
#include <functional>

class TX11Connection;

class TXEmbedIcon final : public QWidget {
 public:
  // Asks the tray (manager) to take the icon in. mouse gets the mouse
  // message of each press, release and double click. alpha: the tray
  // blends the icon's transparent pixels with its own.
  TXEmbedIcon(const TX11Connection& x11, std::uint32_t manager, bool alpha, const QIcon& icon,
              const QString& tip, std::function<void(unsigned mouseMessage)> mouse);

  void SetIcon(const QIcon& icon);
  // The tray that was asked to take the icon in.
  std::uint32_t Manager() const { return FManager; }
  // The tray was there to be asked: its end is told from now on.
  bool Docking() const { return FDocking; }
  // The event tells that the tray's window is gone.
  bool IsTrayGone(const void* xcbEvent) const;
  // The event tells that the tray took the icon in.
  bool IsTakenIn(const void* xcbEvent) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void Dock();
  void Report(QMouseEvent* event, unsigned left, unsigned right, unsigned middle);

  const TX11Connection& FX11;
  std::uint32_t FManager;
  QIcon FIcon;
  bool FAlpha;
  std::function<void(unsigned)> FMouse;
  bool FDocking = false;
};
