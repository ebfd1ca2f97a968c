// An icon the host made of a picture, freed with its owner.
#pragma once

#include "platform/base/Graphics.h"
#include "platform/base/Messages.h"

class TIcon {
 public:
  explicit TIcon(const TBitmap& picture);
  ~TIcon();
  TIcon(const TIcon&) = delete;
  TIcon& operator=(const TIcon&) = delete;

  // 0 when the host could make none.
  THandle Handle() const { return FHandle; }

 private:
  THandle FHandle;
};
