// The named single-instance guard of a POSIX desktop: a lock on a file in
// the user's runtime folder, held as long as the process lives. The system
// drops the lock when the process ends, however it ends, so a killed clock
// never keeps the next one from starting.
#pragma once

#include <string>

class TInstanceLock {
 public:
  // Opens (creating) the lock file of this name and tries to lock it.
  explicit TInstanceLock(const std::string& name);
  ~TInstanceLock();
  TInstanceLock(const TInstanceLock&) = delete;
  TInstanceLock& operator=(const TInstanceLock&) = delete;

  // The lock is held by this object.
  bool Held() const { return FHeld; }
  // Another process holds it.
  bool HeldElsewhere() const { return FHeldElsewhere; }

 private:
  int FFd = -1;
  bool FHeld = false;
  bool FHeldElsewhere = false;
};

// Where the lock files live: $XDG_RUNTIME_DIR, else the user's cache folder
// ($XDG_CACHE_HOME, else ~/.cache) under tessaline/; empty when there is
// neither.
std::string InstanceLockFolder();
