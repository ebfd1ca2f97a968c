// The seam between the class library and the system it runs on. One host is
// installed per process (the real desktop, or a simulated one in tests);
// everything the library needs of the system goes through it.
#pragma once

#include "platform/KeyStore.h"
#include "platform/SysUtils.h"

class THost {
 public:
  virtual ~THost() = default;

  // The current local date and time.
  virtual TDateTime LocalTime() = 0;

  // The store the settings are kept in.
  virtual TKeyStore& KeyStore() = 0;
};

// The installed host. Raises Exception when none is installed.
THost& Host();

// Installs a host (or none); the caller keeps ownership and must uninstall it
// before destroying it.
void SetHost(THost* host);
