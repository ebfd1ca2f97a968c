/*
 * Ties a host icon handle to an object's lifetime, skipping zero handles.
 */
#include "platform/Icons.h"

#include "platform/Host.h"

TIcon::TIcon(const TBitmap& picture) : FHandle(Host().CreateIcon(picture)) {}

TIcon::~TIcon() {
  if (FHandle) Host().DestroyIcon(FHandle);
}
