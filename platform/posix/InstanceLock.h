// The named single-instance guard of a POSIX desktop: a lock on a file in a
// folder of the user's own, held as long as the process lives. The system
// drops the lock when the process ends, however it ends, so a killed clock
// never keeps the next one from starting.
#pragma once

#include <string>
#include <vector>

#include "platform/posix/FileSystem.h"

// A folder that may hold lock files; Make says whether it is made when it
// is missing.
struct TLockFolder {
  std::string Path;
  bool Make = false;
};

// Where the lock files live, in the order they are tried: $XDG_RUNTIME_DIR,
// then the user's cache folder ($XDG_CACHE_HOME, else ~/.cache) under
// tessaline/. Two starts of the same user in the same environment try the
// same folders, and so meet at the same file.
std::vector<TLockFolder> InstanceLockFolders();

class TInstanceLock {
 public:
  // Locks the file of this name in the first of the lock folders where a
  // lock can be had at all, making the file if it is not there.
  explicit TInstanceLock(const std::string& name);

  // The lock is held by this object.
  bool Held() const { return FHeld; }
  // Another process holds it.
  bool HeldElsewhere() const { return FHeldElsewhere; }

 private:
  bool LockIn(const TLockFolder& folder, const std::string& fileName);

  TFileHandle FFile;
  bool FHeld = false;
  bool FHeldElsewhere = false;
};
