// The clock's texts and its once-a-second tick. The tick reads the clock and
// says what the window is to show; it finds something to show only when the
// minute has changed.
#pragma once

#include <optional>
#include <string>

// Each reads the clock afresh: "09:05", "03" and 5 at 09:05 on the 3rd.
std::string TimeText();
std::string DayText();
int CurrentMinute();

// A minute change: the minute to remember and the two texts to show.
struct TMinuteChange {
  int Minute = 0;
  std::string TimeText;
  std::string DayText;
};

// One timer tick against the minute last shown: nothing when the clock still
// reads that minute (one reading); otherwise the clock is read again for the
// minute, the time and the day, each for itself.
std::optional<TMinuteChange> ClockTick(int lastMinute);

// The first texts, and the minute that primes the tick so that the first
// refreshing tick is the next minute change; read in this order.
struct TInitialTexts {
  std::string TimeText;
  std::string DayText;
  int Minute = 0;
};
TInitialTexts InitialTexts();

// The left edge that centres a label of a width in a client width,
// truncating toward zero.
int CentredLeft(int clientWidth, int width);
