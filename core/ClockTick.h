// The clock's texts and its once-a-second tick. The tick refreshes the time
// and day texts, and asks for a new pose, only when the minute has changed.
#pragma once

#include <string>

// What the tick drives on the clock window.
class IClockFace {
 public:
  virtual ~IClockFace() = default;

  virtual int LastMinute() const = 0;
  virtual void SetLastMinute(int minute) = 0;
  virtual void SetPosePending(int pending) = 0;
  virtual void DrawPose() = 0;
  virtual void SetTimeCaption(const std::string& text) = 0;
  virtual void SetDayCaption(const std::string& text) = 0;
  virtual int TimeLabelWidth() const = 0;
  virtual int DayLabelWidth() const = 0;
  virtual void SetTimeLabelLeft(int left) = 0;
  virtual void SetDayLabelLeft(int left) = 0;
  virtual int ClientWidth() const = 0;
  // Writes the Show item's caption from the window's visibility.
  virtual void ApplyShowCaption() = 0;
  virtual void Invalidate() = 0;
};

// Each reads the clock afresh: "09:05", "03" and 5 at 09:05 on the 3rd.
std::string TimeText();
std::string DayText();
int CurrentMinute();

// One timer tick.
void ClockTick(IClockFace& face);

// The first texts, the labels centred in the client width, and the minute
// primed so that the first refreshing tick is the next minute change.
void SetInitialTexts(IClockFace& face);
