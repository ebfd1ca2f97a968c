// A Qt host's window as its window manager keeps it: shown or not, in
// which layer, kept over the desktop's own windows on the desktop's layer,
// and activated and raised once it is mapped.
#pragma once

#include <chrono>
#include <cstdint>

#include "platform/qt/x11/X11Layers.h"
#include "platform/qt/x11/X11Mapping.h"

class QWidget;
class TX11Connection;

class TQtWindowLayer {
 public:
  using TLayer = TX11Layers::TLayer;

  TQtWindowLayer(QWidget& widget, const TX11Connection& x11, const TX11Layers& layers);

  TLayer Layer() const { return FLayer; }
  // Maps the widget, activating it unless told not to, or unmaps it, in
  // step with the window manager.
  void Map(bool activate);
  void Unmap();
  // Shown as last asked, whether or not the window manager has done it.
  bool Shown() const { return FMapping.Shown(); }
  // Shown, and mapped as asked.
  bool Mapped() const { return FMapping.Shown() && FMapping.Settled(); }
  void Activate();
  // Raises the window within its layer.
  void Raise();
  // A window that goes to a layer of another type is mapped anew.
  void SetLayer(TLayer layer);
  // What an event of the connection tells of the window.
  void Notice(const void* xcbEvent);

 private:
  void MapNow();
  void KeepOverDesktop();
  // The native window as it is now.
  std::uint32_t NativeWindow() const;

  QWidget& FWidget;
  const TX11Layers& FLayers;
  TX11Mapping FMapping;
  TLayer FLayer = TLayer::Normal;
  bool FMapActivates = false;  // the map asked for activates the window
  bool FActivateOnMap = false;
  bool FRaiseOnMap = false;
  std::chrono::steady_clock::time_point FRaisedOverDesktop;
};
