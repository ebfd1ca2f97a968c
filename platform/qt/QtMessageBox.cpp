#include "platform/qt/QtMessageBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>
#include <algorithm>

#include "platform/base/Messages.h"

namespace {

QMessageBox::Icon BoxIcon(unsigned flags) {
  switch (flags & 0xF0) {
    case MB_ICONERROR:
      return QMessageBox::Critical;
    case MB_ICONWARNING:
      return QMessageBox::Warning;
    case MB_ICONINFORMATION:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

// Makes a box as wide as its caption needs in the title bar that the window
// manager draws around it, as Windows makes its boxes: the caption in the
// font of window titles (the desktop's, else the application's), bold as
// most window managers draw it, beside the window's icon and three buttons,
// each about a line and a half wide, and two lines for the margins between
// them. The box takes the width that its layout needs whenever it lays
// itself out, so the room is a row of that width at the layout's foot.
void MakeRoomForCaption(QMessageBox& box) {
  constexpr int TitleBarLines = 8;
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  const QFontMetrics metrics(font);
  const QMargins margins = grid->contentsMargins();
  const int width =
      std::min(metrics.horizontalAdvance(box.windowTitle()) + TitleBarLines * metrics.height(),
               box.screen()->availableGeometry().width());
  grid->addItem(new QSpacerItem(width - margins.left() - margins.right(), 0), grid->rowCount(), 0,
                1, grid->columnCount());
}

}  // namespace

void RunMessageBox(const std::string& text, const std::string& caption, unsigned flags,
                   const QIcon& windowIcon, bool onTop) {
  QMessageBox box(BoxIcon(flags), QString::fromStdString(caption), QString::fromStdString(text),
                  QMessageBox::Ok);
  box.setWindowIcon(windowIcon);
  box.setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  MakeRoomForCaption(box);
  box.exec();
}
