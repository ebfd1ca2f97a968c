/*
 * Searches the table that ArtworkResources returns, by way of FindResourceIn.
 */
#include "res/Artwork.h"

std::span<const std::uint8_t> ArtworkResource(std::string_view name) {
  return FindResourceIn(ArtworkResources(), name);
}
