/*
 * Copies the part of the root window's background pixmap that lies beneath a screen rectangle, and
 * tells whether a compositing manager runs. ReadWallpaper finds the pixmap, checks that its pixels
 * can be copied as they are, then fetches the rectangle tile by tile into a bitmap of its own.
 * Each fetch is a round trip to the server, which is why the number of tiles is limited.
 */
#include "platform/qt/x11/X11Wallpaper.h"

#include <xcb/xcb.h>

#include <cstring>
#include <vector>

#include "platform/qt/x11/X11Connection.h"

namespace {

// More pieces than this means a tiny tile; such a wallpaper is not copied.
constexpr int MaxTilePieces = 64;

// Pixels can be taken as 0x00RRGGBB words when the server sends 32-bit
// little-endian pixels of a visual with the usual masks.
bool PlainTrueColor(xcb_connection_t* connection, const xcb_screen_t& screen, int depth) {
  // The pixel size is looked up by the pixmap's depth, but the colour masks by the root's visual,
  // as a pixmap carries no visual of its own.
  const xcb_setup_t* setup = xcb_get_setup(connection);
  if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
  bool thirtyTwoBits = false;
  for (xcb_format_iterator_t f = xcb_setup_pixmap_formats_iterator(setup); f.rem;
       xcb_format_next(&f))
    if (f.data->depth == depth) thirtyTwoBits = f.data->bits_per_pixel == 32;
  if (!thirtyTwoBits) return false;
  for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(&screen); d.rem;
       xcb_depth_next(&d))
    for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem;
         xcb_visualtype_next(&v))
      if (v.data->visual_id == screen.root_visual)
        return v.data->red_mask == 0xFF0000 && v.data->green_mask == 0xFF00 &&
               v.data->blue_mask == 0xFF;
  return false;
}

std::uint32_t RootPixmap(const TX11Connection& x11) {
  for (const std::uint32_t property : {x11.Atoms().XRootPmapId, x11.Atoms().ESetRootPmapId}) {
    if (property == XCB_ATOM_NONE) continue;
    // A property that is missing, of another type or holding no pixmap leads on to the next one.
    const std::vector<std::uint32_t> pixmap = x11.Values(x11.Root(), property, XCB_ATOM_PIXMAP, 1);
    if (!pixmap.empty() && pixmap[0] != XCB_PIXMAP_NONE) return pixmap[0];
  }
  return XCB_PIXMAP_NONE;
}

// The area is in the pixmap's coordinates and must lie wholly inside it, or the server answers
// with an error and the image is null. The target must have room for the area at the given point.
bool ReadPixmapArea(xcb_connection_t* connection, std::uint32_t pixmap, const TRect& area,
                    TBitmap& target, TPoint at) {
  const auto cookie = xcb_get_image(
      connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, static_cast<std::int16_t>(area.Left),
      static_cast<std::int16_t>(area.Top), static_cast<std::uint16_t>(area.Width()),
      static_cast<std::uint16_t>(area.Height()), ~0u);
  const TReply<xcb_get_image_reply_t> image(xcb_get_image_reply(connection, cookie, nullptr));
  // Rows of 32-bit pixels need no padding: 100 by 50 pixels take 400 bytes a row and 20000 in all.
  const std::size_t rowBytes = static_cast<std::size_t>(area.Width()) * 4;
  if (!image || static_cast<std::size_t>(xcb_get_image_data_length(image.get())) <
                    rowBytes * static_cast<std::size_t>(area.Height()))
    return false;
  const std::uint8_t* data = xcb_get_image_data(image.get());
  for (int y = 0; y < area.Height(); ++y) {
    TPixel* row = target.ScanLine(at.Y + y) + at.X;
    std::memcpy(row, data + rowBytes * static_cast<std::size_t>(y), rowBytes);
    // The top byte is no part of the colour and may hold anything, so it is cleared.
    for (int x = 0; x < area.Width(); ++x) row[x] &= 0xFFFFFF;
  }
  return true;
}

}  // namespace

bool CompositorRunning(const TX11Connection& x11) {
  if (!x11.Open()) return false;
  const std::uint32_t selection = x11.Atoms().NetWmCm;
  // A compositing manager owns this selection for as long as it runs.
  return selection != XCB_ATOM_NONE && x11.SelectionOwner(selection) != XCB_WINDOW_NONE;
}

bool ReadWallpaper(const TX11Connection& x11, const TRect& area, TBitmap& target) {
  if (!x11.Open() || area.IsEmpty()) return false;
  const std::uint32_t pixmap = RootPixmap(x11);
  if (pixmap == XCB_PIXMAP_NONE) return false;
  xcb_connection_t* connection = x11.Connection();
  const TReply<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, pixmap), nullptr));
  if (!geometry || geometry->width == 0 || geometry->height == 0 ||
      !PlainTrueColor(connection, x11.Screen(), geometry->depth))
    return false;
  const int tileWidth = geometry->width;
  const int tileHeight = geometry->height;
  // Rounds down for negative coordinates too, where plain division would round towards zero: with
  // a step of 1920, -100 gives -1920 and 100 gives 0.
  const auto floorTo = [](int v, int step) {
    return (v >= 0 ? v / step : (v - step + 1) / step) * step;
  };
  const int firstX = floorTo(area.Left, tileWidth);
  const int firstY = floorTo(area.Top, tileHeight);
  // Tiles touched across times tiles touched down: from 100 to 2000 with 1920-wide tiles, firstX
  // is 0 and 3919 / 1920 gives 2 across.
  const int pieces = ((area.Right - firstX + tileWidth - 1) / tileWidth) *
                     ((area.Bottom - firstY + tileHeight - 1) / tileHeight);
  if (pieces > MaxTilePieces) return false;

  // The pieces gather here, so a read that fails midway leaves target as it was.
  TBitmap copy(area.Width(), area.Height());
  for (int tileY = firstY; tileY < area.Bottom; tileY += tileHeight)
    for (int tileX = firstX; tileX < area.Right; tileX += tileWidth) {
      // In that example the tile at 1920 gives the piece from 1920 to 2000, read from 0 to 80 in
      // the pixmap and put at 1820 in the copy.
      const TRect piece = IntersectRect(area, Bounds(tileX, tileY, tileWidth, tileHeight));
      const TRect source =
          Bounds(piece.Left - tileX, piece.Top - tileY, piece.Width(), piece.Height());
      if (!ReadPixmapArea(connection, pixmap, source, copy,
                          TPoint{piece.Left - area.Left, piece.Top - area.Top}))
        return false;
    }
  target.Assign(&copy);
  return true;
}
