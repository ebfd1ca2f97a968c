/*
 * Checks the integer parsing, date formatting and date arithmetic of the base library, mostly with
 * tables of inputs and expected results. TryStrToInt reports bad text as an empty optional, while
 * StrToInt raises EConvertError for it.
 */
#include "platform/base/SysUtils.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(StrToInt, ReadsTheIntegerForms) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  };
  // Blanks may lead but not follow, and a tab is no blank. Hexadecimal starts with $, x or 0x in
  // either case, takes no sign, and fills 32 bits: $FFFFFFFF is -1. The value counts, not the
  // number of digits, so $000000010 is 16 while $123456789 is too large. Decimals outside the
  // signed 32-bit range are refused, not wrapped.
  const Case cases[] = {
      {"0", 0},
      {"42", 42},
      {" 42", 42},
      {"   -8", -8},
      {"+7", 7},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"$10", 16},
      {"x10", 16},
      {"X1f", 31},
      {"0x10", 16},
      {"0XfF", 255},
      {"$FFFFFFFF", -1},
      {"$000000010", 16},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"abc", std::nullopt},
      {"42 ", std::nullopt},
      {"\t42", std::nullopt},
      {"4 2", std::nullopt},
      {"-", std::nullopt},
      {"+", std::nullopt},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"-$10", std::nullopt},
      {"+0x10", std::nullopt},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"$123456789", std::nullopt},
      {"$1G", std::nullopt},
      {"1.5", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(TryStrToInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(StrToInt, RaisesForANonNumber) {
  EXPECT_EQ(StrToInt("05"), 5);
  try {
    StrToInt("abc");
    // Without this, a call that raised nothing would pass the test unnoticed.
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'abc' is not a valid integer value");
  }
}

TEST(FormatDateTime, PatternsAndLiterals) {
  // Hour, minute and second have one digit each, so that h and hh give different texts.
  const TDateTime t{2026, 3, 3, 9, 5, 7, 0};
  const TDateTime evening{2026, 11, 24, 21, 45, 0, 0};
  struct Case {
    const char* pattern;
    TDateTime time;
    const char* text;
  };
  // In "''hh':'nn'" the first two quotes are an empty literal, ':' is a literal colon, and the
  // last quote opens a literal with nothing in it. Here n is the minute, and "nnn" is read as nn
  // and then n: 05 and 5.
  const Case cases[] = {
      {"''nn'", t, "05"},
      {"''hh':'nn'", t, "09:05"},
      {"''dd'", t, "03"},
      {"''hh':'nn'", evening, "21:45"},  // 24-hour without an AM/PM part
      {"''dd'", evening, "24"},
      {"h:n:s", t, "9:5:7"},
      {"HH:NN:SS", t, "09:05:07"},
      {"''", t, ""},
      {"'", t, ""},
      {"'hh", t, "hh"},           // a lone quote quotes the rest
      {"\"nn\"nn", t, "nn05"},    // double quotes as well
      {"d'.'", t, "3."},
      {"nnn", t, "055"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDateTime(c.pattern, c.time), c.text) << c.pattern;
}

TEST(IncSecond, CrossesDaysMonthsAndYears) {
  struct Case {
    TDateTime from;
    std::int64_t seconds;
    TDateTime to;
  };
  // February ends on the 29th in 2028 and on the 28th in 2026, and a negative count goes back over
  // the same border.
  const Case cases[] = {
      {{2026, 12, 31, 23, 59, 59, 0}, 1, {2027, 1, 1, 0, 0, 0, 0}},
      {{2028, 2, 28, 23, 59, 30, 0}, 30, {2028, 2, 29, 0, 0, 0, 0}},
      {{2026, 2, 28, 23, 59, 30, 0}, 30, {2026, 3, 1, 0, 0, 0, 0}},
      {{2026, 3, 1, 0, 0, 0, 0}, -1, {2026, 2, 28, 23, 59, 59, 0}},
      {{2026, 1, 1, 12, 0, 0, 0}, 7 * 86400, {2026, 1, 8, 12, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(IncSecond(c.from, c.seconds), c.to);
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
  // A century year is a leap year only when 400 divides it, so 2100 has 28 days in February and
  // 2000 has 29.
  EXPECT_EQ(DaysInMonth(2100, 2), 28);
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DaysInMonth(2026, 4), 30);
}

}  // namespace
