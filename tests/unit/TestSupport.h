// Small fixtures shared by the unit suites.
#pragma once

#include <vector>

#include "platform/library/Controls.h"

// A parent window that records every invalidation it receives.
class TRecordingParent : public TWinControl {
 public:
  struct Request {
    TRect Rect;
    bool Erase;
    friend bool operator==(const Request&, const Request&) = default;
  };

  explicit TRecordingParent(int width = 75, int height = 150) : TWinControl(nullptr) {
    SetBounds(0, 0, width, height);
    SetColor(clBlack);
    Requests.clear();
  }

  void InvalidateRect(const TRect& rect, bool erase) override {
    Requests.push_back({rect, erase});
    TWinControl::InvalidateRect(rect, erase);
  }

  // Paints the controls into a frame filled with the given colour.
  void PaintFrame(TBitmap& frame, TPixel background) {
    frame.SetSize(Width(), Height());
    for (int y = 0; y < frame.Height(); ++y)
      for (int x = 0; x < frame.Width(); ++x) frame.ScanLine(y)[x] = background;
    PaintControls(frame, ClientRect());
  }

  std::vector<Request> Requests;
};
