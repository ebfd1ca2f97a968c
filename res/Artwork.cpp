#include "res/Artwork.h"

std::span<const std::uint8_t> ArtworkResource(std::string_view name) {
  for (const TResource& resource : ArtworkResources())
    if (name == resource.Name) return resource.Bytes;
  return {};
}
