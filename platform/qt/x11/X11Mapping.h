// The hand-shakes with the window manager around a map and an unmap of a
// window.
#pragma once

#include <cstdint>

class TX11Connection;

// A window manager clears a window's states as it lets go of it: a window
// that is to carry states into its next map first waits, a moment at most,
// for the last unmap to be done with.
void WaitUntilLetGo(const TX11Connection& x11, std::uint32_t window);
// A window manager takes a mapped window in before it maps it; unmapped
// meanwhile, the window is told of it by a message alone, which Mutter may
// miss: it maps the window all the same. This waits, a moment at most,
// until a window asked to be mapped is mapped.
void WaitUntilMapped(const TX11Connection& x11, std::uint32_t window);
