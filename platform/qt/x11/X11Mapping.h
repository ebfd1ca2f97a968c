// A window's map and unmap in step with the window manager, carried out as
// the connection's events tell that the window manager is ready: a map waits
// until the server has the window unmapped and the window manager has let go
// of it after its last unmap (a moment at most), an unmap is carried out at
// once. Whatever the window manager's timing, the window ends as the program
// last asked: a map that the window manager makes, in its own time, of a
// window the program has unmapped is met by an unmap again, and a window the
// program wants shown is then mapped anew.
#pragma once

#include <QObject>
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
  // miss: it maps the window all the same, and is answered with an unmap.
  void Unmap();
  // Shown as last asked, whether or not the map is done.
  bool Shown() const { return FWanted; }
  // The window is as last asked: no map waits for the window manager.
  bool Settled() const { return FWanted == FMapped; }
  // What an event of the connection tells of the window.
  void Notice(const void* xcbEvent);

 private:
  void Track(std::uint32_t window);
  bool Held() const;
  void Advance();
  void Step(const std::function<void()>& step, bool mapped);
  void UnmapAgain();

  const TX11Connection& FX11;
  TSteps FSteps;
  QObject FContext;  // what the steps that events allow are queued on
  std::uint32_t FWindow = 0;
  bool FWanted = false;     // the program wants the window shown
  bool FMapped = false;     // the last step carried out was a map
  bool FOnScreen = false;   // the server has the window mapped
  bool FHeld = false;       // the window manager holds the window (WM_STATE)
  bool FUnmapSent = false;  // an unmap is on its way to the server
  bool FAdvancePosted = false;
  QTimer FLetGoBound;
  bool FLetGoOverdue = false;
};
