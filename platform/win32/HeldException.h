// An exception may not pass through the system's code between a window
// procedure or timer and the loop that dispatched to it: it is held here
// and raised again once the system has returned.
#pragma once

#include <exception>
#include <utility>

class THeldException {
 public:
  // The result of call, or failed when it threw; the first exception is held.
  template <typename F>
  auto Guarded(F&& call, decltype(call()) failed) noexcept -> decltype(call()) {
    try {
      return call();
    } catch (...) {
      if (!FHeld) FHeld = std::current_exception();
      return failed;
    }
  }

  // Raises the held exception, if there is one, and holds none after.
  void Raise() {
    if (FHeld) std::rethrow_exception(std::exchange(FHeld, nullptr));
  }

 private:
  std::exception_ptr FHeld;
};
