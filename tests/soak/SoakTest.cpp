// Seven days of one-second ticks, with the user at the clock now and then:
// across midnights, a month end and a daylight-saving step. Nothing may
// grow: the bitmaps alive and the heap in use after the week are what they
// were after the first hour. Leaks are the address sanitizer's to find when
// it is built in.
#include <malloc.h>

#include "behaviour/ClockFixture.h"

namespace {

std::size_t HeapInUse() { return mallinfo2().uordblks; }

TEST_F(ClockTest, SevenDaysOfTicks) {
  Desktop.Clock().SetLocalTime(TDateTime{2026, 3, 26, 0, 0, 0, 0});
  const int bitmapsBeforeStart = TBitmap::LiveCount();
  RunClock([&] {
    int bitmapsAfterFirstHour = 0;
    std::size_t heapAfterFirstHour = 0;
    for (int hour = 0; hour < 7 * 24; ++hour) {
      Desktop.Clock().AdvanceSeconds(3600);
      // The user now and then: hide and show, change the placement.
      if (hour % 5 == 0) {
        Desktop.Tray().LeftClick();
        Desktop.Tray().LeftClick();
      }
      // The first hour has a bit of everything, so that it is the measure.
      if (hour == 0) ChooseFromTrayMenu({"ウィンドウ", "標準"});
      if (hour % 7 == 0)
        ChooseFromTrayMenu({"ウィンドウ", hour % 14 == 0 ? "壁紙に貼り付ける" : "標準"});
      // Clocks go forward an hour on the night of the 29th.
      if (hour == 3 * 24 + 1) Desktop.Clock().SetLocalTime(IncSecond(Desktop.LocalTime(), 3600));
      if (hour == 0) {
        bitmapsAfterFirstHour = TBitmap::LiveCount();
        heapAfterFirstHour = HeapInUse();
      }
    }
    const TDateTime now = Desktop.LocalTime();
    EXPECT_EQ(now.Month, 4);
    EXPECT_EQ(now.Day, 2);
    EXPECT_EQ(Form().BitmapLabel1->Caption(), FormatDateTime("hh:nn", now));
    EXPECT_EQ(Form().BitmapLabel2->Caption(), "02");
    EXPECT_GE(PoseOnScreen(Form().K3->Checked()), 0);
    EXPECT_EQ(TBitmap::LiveCount(), bitmapsAfterFirstHour);
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LE(HeapInUse(), heapAfterFirstHour);
#else
    (void)heapAfterFirstHour;
#endif
    ChooseFromTrayMenu({"終了"});
  });
  EXPECT_EQ(TBitmap::LiveCount(), bitmapsBeforeStart);  // the program's are all gone
}

}  // namespace
