/*
 * Finds character folders, loads and checks the files in them, and builds the sorted list of
 * choices for a menu. FindCharacters gathers the folders; TKnownCharacters::Choices then reuses
 * what it kept of a folder, or has LoadCharacter run a TFolderLoader over the ini file and the
 * four pictures. Faults in the files are gathered as TCharacterProblem values, so one load reports
 * on all of them, and a character is handed out only when that list stays empty. SortChoices comes
 * last, because marking shared names needs the complete list.
 */
#include "core/Character.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "platform/formats/BmpFile.h"
#include "platform/formats/IniLines.h"
#include "platform/seam/KeyStore.h"

namespace {

constexpr const char* Section = "Character";

// The pictures of a character: the name without its ending, the size it
// must have (0 for the icon, which is square), and whether it may be left
// out.
struct TPictureFile {
  const char* Name;
  TPoint Size;
  bool Optional;
};
constexpr TPictureFile PictureFile = {"character", {75, 150}, false};
constexpr TPictureFile PosesFile = {"poses", {55, 300}, false};
constexpr TPictureFile DigitsFile = {"digits", {132, 30}, false};
constexpr TPictureFile IconFile = {"icon", {0, 0}, true};
// No picture of a character is larger than this; a larger one is only
// measured, never decoded.
constexpr int LargestSide = 300;

// The length of the UTF-8 sequence that starts with lead, 0 when none does.
int SequenceLength(unsigned char lead) {
  // The gaps between the ranges are deliberate: 0x80 to 0xBF only continue a sequence, 0xC0 and
  // 0xC1 could only start overlong forms, and 0xF5 upward would pass U+10FFFF.
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Valid UTF-8, without overlong forms, surrogates or code points past
// U+10FFFF; the number of code points, or nothing.
std::optional<std::size_t> CodePoints(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = SequenceLength(lead);
    // A sequence cut off by the end of the text is refused here, before the loop below reads its
    // later bytes.
    if (length == 0 || i + length > text.size()) return std::nullopt;
    // Drops the length marker from the lead byte: the mask is 0x1F for two bytes, 0x0F for three,
    // 0x07 for four. For C3 A9 the lead leaves 3, and 3 << 6 | 0x29 gives 0xE9.
    unsigned code = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      code = code << 6 | (next & 0x3F);
    }
    // The least code point that needs each length, indexed by the length itself. E0 80 80 decodes
    // to 0, which is under 0x800, and so is refused as overlong.
    const unsigned least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return std::nullopt;
    i += length;
  }
  return count;
}

// The cast matters where char is signed: bytes from 0x80 up would be negative there, and every
// non-ASCII letter would count as a control character.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

// Text lines: UTF-8 with tabs and line ends, nothing else below a space.
bool IsIniText(std::string_view text) {
  const bool controls = std::any_of(text.begin(), text.end(), [](char c) {
    return IsControl(c) && c != '\t' && c != '\r' && c != '\n';
  });
  return !controls && CodePoints(text).has_value();
}

// The values of the section, by key, trimmed; with duplicates, the last one.
// Nothing when there is no such section.
std::optional<std::map<std::string, std::string, TKeyNameLess>> SectionValues(
    std::string_view text) {
  // Stays without a value until the section is met, so that a missing section can be told from an
  // empty one.
  std::optional<std::map<std::string, std::string, TKeyNameLess>> values;
  bool inSection = false;
  const std::vector<TIniTextLine> lines = SplitIniLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const TIniLine line = ReadIniLine(IniContent(lines[i].Text, i == 0));
    if (line.Kind == TIniLineKind::Section) {
      inSection = SameKeyName(line.Name, Section);
      // A second section of the same name adds to the first one's values instead of clearing them.
      // Since inSection is set only together with a map, the branch below can dereference values.
      if (inSection && !values) values.emplace();
    } else if (line.Kind == TIniLineKind::Value && inSection) {
      (*values)[std::string(line.Name)] = std::string(TrimmedIni(line.Value));
    }
  }
  return values;
}

TCharacterProblem Problem(TCharacterFault fault, std::string file, std::string detail = {}) {
  TCharacterProblem problem;
  problem.Fault = fault;
  problem.File = std::move(file);
  problem.Detail = std::move(detail);
  return problem;
}

// The faults of a file that could not be read as a whole.
std::optional<TCharacterFault> ReadFault(TFileStatus status) {
  // Only a file that was read gives no fault; a status outside the listed cases counts as
  // Unreadable.
  switch (status) {
    case TFileStatus::Read:
      return std::nullopt;
    case TFileStatus::Missing:
      return TCharacterFault::Missing;
    case TFileStatus::TooLarge:
      return TCharacterFault::TooLarge;
    case TFileStatus::Unreadable:
      break;
  }
  return TCharacterFault::Unreadable;
}

// Loads one folder, once: the steps add to FProblems as they go, and Load moves that list out at
// its end. It holds references to its arguments, which must outlive it.
class TFolderLoader {
 public:
  TFolderLoader(TFolders& folders, const TPngDecoder& decode, const std::string& folder)
      : FFolders(folders), FDecode(decode), FFolder(folder) {}

  // Every file is read even after a fault, so the problems come in a fixed order: ini file,
  // character, poses, digits, icon.
  TCharacterLoad Load() {
    auto character = std::make_unique<TCharacter>();
    ReadInfo(character->Info);
    character->Picture = ReadPicture(PictureFile);
    character->Poses = ReadPicture(PosesFile);
    character->Digits = ReadPicture(DigitsFile, &character->DigitsFile);
    character->Icon = ReadPicture(IconFile);
    TCharacterLoad load;
    // Info is copied before the character may be moved away, so that a folder with problems still
    // gives its names. The test below must look at load.Problems, as FProblems has been moved
    // from.
    load.Info = character->Info;
    load.Problems = std::move(FProblems);
    if (load.Problems.empty()) load.Character = std::move(character);
    return load;
  }

 private:
  TFileRead Read(const std::string& file) {
    return FFolders.ReadFile(FFolders.Join(FFolder, file), CharacterFileLimit);
  }

  void ReadInfo(TCharacterInfo& info) {
    const TFileRead read = Read(CharacterIniFile);
    if (const auto fault = ReadFault(read.Status)) {
      FProblems.push_back(Problem(*fault, CharacterIniFile));
      return;
    }
    // The view points into read.Bytes, so read has to live until the parsing is done; the results
    // are strings of their own.
    TIniRead ini = ReadCharacterIni(
        std::string_view(reinterpret_cast<const char*>(read.Bytes.data()), read.Bytes.size()));
    info = std::move(ini.Info);
    FProblems.insert(FProblems.end(), ini.Problems.begin(), ini.Problems.end());
  }

  // The PNG file where there is one, else the BMP file of the same name;
  // the name of the one read goes to file, where given.
  std::unique_ptr<TBitmap> ReadPicture(const TPictureFile& wanted, std::string* file = nullptr) {
    const std::string png = std::string(wanted.Name) + ".png";
    TFileRead read = Read(png);
    // Any status but Missing settles on the PNG: one that is too large, unreadable or damaged is
    // reported, and a BMP beside it is not tried.
    if (read.Status != TFileStatus::Missing) return Decoded(wanted, png, read, true, file);
    const std::string bmp = std::string(wanted.Name) + ".bmp";
    read = Read(bmp);
    if (read.Status != TFileStatus::Missing) return Decoded(wanted, bmp, read, false, file);
    // With neither file there, the problem names the PNG, though a BMP would have done as well.
    if (!wanted.Optional) FProblems.push_back(Problem(TCharacterFault::Missing, png));
    return nullptr;
  }

  std::unique_ptr<TBitmap> Decoded(const TPictureFile& wanted, const std::string& file,
                                   const TFileRead& read, bool png, std::string* name) {
    // Set before any check, so the name is given even when the file then turns out to be faulty.
    if (name) *name = file;
    if (const auto fault = ReadFault(read.Status)) {
      FProblems.push_back(Problem(*fault, file));
      return nullptr;
    }
    // An Exception from either decoder becomes a NotAPicture problem with its message, so one
    // damaged picture does not end the loading of the others.
    try {
      auto picture = std::make_unique<TBitmap>();
      const TPoint size =
          png ? DecodePng(read.Bytes, *picture) : DecodeBmpFile(read.Bytes, *picture);
      if (!SizeFits(wanted, file, size)) return nullptr;
      return picture;
    } catch (const Exception& e) {
      FProblems.push_back(Problem(TCharacterFault::NotAPicture, file, e.Message()));
      return nullptr;
    }
  }

  TPoint DecodePng(const std::vector<std::uint8_t>& bytes, TBitmap& picture) {
    const TRgbaImage image = FDecode(bytes, LargestSide);
    // An image without pixels still passes its size on. One larger than LargestSide then fails
    // SizeFits, as no wanted side exceeds 300 and no icon side 256.
    if (!image.Pixels.empty()) PictureFromRgba(image, picture);
    return TPoint{image.Width, image.Height};
  }

  static TPoint DecodeBmpFile(const std::vector<std::uint8_t>& bytes, TBitmap& picture) {
    const std::optional<TPoint> size = BmpDimensions(bytes);
    // A BMP measured at 400 by 400 is not loaded, only reported with that size. Where no
    // dimensions are found, LoadBmp gets the bytes, and the size comes from the loaded picture.
    if (!size || (size->X <= LargestSide && size->Y <= LargestSide)) LoadBmp(picture, bytes);
    return size.value_or(TPoint{picture.Width(), picture.Height()});
  }

  bool SizeFits(const TPictureFile& wanted, const std::string& file, TPoint size) {
    TCharacterProblem problem;
    problem.File = file;
    problem.Size = size;
    // A wanted width of 0 marks the icon, which has a range instead of one size: 32 by 32 passes,
    // 32 by 16 and 300 by 300 do not. Expected stays unset for it.
    if (wanted.Size.X == 0) {
      if (size.X == size.Y && size.X >= IconSideMin && size.X <= IconSideMax) return true;
      problem.Fault = TCharacterFault::IconSize;
    } else {
      if (size == wanted.Size) return true;
      problem.Fault = TCharacterFault::WrongSize;
      problem.Expected = wanted.Size;
    }
    FProblems.push_back(problem);
    return false;
  }

  TFolders& FFolders;
  const TPngDecoder& FDecode;
  const std::string& FFolder;
  std::vector<TCharacterProblem> FProblems;
};

// A look at every file a folder's character may be read from.
std::vector<TFileLook> FolderLooks(TFolders& folders, const std::string& folder) {
  // Nine looks in a fixed order, as Choice compares the whole vector with the earlier one. Both
  // endings are included because a PNG that appears beside a BMP changes which file is read.
  std::vector<TFileLook> looks{folders.Look(folders.Join(folder, CharacterIniFile))};
  for (const TPictureFile& picture : {PictureFile, PosesFile, DigitsFile, IconFile})
    for (const char* ending : {".png", ".bmp"})
      looks.push_back(folders.Look(folders.Join(folder, std::string(picture.Name) + ending)));
  return looks;
}

std::string NameIn(TLanguage language, const std::string& name, const std::string& nameJa) {
  return language == TLanguage::Japanese && !nameJa.empty() ? nameJa : name;
}

}  // namespace

std::string ShownName(const TCharacterInfo& info, TLanguage language) {
  return NameIn(language, info.Name, info.NameJa);
}

std::string TCharacterChoice::ShownName(TLanguage language) const {
  return NameIn(language, Name, NameJa);
}

TIniRead ReadCharacterIni(std::string_view text) {
  TIniRead read;
  const auto problem = [&](TCharacterFault fault, std::string detail = {}) {
    read.Problems.push_back(Problem(fault, CharacterIniFile, std::move(detail)));
  };
  // The byte order mark goes first; otherwise it would count as text before the first line.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  if (!IsIniText(text)) {
    problem(TCharacterFault::NotText);
    return read;
  }
  const auto values = SectionValues(text);
  if (!values) {
    problem(TCharacterFault::NoSection);
    return read;
  }
  const std::array<std::pair<const char*, std::string*>, 3> fields = {
      {{"Name", &read.Info.Name}, {"Name[ja]", &read.Info.NameJa}, {"Author", &read.Info.Author}}};
  for (const auto& [key, field] : fields) {
    const auto it = values->find(key);
    if (it == values->end()) continue;
    // Counts code points, not bytes: 100 kana take 300 bytes and still fit. The dereference relies
    // on the IsIniText check above having found the text to be UTF-8.
    if (*CodePoints(it->second) > CharacterTextLimit)
      problem(TCharacterFault::TooLong, key);
    else
      *field = it->second;
  }
  // Looks at the value in the file, not at read.Info.Name: a name that is too long leaves the
  // field empty, but is reported as TooLong alone and not as NoName too.
  const auto name = values->find("Name");
  if (name == values->end() || name->second.empty()) problem(TCharacterFault::NoName);
  return read;
}

TCharacterLoad LoadCharacter(TFolders& folders, const TPngDecoder& decode,
                             const std::string& folder) {
  return TFolderLoader(folders, decode, folder).Load();
}

void PictureFromRgba(const TRgbaImage& image, TBitmap& picture) {
  picture.SetSize(image.Width, image.Height);
  for (int y = 0; y < image.Height; ++y) {
    TPixel* row = picture.ScanLine(y);
    for (int x = 0; x < image.Width; ++x) {
      // The cast makes the index a size_t before the multiplication, so it is not computed in int.
      // Pixels must hold Width * Height entries, row by row.
      const TRgba pixel = image.Pixels[static_cast<std::size_t>(y) * image.Width + x];
      // The top byte is the opacity: 127 becomes black, 128 keeps the lower 24 bits as the colour.
      // An opaque pure black pixel ends up transparent too, since the two share one value.
      row[x] = pixel >> 24 < 128 ? RGBPixel(0, 0, 0) : pixel & 0xFFFFFF;
    }
  }
}

std::vector<int> CellsInkedFrom(const TBitmap& strip, int cellWidth, int firstRow) {
  std::vector<int> cells;
  if (cellWidth <= 0) return cells;
  // The division drops a partial cell at the right edge: a strip 135 wide with cells of 12 has 11
  // cells, and its last 3 columns are not looked at.
  for (int cell = 0; cell < strip.Width() / cellWidth; ++cell) {
    bool inked = false;
    // A negative firstRow counts as 0, and one at or past the height finds no ink. Both loops stop
    // at the first inked pixel.
    for (int y = std::max(firstRow, 0); y < strip.Height() && !inked; ++y)
      for (int x = cell * cellWidth; x < (cell + 1) * cellWidth && !inked; ++x)
        inked = strip.Pixel(x, y) != RGBPixel(0, 0, 0);
    if (inked) cells.push_back(cell);
  }
  return cells;
}

bool IsCharacterId(std::string_view name) {
  constexpr std::size_t Longest = 200;
  // The empty test must come before front(). The length is in bytes, and a name that trimming
  // would change is refused, since it would not come back the same from a setting.
  return !name.empty() && name.size() <= Longest && name.front() != '.' &&
         TrimmedIni(name) == name && name.find_first_of("/\\:") == name.npos &&
         std::none_of(name.begin(), name.end(), IsControl) && CodePoints(name).has_value();
}

std::vector<TFoundCharacter> FindCharacters(TFolders& folders,
                                            const std::vector<std::string>& roots) {
  std::map<std::string, std::string> found;
  // try_emplace keeps the entry already there, which lets the earlier root win; the map also gives
  // the order by id.
  for (const std::string& root : roots)
    for (const std::string& id : folders.SubFolders(root))
      if (IsCharacterId(id)) found.try_emplace(id, folders.Join(root, id));
  std::vector<TFoundCharacter> characters;
  for (const auto& [id, folder] : found) characters.push_back(TFoundCharacter{id, folder});
  return characters;
}

std::vector<TCharacterChoice> CharacterChoices(TFolders& folders, const TPngDecoder& decode,
                                               const std::vector<std::string>& roots,
                                               TLanguage language, const std::string& builtInName) {
  // A new object knows no folders, so each one found is loaded.
  return TKnownCharacters().Choices(folders, decode, roots, language, builtInName);
}

// Only the folders found now are kept, so that one gone and come again is
// read anew.
std::vector<TCharacterChoice> TKnownCharacters::Choices(TFolders& folders,
                                                        const TPngDecoder& decode,
                                                        const std::vector<std::string>& roots,
                                                        TLanguage language,
                                                        const std::string& builtInName) {
  std::vector<TCharacterChoice> choices;
  // Choice fills this map with kept and newly loaded entries alike. It replaces FKnown only after
  // the loop, as Choice still searches FKnown for each folder.
  std::map<std::string, TKnown> known;
  for (const TFoundCharacter& found : FindCharacters(folders, roots))
    choices.push_back(Choice(folders, decode, found, known));
  FKnown = std::move(known);
  SortChoices(choices, language, builtInName);
  return choices;
}

// The files are looked at before they are read: one changed while it is
// read looks otherwise at the next opening, and is read again then.
TCharacterChoice TKnownCharacters::Choice(TFolders& folders, const TPngDecoder& decode,
                                          const TFoundCharacter& found,
                                          std::map<std::string, TKnown>& known) {
  std::vector<TFileLook> looks = FolderLooks(folders, found.Folder);
  const auto it = FKnown.find(found.Folder);
  // Equal looks mean the entry is moved to the new map without reading or decoding a file. The old
  // entry is left hollow, which does no harm because Choices then replaces FKnown.
  if (it != FKnown.end() && it->second.Looks == looks)
    return known.emplace(found.Folder, std::move(it->second)).first->second.Choice;
  const TCharacterLoad load = LoadCharacter(folders, decode, found.Folder);
  const TCharacterInfo& info = load.Info;
  // A folder with problems is listed too, as not usable, and goes by its id when no name could be
  // read.
  TCharacterChoice choice{found.Id, found.Folder, info.Name.empty() ? found.Id : info.Name,
                          info.NameJa, load.Problems.empty()};
  // The copy is kept before SortChoices sees the choice, so its NameShared is still false and is
  // worked out anew at each call, for the language and the other folders of that time.
  known[found.Folder] = TKnown{std::move(looks), choice};
  return choice;
}

void SortChoices(std::vector<TCharacterChoice>& choices, TLanguage language,
                 const std::string& builtInName) {
  // Names compare byte by byte; the id as second half of the pair gives equal names a settled
  // order.
  std::sort(choices.begin(), choices.end(),
            [language](const TCharacterChoice& a, const TCharacterChoice& b) {
              return std::pair(a.ShownName(language), a.Id) <
                     std::pair(b.ShownName(language), b.Id);
            });
  for (TCharacterChoice& choice : choices) {
    const std::string name = choice.ShownName(language);
    const auto named = [&](const TCharacterChoice& other) {
      return other.ShownName(language) == name;
    };
    // The count includes the choice itself, hence more than 1: two choices shown as "Mira" count 2
    // each and are both marked, while a single one counts 1.
    choice.NameShared =
        name == builtInName || std::count_if(choices.begin(), choices.end(), named) > 1;
  }
}
