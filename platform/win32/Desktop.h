// The desktop as it shows beneath a rectangle of the screen.
#pragma once

#include "platform/base/Graphics.h"
#include "platform/win32/WinApi.h"

// Fills picture with the desktop beneath the screen rectangle of its size
// whose top-left corner is at screenOrigin.
void PaintDesktopPicture(TPoint screenOrigin, TBitmap& picture);
