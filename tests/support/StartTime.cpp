// A library that the end-to-end tests preload into the program under test:
// its wall clock starts at the moment START_TIME_SECONDS names (seconds since
// 1970, UTC) and runs on from there at the usual rate. The monotonic clock,
// and with it every timer, is left alone. Without a readable
// START_TIME_SECONDS the clock is the machine's.
//
// Built for 64 and for 32 bits (tests/lib.sh): Wine runs a 32-bit Windows
// program in a 32-bit process, which reads the clock through glibc's calls
// with 64-bit times.
#include <dlfcn.h>
#include <sys/time.h>
#include <time.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::int64_t NanosecondsPerSecond = 1000000000;

// How far the wall clock is moved, in nanoseconds.
std::int64_t Shift = 0;

template <typename Function>
Function* Next(Function*& found, const char* name) {
  if (!found) found = reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
  return found;
}

// The system's own functions that these stand in front of.
using TClockGetTime = int(clockid_t, timespec*);
using TGetTimeOfDay = int(timeval*, void*);
TClockGetTime* NextClockGetTime = nullptr;
TGetTimeOfDay* NextGetTimeOfDay = nullptr;

bool IsWallClock(clockid_t clock) {
  return clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE;
}

// Moves a time given as seconds and a fraction of UNIT parts a second.
template <typename Seconds, typename Fraction>
void Move(Seconds& seconds, Fraction& fraction, std::int64_t unit) {
  const std::int64_t parts = (static_cast<std::int64_t>(seconds) * unit + fraction) +
                             Shift / (NanosecondsPerSecond / unit);
  seconds = static_cast<Seconds>(parts / unit);
  fraction = static_cast<Fraction>(parts % unit);
}

bool ReadStart(std::int64_t& seconds) {
  const char* text = std::getenv("START_TIME_SECONDS");
  if (!text || !*text) return false;
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(text, &end, 10);
  if (errno != 0 || *end != '\0' || value < 0) return false;
  seconds = value;
  return true;
}

__attribute__((constructor)) void StartClock() {
  std::int64_t start = 0;
  timespec now{};
  if (!ReadStart(start) || !Next(NextClockGetTime, "clock_gettime") ||
      NextClockGetTime(CLOCK_REALTIME, &now) != 0)
    return;
  Shift = (start - now.tv_sec) * NanosecondsPerSecond - now.tv_nsec;
}

}  // namespace

// The system declares both to be given a place to write the time to.
extern "C" int clock_gettime(clockid_t clock, timespec* at) noexcept {
  if (!Next(NextClockGetTime, "clock_gettime")) return -1;
  const int result = NextClockGetTime(clock, at);
  if (result == 0 && IsWallClock(clock)) Move(at->tv_sec, at->tv_nsec, NanosecondsPerSecond);
  return result;
}

extern "C" int gettimeofday(timeval* at, void* zone) noexcept {
  if (!Next(NextGetTimeOfDay, "gettimeofday")) return -1;
  const int result = NextGetTimeOfDay(at, zone);
  if (result == 0) Move(at->tv_sec, at->tv_usec, 1000000);
  return result;
}

extern "C" time_t time(time_t* at) noexcept {
  timespec now{};
  const time_t seconds = clock_gettime(CLOCK_REALTIME, &now) == 0 ? now.tv_sec : -1;
  if (at) *at = seconds;
  return seconds;
}

#if defined(__i386__)
namespace {

// glibc's own layouts of the 64-bit times on 32-bit systems.
struct TTimespec64 {
  std::int64_t Seconds;
  std::int32_t Nanoseconds;
  std::int32_t Padding;
};
struct TTimeval64 {
  std::int64_t Seconds;
  std::int64_t Microseconds;
};

using TClockGetTime64 = int(clockid_t, TTimespec64*);
using TGetTimeOfDay64 = int(TTimeval64*, void*);
TClockGetTime64* NextClockGetTime64 = nullptr;
TGetTimeOfDay64* NextGetTimeOfDay64 = nullptr;

}  // namespace

extern "C" int __clock_gettime64(clockid_t clock, TTimespec64* at) noexcept {
  if (!Next(NextClockGetTime64, "__clock_gettime64")) return -1;
  const int result = NextClockGetTime64(clock, at);
  if (result == 0 && at && IsWallClock(clock))
    Move(at->Seconds, at->Nanoseconds, NanosecondsPerSecond);
  return result;
}

extern "C" int __gettimeofday64(TTimeval64* at, void* zone) noexcept {
  if (!Next(NextGetTimeOfDay64, "__gettimeofday64")) return -1;
  const int result = NextGetTimeOfDay64(at, zone);
  if (result == 0 && at) Move(at->Seconds, at->Microseconds, 1000000);
  return result;
}

extern "C" std::int64_t __time64(std::int64_t* at) noexcept {
  TTimespec64 now{};
  const std::int64_t seconds = __clock_gettime64(CLOCK_REALTIME, &now) == 0 ? now.Seconds : -1;
  if (at) *at = seconds;
  return seconds;
}
#endif
