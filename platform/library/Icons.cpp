#include "platform/library/Icons.h"

#include "platform/seam/Host.h"

TIcon::TIcon(const TBitmap& picture) : FHandle(Host().CreateIcon(picture)) {}

TIcon::~TIcon() {
  if (FHandle) Host().DestroyIcon(FHandle);
}
