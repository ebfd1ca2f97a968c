#include "platform/qt/QtWindowLayer.h"

#include <QWidget>
#include <QWindow>
#include <utility>

namespace {

// How soon a window manager restacks after a raise of the window's own.
constexpr auto RaiseAnswer = std::chrono::milliseconds(250);

}  // namespace

TQtWindowLayer::TQtWindowLayer(QWidget& widget, const TX11Connection& x11, const TX11Layers& layers)
    : FWidget(widget),
      FLayers(layers),
      FMapping(x11, TX11Mapping::TSteps{[this] { MapNow(); }, [this] { FWidget.hide(); }}) {}

void TQtWindowLayer::Map(bool activate) {
  FMapActivates = activate;
  FMapping.Map(NativeWindow());
}

// The window manager forgets a window's states when it is withdrawn: each
// map carries them anew, those of the layer the window is in by then. A
// raise and an activation asked for meanwhile come after it.
void TQtWindowLayer::MapNow() {
  FLayers.Give(NativeWindow(), FLayer);
  FWidget.setAttribute(Qt::WA_ShowWithoutActivating, !FMapActivates);
  FWidget.show();
  if (std::exchange(FRaiseOnMap, false)) FWidget.raise();
  if (std::exchange(FActivateOnMap, false)) FWidget.activateWindow();
}

void TQtWindowLayer::Unmap() {
  FActivateOnMap = false;
  FRaiseOnMap = false;
  FMapping.Unmap();
}

void TQtWindowLayer::Activate() {
  if (!Shown()) return;
  if (Mapped())
    FWidget.activateWindow();
  else
    FActivateOnMap = true;
}

void TQtWindowLayer::Raise() {
  if (Shown() && !Mapped())
    FRaiseOnMap = true;
  else
    FWidget.raise();
}

// The widget keeps the id of its first native window; its QWindow knows the
// one it has.
std::uint32_t TQtWindowLayer::NativeWindow() const {
  FWidget.winId();
  return static_cast<std::uint32_t>(FWidget.windowHandle()->winId());
}

// A window yet to be mapped takes the layer with its map.
void TQtWindowLayer::SetLayer(TLayer layer) {
  const TLayer from = std::exchange(FLayer, layer);
  if (layer == from || !Mapped()) return;
  if (!TX11Layers::TypeDiffers(from, layer)) {
    FLayers.Change(NativeWindow(), layer);
    return;
  }
  Unmap();
  Map(false);
}

void TQtWindowLayer::Notice(const void* xcbEvent) {
  FMapping.Notice(xcbEvent);
  if (FLayer == TLayer::Desktop && Mapped() && FLayers.IsRestack(xcbEvent)) KeepOverDesktop();
}

// The desktop's own window goes over the clock when it is mapped or clicked.
// Where the desktop is none of X11's windows, the clock asks to be raised at
// every restack but the one that answers its own raise.
void TQtWindowLayer::KeepOverDesktop() {
  const auto now = std::chrono::steady_clock::now();
  const bool covered = FLayers.DesktopWindowAbove(NativeWindow()) ||
                       (!FLayers.ListsEveryWindow() && now - FRaisedOverDesktop > RaiseAnswer);
  if (!covered) return;
  FRaisedOverDesktop = now;
  FWidget.raise();
}
