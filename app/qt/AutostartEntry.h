// The autostart entry that the packages ship, built into the program: the
// entry the program writes for the user is this one, starting it by its
// path.
#pragma once

#include <string_view>

std::string_view ShippedAutostartEntry();
