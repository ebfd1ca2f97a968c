/*
 * Keeps the pointer to the one installed host, without owning it.
 */
#include "platform/seam/Host.h"

namespace {
THost* gHost = nullptr;
}

THost& Host() {
  if (!gHost) throw Exception("no host is installed");
  return *gHost;
}

void SetHost(THost* host) { gHost = host; }

TDateTime Now() { return Host().LocalTime(); }
