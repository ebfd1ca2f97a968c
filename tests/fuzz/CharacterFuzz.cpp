// Feeds arbitrary folders to the whole load of a character: character.ini
// and each picture, as PNG or BMP or not there at all, read from memory; a
// PNG file walked by our own check of its chunks, then decoded by libpng. A
// folder either loads, with every picture at its size, or is refused with
// its problems; it never crashes the clock.
//
// The input is five files in turn (character.ini, character, poses, digits,
// icon), each a kind byte (0: none, 1: PNG, 2: BMP, the ini file present
// unless 0) and a 32-bit little-endian length before its bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/Character.h"
#include "platform/headless/MemoryFolders.h"
#include "platform/libpng/LibPng.h"

namespace {

constexpr const char* Folder = "/characters/fuzzed";
constexpr const char* Pictures[] = {"character", "poses", "digits", "icon"};

class TInput {
 public:
  TInput(const std::uint8_t* data, std::size_t size) : FData(data), FSize(size) {}
  std::uint8_t Byte() { return FAt < FSize ? FData[FAt++] : 0; }
  std::string Bytes() {
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i) length |= static_cast<std::uint32_t>(Byte()) << (8 * i);
    const std::size_t take = std::min<std::size_t>(length, FSize - FAt);
    std::string bytes(reinterpret_cast<const char*>(FData + FAt), take);
    FAt += take;
    return bytes;
  }

 private:
  const std::uint8_t* FData;
  std::size_t FSize;
  std::size_t FAt = 0;
};

void ExpectSize(const TBitmap* picture, int width, int height) {
  if (!picture || picture->Width() != width || picture->Height() != height) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TInput input(data, size);
  TMemoryFolders files;
  files.PutFolder(Folder);
  const std::string folder = Folder;
  if (input.Byte() != 0) files.PutFile(folder + "/character.ini", input.Bytes());
  for (const char* picture : Pictures) {
    const std::uint8_t kind = input.Byte() % 3;
    if (kind == 0) continue;
    files.PutFile(folder + "/" + picture + (kind == 1 ? ".png" : ".bmp"), input.Bytes());
  }
  const TCharacterLoad load = LoadCharacter(files, DecodePngWithLibpng, folder);
  if (load.Character.get() == nullptr) {
    if (load.Problems.empty()) std::abort();
    return 0;
  }
  if (!load.Problems.empty() || load.Character->Info.Name.empty()) std::abort();
  ExpectSize(load.Character->Picture.get(), 75, 150);
  ExpectSize(load.Character->Poses.get(), 55, 300);
  ExpectSize(load.Character->Digits.get(), 132, 30);
  if (const TBitmap* icon = load.Character->Icon.get())
    ExpectSize(icon, icon->Width(), icon->Width());
  return 0;
}
