// artgen ROOT: writes the clock's artwork under ROOT, the same bytes on
// every run: res/character.bmp, res/poses.bmp, res/digits.bmp,
// res/mainicon.ico and docs/artwork-preview.png; the second character's
// folder res/characters/tinker; docs/characters.png, the two side by side;
// and docs/digit-rows.png, which rows of a digit cell the day and the time
// show, at the heights of the stored layout.
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "platform/formats/BmpFile.h"
#include "tools/artgen/Artwork.h"
#include "ui/Unit1.h"

namespace {

// Creates the missing parent folders, then replaces the file as a whole. A parent that exists
// already is no error, so a second run over the same ROOT works.
void Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the one test below catches a failed open, write or flush, since
  // the stream keeps its error state.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: artgen ROOT\n";
    return 2;
  }
  try {
    const std::filesystem::path root = argv[1];
    const auto character = CharacterBmp();
    const auto poses = PosesBmp();
    const auto digits = DigitsBmp();
    Write(root / "res" / "character.bmp", character);
    Write(root / "res" / "poses.bmp", poses);
    Write(root / "res" / "digits.bmp", digits);
    Write(root / "res" / "mainicon.ico", MainIconIco());
    Write(root / "docs" / "artwork-preview.png", PreviewPng(character, poses, digits));
    const std::filesystem::path tinker = root / "res" / "characters" / "tinker";
    const std::string ini = RobotIni();
    Write(tinker / "character.ini", {ini.begin(), ini.end()});
    Write(tinker / "character.png", RobotPng(DrawRobotCharacter));
    Write(tinker / "poses.png", RobotPng(DrawRobotPoseStrip));
    Write(tinker / "digits.png", RobotPng(DrawRobotDigitStrip));
    Write(tinker / "icon.png", RobotPng(DrawRobotIcon));
    TCharacterPictures builtIn, robot;
    LoadBmp(builtIn.Character, character);
    LoadBmp(builtIn.Poses, poses);
    LoadBmp(builtIn.Digits, digits);
    DrawRobotCharacter(robot.Character);
    DrawRobotPoseStrip(robot.Poses);
    DrawRobotDigitStrip(robot.Digits);
    Write(root / "docs" / "characters.png", SideBySidePng(builtIn, robot));
    Write(root / "docs" / "digit-rows.png",
          DigitRowsPng({StoredLabel("BitmapLabel2").Height, StoredLabel("BitmapLabel1").Height}));
  } catch (const std::exception& e) {
    std::cerr << "artgen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
