#include "core/ClockTick.h"

#include "platform/SysUtils.h"

namespace {
constexpr const char* MinutePattern = "''nn'";
constexpr const char* TimePattern = "''hh':'nn'";
constexpr const char* DayPattern = "''dd'";
}  // namespace

std::string TimeText() { return FormatDateTime(TimePattern, Now()); }

std::string DayText() { return FormatDateTime(DayPattern, Now()); }

int CurrentMinute() { return StrToInt(FormatDateTime(MinutePattern, Now())); }

void ClockTick(IClockFace& face) {
  if (CurrentMinute() == face.LastMinute()) return;
  face.SetLastMinute(CurrentMinute());
  face.SetPosePending(1);
  face.DrawPose();
  face.SetTimeCaption(TimeText());
  face.SetDayCaption(DayText());
  face.ApplyShowCaption();
  face.Invalidate();
}

void SetInitialTexts(IClockFace& face) {
  face.SetTimeCaption(TimeText());
  face.SetTimeLabelLeft((face.ClientWidth() - face.TimeLabelWidth()) / 2);
  face.SetDayCaption(DayText());
  face.SetDayLabelLeft((face.ClientWidth() - face.DayLabelWidth()) / 2);
  face.SetLastMinute(CurrentMinute());
}
