/*
 * Drives the clock functions from a headless host whose local time the tests set by hand. The
 * fixture owns the host, and TimeText, ClockTick and InitialTexts take no clock argument, so each
 * test must set the time or queue readings first. ClockTick gets the minute last shown and returns
 * either nothing or the new minute with its texts, and the caller passes that minute to the next
 * tick. ReadCount pins how often the clock is read, since a minute may roll over between two
 * readings.
 */
#include <gtest/gtest.h>

#include "core/ClockTick.h"
#include "platform/headless/HeadlessHost.h"

namespace {

TDateTime At(int year, int month, int day, int hour, int minute, int second = 0) {
  return TDateTime{year, month, day, hour, minute, second, 0};
}

class ClockTickTest : public ::testing::Test {
 protected:
  THeadlessHost Desktop;
};

TEST_F(ClockTickTest, TextsOfTheClock) {
  struct Case {
    TDateTime time;
    const char* timeText;
    const char* dayText;
    int minute;
  };
  for (const Case& c : {Case{At(2026, 3, 3, 9, 5, 42), "09:05", "03", 5},
                        Case{At(2026, 12, 31, 23, 59, 59), "23:59", "31", 59},
                        Case{At(2027, 1, 1, 0, 0), "00:00", "01", 0},
                        Case{At(2026, 6, 15, 12, 30), "12:30", "15", 30},
                        Case{At(2026, 6, 15, 13, 7), "13:07", "15", 7}}) {
    Desktop.Clock().SetLocalTime(c.time);
    EXPECT_EQ(TimeText(), c.timeText);
    EXPECT_EQ(DayText(), c.dayText);
    EXPECT_EQ(CurrentMinute(), c.minute);
  }
}

TEST_F(ClockTickTest, TicksWithinTheMinuteFindNothing) {
  Desktop.Clock().SetLocalTime(At(2026, 3, 3, 9, 5, 0));
  // The ticks fall on seconds 0 to 58, and the last advance stops at 59, one short of the next
  // minute.
  for (int i = 0; i < 59; ++i) {
    EXPECT_FALSE(ClockTick(5)) << i;
    Desktop.Clock().AdvanceSeconds(1);
  }
  EXPECT_EQ(Desktop.Clock().ReadCount(), 59);  // one reading per tick that stops
}

TEST_F(ClockTickTest, MinuteChangeReadsTheClockForEachText) {
  Desktop.Clock().SetLocalTime(At(2026, 3, 3, 9, 6, 0));
  const std::optional<TMinuteChange> change = ClockTick(5);
  ASSERT_TRUE(change);
  EXPECT_EQ(change->Minute, 6);
  EXPECT_EQ(change->TimeText, "09:06");
  EXPECT_EQ(change->DayText, "03");
  EXPECT_EQ(Desktop.Clock().ReadCount(), 4);  // the test, the minute, the time, the day
}

TEST_F(ClockTickTest, MidnightShowsTheNewDayAtTheSameTick) {
  Desktop.Clock().SetLocalTime(At(2026, 12, 31, 23, 59, 59));
  // From 59 the minute falls to 0, so a change has to mean different, not greater.
  EXPECT_FALSE(ClockTick(59));
  Desktop.Clock().AdvanceSeconds(1);
  const std::optional<TMinuteChange> change = ClockTick(59);
  ASSERT_TRUE(change);
  EXPECT_EQ(change->TimeText, "00:00");
  EXPECT_EQ(change->DayText, "01");
  EXPECT_EQ(change->Minute, 0);
}

TEST_F(ClockTickTest, RollOverBetweenReadingsTakesTheNewMinute) {
  // The first reading, minute 5, only shows that 4 is out of date; the returned minute comes from
  // the second. Returning 5 beside the text 09:06 would make the next tick report the same change
  // again.
  Desktop.Clock().QueueReadings({At(2026, 3, 3, 9, 5, 59), At(2026, 3, 3, 9, 6, 0),
                                 At(2026, 3, 3, 9, 6, 0), At(2026, 3, 3, 9, 6, 0)});
  const std::optional<TMinuteChange> change = ClockTick(4);
  ASSERT_TRUE(change);
  EXPECT_EQ(change->Minute, 6);
  EXPECT_EQ(change->TimeText, "09:06");
  Desktop.Clock().AdvanceSeconds(1);
  EXPECT_FALSE(ClockTick(change->Minute));
}

TEST_F(ClockTickTest, StepToTheSameMinuteOfAnotherHourIsNotNoticed) {
  // Only minutes are compared: 0 was shown at 03:00 and 0 is read at 02:00, so the old text stays
  // until 02:01.
  Desktop.Clock().SetLocalTime(At(2026, 10, 25, 2, 0, 31));  // clocks went back from 03:00
  EXPECT_FALSE(ClockTick(0));
  Desktop.Clock().SetLocalTime(At(2026, 10, 25, 2, 1, 0));
  const std::optional<TMinuteChange> change = ClockTick(0);
  ASSERT_TRUE(change);
  EXPECT_EQ(change->TimeText, "02:01");
}

TEST_F(ClockTickTest, InitialTextsReadTheTimeTheDayThenTheMinute) {
  // The three readings differ so that a changed order shows up: 09:05 can only come from the
  // first, and minute 0 only from the third.
  Desktop.Clock().QueueReadings(
      {At(2026, 3, 3, 9, 5, 59), At(2026, 3, 3, 23, 59, 59), At(2026, 3, 4, 0, 0, 0)});
  const TInitialTexts texts = InitialTexts();
  EXPECT_EQ(texts.TimeText, "09:05");
  EXPECT_EQ(texts.DayText, "03");
  EXPECT_EQ(texts.Minute, 0);
  EXPECT_EQ(Desktop.Clock().ReadCount(), 3);
  // The first tick refreshes nothing until the minute changes.
  EXPECT_FALSE(ClockTick(texts.Minute));
}

TEST_F(ClockTickTest, CentringTruncatesTowardZero) {
  struct Case {
    int client, width, left;
  };
  // 75 - 100 gives -25, and half of it is -12, where rounding down would give -13; likewise -1
  // gives 0, not -1.
  for (const Case& c :
       {Case{75, 60, 7}, Case{75, 24, 25}, Case{75, 100, -12}, Case{75, 76, 0}, Case{108, 60, 24}})
    EXPECT_EQ(CentredLeft(c.client, c.width), c.left) << c.client << " " << c.width;
}

}  // namespace
