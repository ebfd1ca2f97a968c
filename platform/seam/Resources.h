// Bytes built into the program under a name: pictures and the icon.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

struct TResource {
  const char* Name;
  std::span<const std::uint8_t> Bytes;
};

// The bytes of the resource of that name in the table; empty when there is
// none.
inline std::span<const std::uint8_t> FindResourceIn(std::span<const TResource> table,
                                                    std::string_view name) {
  for (const TResource& resource : table)
    if (name == resource.Name) return resource.Bytes;
  return {};
}
