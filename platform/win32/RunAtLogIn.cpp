/*
 * Reads and changes the user's start at sign-in through two keys of the store, one holding the
 * command and one holding Task Manager's switch. Nothing is cached: every question opens the keys
 * again, and a change is judged by asking afterwards.
 */
#include "platform/win32/RunAtLogIn.h"

#include <memory>
#include <optional>

namespace {

constexpr const char* RunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* ApprovedKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
constexpr const char* ValueName = "Morvane";

}  // namespace

TRunAtLogIn::TRunAtLogIn(TKeyStore& store, std::string program)
    : FStore(store), FProgram(std::move(program)) {}

bool TRunAtLogIn::Starts() const {
  const std::unique_ptr<TStoreKey> run = FStore.OpenKey(RunKey, false);
  if (!run) return false;
  const std::optional<TValueInfo> info = run->ValueInfo(ValueName);
  return info && (info->Type == REG_SZ || info->Type == REG_EXPAND_SZ) && info->Size > 0 &&
         !SwitchedOff();
}

// Task Manager's first byte is odd for a start switched off.
bool TRunAtLogIn::SwitchedOff() const {
  const std::unique_ptr<TStoreKey> approved = FStore.OpenKey(ApprovedKey, false);
  if (!approved) return false;
  const std::optional<std::string> data = approved->ValueData(ValueName);
  // A first byte of 3 gives 3 & 1 = 1, switched off; 2 gives 0, still on. Missing or empty data
  // counts as on.
  return data && !data->empty() && (static_cast<unsigned char>((*data)[0]) & 1) != 0;
}

bool TRunAtLogIn::Set(bool start) const {
  if (start) {
    if (FProgram.empty()) return false;
    const std::unique_ptr<TStoreKey> run = FStore.OpenKey(RunKey, true);
    if (!run || !run->SetText(ValueName, "\"" + FProgram + "\"")) return false;
    // Opened without creating it: where the key is absent there is no switch to clear.
    if (const std::unique_ptr<TStoreKey> approved = FStore.OpenKey(ApprovedKey, false))
      approved->DeleteValue(ValueName);
  } else if (const std::unique_ptr<TStoreKey> run = FStore.OpenKey(RunKey, false)) {
    run->DeleteValue(ValueName);
  }
  // Reading back covers the results ignored above: a switch that could not be cleared makes
  // Set(true) return false, while removing a value that was never there returns true.
  return Starts() == start;
}
