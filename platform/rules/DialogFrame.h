// The thin frame that WS_DLGFRAME gives a window, where the host draws it
// itself: rings of one pixel, from the outside in, each with the colour of
// its top and left edges and the colour of its bottom and right edges. At a
// larger scale the frame is this one enlarged, as the rest of the window.
#pragma once

#include "platform/base/Graphics.h"

inline constexpr int DialogFrameWidth = 3;

// Draws the frame's rings along the inside of outer, in the window's own
// pixels.
void DrawDialogFrame(TCanvas& canvas, const TRect& outer);
