// Exceptions, integer conversion and the date-time routines of the class library.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

// Base of every exception the library raises; the message is UTF-8 text.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : FMessage(std::move(message)) {}
  const std::string& Message() const { return FMessage; }
  const char* what() const noexcept override { return FMessage.c_str(); }

 private:
  std::string FMessage;
};

class EConvertError : public Exception {
  using Exception::Exception;
};

// A picture file that cannot be read, whichever reader refused it.
class EInvalidGraphic : public Exception {
  using Exception::Exception;
};

// The integer of a text, or nothing when the text is not one. Leading spaces
// (not tabs) are skipped; then either an optional sign and decimal digits in
// the signed 32-bit range, or one of "$", "x", "X", "0x", "0X" and up to eight
// significant hexadecimal digits taken as a 32-bit pattern. The digits must
// run to the end of the text.
std::optional<std::int32_t> TryStrToInt(std::string_view text);

// As TryStrToInt, raising EConvertError for a text that is not an integer.
std::int32_t StrToInt(std::string_view text);

// The program's pseudo-random generator: SeedRandom starts a sequence,
// Random31 gives its next value, from 0 to 2^31 - 1. The sequence is the
// same on every system for the same seed.
void SeedRandom(std::uint32_t seed);
std::int32_t Random31();

// A local calendar date and time, exact to the millisecond.
struct TDateTime {
  int Year = 1899;
  int Month = 12;
  int Day = 30;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Millisecond = 0;
  friend bool operator==(const TDateTime&, const TDateTime&) = default;
};

// Seconds since 1970-01-01 of a calendar date and time, taken as UTC.
std::int64_t ToUnixSeconds(const TDateTime& t);

// The current local time, as the installed host reports it (defined with
// the host, platform/Host.cpp).
TDateTime Now();

// Formats t by a pattern: "d"/"dd" day, "h"/"hh" hour 0-23, "n"/"nn"
// minute, "s"/"ss" second (doubled letters with a leading zero, letters in
// either case); text in single or double quotes is copied as it stands, and a
// quote without its partner quotes the rest of the pattern. Every other
// character is copied.
std::string FormatDateTime(std::string_view pattern, const TDateTime& t);

// t moved by a number of seconds, across days, months and years.
TDateTime IncSecond(const TDateTime& t, std::int64_t seconds);

int DaysInMonth(int year, int month);
