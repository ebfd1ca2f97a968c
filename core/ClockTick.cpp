/*
 * Formats the current time into the clock's texts and, at each tick, compares the minute with the
 * one last shown.
 */
#include "core/ClockTick.h"

#include "platform/base/SysUtils.h"

namespace {
// In these patterns nn stands for the minutes; mm on its own would give the month.
constexpr const char* MinutePattern = "''nn'";
constexpr const char* TimePattern = "''hh':'nn'";
constexpr const char* DayPattern = "''dd'";
}  // namespace

std::string TimeText() { return FormatDateTime(TimePattern, Now()); }

std::string DayText() { return FormatDateTime(DayPattern, Now()); }

int CurrentMinute() { return StrToInt(FormatDateTime(MinutePattern, Now())); }

std::optional<TMinuteChange> ClockTick(int lastMinute) {
  // Only the minute of the hour is compared, so a tick exactly one hour later counts as no change.
  if (CurrentMinute() == lastMinute) return std::nullopt;
  TMinuteChange change;
  change.Minute = CurrentMinute();
  change.TimeText = TimeText();
  change.DayText = DayText();
  return change;
}

TInitialTexts InitialTexts() {
  TInitialTexts texts;
  texts.TimeText = TimeText();
  texts.DayText = DayText();
  texts.Minute = CurrentMinute();
  return texts;
}

int CentredLeft(int clientWidth, int width) { return (clientWidth - width) / 2; }
