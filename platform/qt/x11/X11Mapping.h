// A window's map and unmap in step with the window manager, carried out as
// the connection's events tell that the window manager is ready: a map waits
// until it has let go of the window after its last unmap, an unmap until a
// window asked to be mapped is mapped, each a moment at most. The window is
// what it was last asked to be meanwhile.
#pragma once

#include <QTimer>
#include <cstdint>
#include <functional>

class TX11Connection;

class TX11Mapping {
 public:
  // What a map and an unmap of the window do, once they may.
  struct TSteps {
    std::function<void()> Map;
    std::function<void()> Unmap;
  };

  TX11Mapping(const TX11Connection& x11, TSteps steps);
  TX11Mapping(const TX11Mapping&) = delete;
  TX11Mapping& operator=(const TX11Mapping&) = delete;

  // The native window of a window that is not shown is to be mapped. A
  // window manager clears a window's states as it lets go of it: the map
  // carries them only once the last unmap is done with.
  void Map(std::uint32_t window);
  // A window manager takes a mapped window in before it maps it; unmapped
  // meanwhile, the window is told of it by a message alone, which Mutter may
  // miss: it maps the window all the same. So the unmap waits for the map.
  void Unmap();
  // Shown as last asked, whether or not the map is done.
  bool Shown() const { return FMapAhead || (FMapped && !FUnmapAhead); }
  // Nothing waits for the window manager.
  bool Settled() const { return !FMapAhead && !FUnmapAhead; }
  // What an event of the connection tells of the window.
  void Notice(const void* xcbEvent);

 private:
  void Track(std::uint32_t window);
  bool Held() const;
  bool MapDone() const;
  void Advance();
  void Step(const std::function<void()>& step, bool mapped);
  void Wait();

  const TX11Connection& FX11;
  TSteps FSteps;
  QTimer FBound;  // how long a step waits at most
  std::uint32_t FWindow = 0;
  bool FMapped = false;      // the last step carried out was a map
  bool FUnmapAhead = false;  // an unmap waits, then perhaps the map below
  bool FMapAhead = false;
  bool FHeld = false;     // the window manager holds the window (WM_STATE)
  bool FMapSeen = false;  // the window was mapped since the last map was asked
  bool FOverdue = false;  // the step ahead has waited as long as it may
};
