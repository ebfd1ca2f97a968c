// What a raw event of Qt's X11 connection is, for the parts of the host that
// watch the server's events: whether a native event is X11's, and whether
// it tells of a property's change, a map or an unmap, the destruction or the
// reparenting of a window, or is a client message.
#pragma once

#include <QByteArray>
#include <cstdint>

// The X11 event that a native event filter was given; null for another
// system's.
const void* X11Event(const QByteArray& eventType, const void* message);

bool IsPropertyChange(const void* event, std::uint32_t window, std::uint32_t property);
bool IsMapOf(const void* event, std::uint32_t window);
// The server unmapped the window: no client's message that says so.
bool IsUnmapOf(const void* event, std::uint32_t window);
bool IsDestroyOf(const void* event, std::uint32_t window);
// The window was taken into another window than the root.
bool IsReparentOf(const void* event, std::uint32_t window, std::uint32_t root);
// The five 32-bit values of a client message of the type to the window;
// null for any other event.
const std::uint32_t* ClientMessageData(const void* event, std::uint32_t window, std::uint32_t type);
