#include "core/ClockTick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/HeadlessHost.h"

namespace {

TDateTime At(int year, int month, int day, int hour, int minute, int second = 0) {
  return TDateTime{year, month, day, hour, minute, second, 0};
}

// A clock face that writes down every operation the tick asks of it.
class RecordingFace : public IClockFace {
 public:
  int LastMinute() const override { return FLastMinute; }
  void SetLastMinute(int minute) override {
    FLastMinute = minute;
    Log.push_back("LastMinute " + std::to_string(minute));
  }
  void SetPosePending(int pending) override { Log.push_back("PosePending " + std::to_string(pending)); }
  void DrawPose() override { Log.push_back("DrawPose"); }
  void SetTimeCaption(const std::string& text) override {
    TimeCaption = text;
    Log.push_back("Time " + text);
  }
  void SetDayCaption(const std::string& text) override {
    DayCaption = text;
    Log.push_back("Day " + text);
  }
  int TimeLabelWidth() const override { return TimeWidth; }
  int DayLabelWidth() const override { return DayWidth; }
  void SetTimeLabelLeft(int left) override { Log.push_back("TimeLeft " + std::to_string(left)); }
  void SetDayLabelLeft(int left) override { Log.push_back("DayLeft " + std::to_string(left)); }
  int ClientWidth() const override { return Client; }
  void ApplyShowCaption() override { Log.push_back("ShowCaption"); }
  void Invalidate() override { Log.push_back("Invalidate"); }

  int FLastMinute = 0;
  int TimeWidth = 60;
  int DayWidth = 24;
  int Client = 75;
  std::string TimeCaption = "12:35";
  std::string DayCaption = "13";
  std::vector<std::string> Log;
};

class ClockTickTest : public ::testing::Test {
 protected:
  THeadlessHost Desktop;
  RecordingFace Face;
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
    Desktop.SetLocalTime(c.time);
    EXPECT_EQ(TimeText(), c.timeText);
    EXPECT_EQ(DayText(), c.dayText);
    EXPECT_EQ(CurrentMinute(), c.minute);
  }
}

TEST_F(ClockTickTest, TicksWithinTheMinuteChangeNothing) {
  Desktop.SetLocalTime(At(2026, 3, 3, 9, 5, 0));
  Face.FLastMinute = 5;
  for (int i = 0; i < 59; ++i) {
    ClockTick(Face);
    Desktop.AdvanceSeconds(1);
  }
  EXPECT_TRUE(Face.Log.empty());
  EXPECT_EQ(Face.TimeCaption, "12:35");
  EXPECT_EQ(Desktop.ReadCount(), 59);  // one reading per tick that stops
}

TEST_F(ClockTickTest, MinuteChangeRunsTheStepsInOrder) {
  Desktop.SetLocalTime(At(2026, 3, 3, 9, 6, 0));
  Face.FLastMinute = 5;
  ClockTick(Face);
  const std::vector<std::string> expected = {"LastMinute 6", "PosePending 1", "DrawPose",
                                             "Time 09:06",   "Day 03",        "ShowCaption",
                                             "Invalidate"};
  EXPECT_EQ(Face.Log, expected);
  EXPECT_EQ(Desktop.ReadCount(), 4);  // each text reads the clock for itself
}

TEST_F(ClockTickTest, MidnightShowsTheNewDayAtTheSameTick) {
  Desktop.SetLocalTime(At(2026, 12, 31, 23, 59, 59));
  Face.FLastMinute = 59;
  ClockTick(Face);
  EXPECT_TRUE(Face.Log.empty());
  Desktop.AdvanceSeconds(1);
  ClockTick(Face);
  EXPECT_EQ(Face.TimeCaption, "00:00");
  EXPECT_EQ(Face.DayCaption, "01");
  EXPECT_EQ(Face.FLastMinute, 0);
}

TEST_F(ClockTickTest, RollOverBetweenReadingsTakesTheNewMinute) {
  Face.FLastMinute = 4;
  Desktop.QueueReadings({At(2026, 3, 3, 9, 5, 59), At(2026, 3, 3, 9, 6, 0),
                         At(2026, 3, 3, 9, 6, 0), At(2026, 3, 3, 9, 6, 0)});
  ClockTick(Face);
  EXPECT_EQ(Face.FLastMinute, 6);
  EXPECT_EQ(Face.TimeCaption, "09:06");
  Face.Log.clear();
  Desktop.AdvanceSeconds(1);
  ClockTick(Face);
  EXPECT_TRUE(Face.Log.empty());
}

TEST_F(ClockTickTest, StepToTheSameMinuteOfAnotherHourIsNotNoticed) {
  Desktop.SetLocalTime(At(2026, 10, 25, 3, 0, 30));
  Face.FLastMinute = 0;
  Face.TimeCaption = "03:00";
  Desktop.SetLocalTime(At(2026, 10, 25, 2, 0, 31));  // clocks go back an hour
  ClockTick(Face);
  EXPECT_TRUE(Face.Log.empty());
  EXPECT_EQ(Face.TimeCaption, "03:00");
  Desktop.SetLocalTime(At(2026, 10, 25, 2, 1, 0));
  ClockTick(Face);
  EXPECT_EQ(Face.TimeCaption, "02:01");
}

TEST_F(ClockTickTest, InitialTextsCentreTheLabelsAndPrimeTheMinute) {
  Desktop.SetLocalTime(At(2026, 3, 3, 9, 5, 0));
  SetInitialTexts(Face);
  const std::vector<std::string> expected = {"Time 09:05", "TimeLeft 7", "Day 03", "DayLeft 25",
                                             "LastMinute 5"};
  EXPECT_EQ(Face.Log, expected);
  // The first tick after start refreshes nothing until the minute changes.
  Face.Log.clear();
  ClockTick(Face);
  EXPECT_TRUE(Face.Log.empty());
}

TEST_F(ClockTickTest, CentringTruncatesTowardZero) {
  struct Case {
    int client, width, left;
  };
  for (const Case& c : {Case{75, 60, 7}, Case{75, 24, 25}, Case{75, 100, -12}, Case{75, 76, 0},
                        Case{108, 60, 24}}) {
    Face.Client = c.client;
    Face.TimeWidth = c.width;
    Face.Log.clear();
    SetInitialTexts(Face);
    EXPECT_EQ(Face.Log[1], "TimeLeft " + std::to_string(c.left)) << c.client << " " << c.width;
  }
}

}  // namespace
