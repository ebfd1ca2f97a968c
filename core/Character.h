// Characters of one's own: a folder, named by the character's id, that
// holds what the built-in artwork holds. "character.ini" names it; the
// character picture, the pose strip and the digit strip are PNG or BMP
// files of the built-in sizes; a square tray icon may come too. Pure black
// is transparent, and so is a PNG pixel under half opaque; every other
// pixel is its colour.
//
// The folders are untrusted input: every file is read through a limit,
// every size checked before a pixel is decoded, and a folder with any
// problem is not used. The rules here see folders only through TFolders and
// pictures only through a TPngDecoder, so that tests and the fuzz target
// feed them from memory.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Language.h"
#include "platform/base/Graphics.h"
#include "platform/seam/Folders.h"
#include "platform/seam/PngImage.h"

// The most a file of a character may hold: 4 MiB.
inline constexpr std::size_t CharacterFileLimit = 4 * 1024 * 1024;
// The most characters a name or an author may have.
inline constexpr std::size_t CharacterTextLimit = 100;
// The sides a tray icon may have.
inline constexpr int IconSideMin = 16;
inline constexpr int IconSideMax = 256;

inline constexpr const char* CharacterIniFile = "character.ini";

enum class TCharacterFault {
  Missing,      // a file that must be there is not
  TooLarge,     // a file holds more than CharacterFileLimit
  Unreadable,   // not a plain file, or it cannot be read
  NotAPicture,  // not a PNG or BMP that can be read (Detail: why)
  WrongSize,    // a picture of another size than Expected
  IconSize,     // an icon that is not square, 16 to 256 pixels
  NotText,      // character.ini is not UTF-8 text
  NoSection,    // character.ini has no section [Character]
  NoName,       // the section has no Name, or an empty one
  TooLong,      // a value (Detail: its key) longer than CharacterTextLimit
};

struct TCharacterProblem {
  TCharacterFault Fault = TCharacterFault::Missing;
  std::string File;  // the file's name in the folder
  std::string Detail;
  TPoint Size;      // WrongSize, IconSize: what the picture has
  TPoint Expected;  // WrongSize: what it must have
  friend bool operator==(const TCharacterProblem&, const TCharacterProblem&) = default;
};

struct TCharacterInfo {
  std::string Name;
  std::string NameJa;  // Name[ja], empty when not given
  std::string Author;
};

// The name to show in the language: in Japanese Name[ja] where it is
// given, else Name.
std::string ShownName(const TCharacterInfo& info, TLanguage language);

struct TCharacter {
  TCharacterInfo Info;
  std::unique_ptr<TBitmap> Picture;  // 75 x 150
  std::unique_ptr<TBitmap> Poses;    // 55 x 300
  std::unique_ptr<TBitmap> Digits;   // 132 x 30
  std::unique_ptr<TBitmap> Icon;     // square, or none
  std::string DigitsFile;            // the file of the digit strip, .png or .bmp
};

// A character, or every problem of its folder.
struct TCharacterLoad {
  std::unique_ptr<TCharacter> Character;  // only when there is no problem
  TCharacterInfo Info;                    // what character.ini gave, problems or not
  std::vector<TCharacterProblem> Problems;
};

// Reads character.ini: the info, and its problems.
struct TIniRead {
  TCharacterInfo Info;
  std::vector<TCharacterProblem> Problems;
};
TIniRead ReadCharacterIni(std::string_view text);

// Reads and checks every file of the folder.
TCharacterLoad LoadCharacter(TFolders& folders, const TPngDecoder& decode,
                             const std::string& folder);

// A picture as the clock draws it: where a pixel is less than half opaque
// it becomes pure black, the transparent colour; every other pixel keeps
// its colour.
void PictureFromRgba(const TRgbaImage& image, TBitmap& picture);

// The cells of a glyph strip, each cellWidth wide from the left, that have
// ink (any pixel but the transparent pure black) in a row from firstRow
// down; in the order of the strip.
std::vector<int> CellsInkedFrom(const TBitmap& strip, int cellWidth, int firstRow);

// Whether a folder's name can be a character's id: UTF-8 text without
// control characters, slashes or a leading dot, as a setting can hold it.
bool IsCharacterId(std::string_view name);

struct TFoundCharacter {
  std::string Id;
  std::string Folder;
  friend bool operator==(const TFoundCharacter&, const TFoundCharacter&) = default;
};

// The character folders in each of the folders given, the earlier folder's
// winning where two hold the same id; in the order of their ids.
std::vector<TFoundCharacter> FindCharacters(TFolders& folders,
                                            const std::vector<std::string>& roots);

// A character for the menu: its id, its folder, its name (the id when the
// folder gives none) and its Name[ja], whether it can be used, and whether
// the name it shows is another's too, so that the menu tells them apart by
// their ids.
struct TCharacterChoice {
  std::string Id;
  std::string Folder;
  std::string Name;
  std::string NameJa;
  bool Usable = false;
  bool NameShared = false;
  // The name the menu shows in the language.
  std::string ShownName(TLanguage language) const;
  friend bool operator==(const TCharacterChoice&, const TCharacterChoice&) = default;
};

// Every character found, loaded to see that it can be used, in the order
// of their names in the language (see SortChoices).
std::vector<TCharacterChoice> CharacterChoices(TFolders& folders, const TPngDecoder& decode,
                                               const std::vector<std::string>& roots,
                                               TLanguage language, const std::string& builtInName);

// The characters found, as CharacterChoices gives them, for a menu that
// reads them again at each opening: a folder whose every file looks as it
// did at the last reading (through TFolders::Look) keeps what was read of
// it; any other is loaded again, its pictures decoded.
class TKnownCharacters {
 public:
  std::vector<TCharacterChoice> Choices(TFolders& folders, const TPngDecoder& decode,
                                        const std::vector<std::string>& roots, TLanguage language,
                                        const std::string& builtInName);

 private:
  struct TKnown {
    std::vector<TFileLook> Looks;
    TCharacterChoice Choice;
  };
  TCharacterChoice Choice(TFolders& folders, const TPngDecoder& decode,
                          const TFoundCharacter& found, std::map<std::string, TKnown>& known);

  std::map<std::string, TKnown> FKnown;  // by folder
};

// Puts the choices in the order of their names in the language, those of
// one name in the order of their ids, and marks each whose name another
// shows too, or the built-in character (builtInName).
void SortChoices(std::vector<TCharacterChoice>& choices, TLanguage language,
                 const std::string& builtInName);
