// What the hosts show of the desktop and in the tray where the system gives
// nothing of its own.
#pragma once

#include <cstdint>

#include "platform/base/Types.h"

// The desktop's colour where there is no wallpaper to be had.
inline constexpr TColor DesktopColor = 0x808000;

// A tray icon's pixel as 0xAARRGGBB: pure black is transparent, as in the
// artwork; every other colour is opaque.
constexpr std::uint32_t TrayIconArgb(TPixel pixel) { return pixel == 0 ? 0 : 0xFF000000u | pixel; }
