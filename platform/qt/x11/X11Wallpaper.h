// What shows beneath a window on X11: the desktop's wallpaper under a
// screen rectangle, and whether a compositing manager blends windows with
// what lies beneath them.
#pragma once

#include "platform/base/Graphics.h"

class TX11Connection;

// A compositing manager blends windows with what lies beneath them.
bool CompositorRunning(const TX11Connection& x11);

// Makes target the wallpaper beneath the screen rectangle area: the root
// window's background pixmap (_XROOTPMAP_ID, else ESETROOT_PMAP_ID), tiled
// as the root window tiles it. False when there is no such pixmap or it
// cannot be read; target is then unchanged.
bool ReadWallpaper(const TX11Connection& x11, const TRect& area, TBitmap& target);
