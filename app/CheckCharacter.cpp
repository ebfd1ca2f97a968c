#include "app/CheckCharacter.h"

#include "ui/CharacterTexts.h"
#include "ui/Texts.h"
#include "ui/Unit1.h"

namespace {

// The last name of a path, with either system's separators.
std::string FolderName(std::string folder) {
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  // A lone "/" survives the loop and gives an empty name, which is no id; "art/cat/" gives "cat".
  const std::size_t separator = folder.find_last_of("/\\");
  return separator == folder.npos ? folder : folder.substr(separator + 1);
}

// The glyphs that have ink in the rows of the digit strip that a label
// leaves out, as "0 7 :"; digitsOnly for the day, which shows no colon.
std::string GlyphsInkedBelow(const TBitmap& strip, const TStoredLabel& label, bool digitsOnly) {
  std::string glyphs;
  if (label.Glyphs.empty()) return glyphs;
  const int cellWidth = strip.Width() / static_cast<int>(label.Glyphs.size());
  for (const int cell : CellsInkedFrom(strip, cellWidth, label.Height)) {
    if (static_cast<std::size_t>(cell) >= label.Glyphs.size()) break;
    const char glyph = label.Glyphs[static_cast<std::size_t>(cell)];
    if (digitsOnly && (glyph < '0' || glyph > '9')) continue;
    if (!glyphs.empty()) glyphs += ' ';
    glyphs += glyph;
  }
  return glyphs;
}

// A line for each label that leaves out rows of the digit strip with ink
// in them: the clock draws the strip all the same, without those rows.
std::string RowsLeftOut(TFolders& folders, const std::string& folder, const TCharacter& character) {
  struct TShown {
    const char* Label;
    bool DigitsOnly;
    TText Text;
  };
  const TShown labels[] = {{"BitmapLabel2", true, TText::DayRowsLeftOut},
                           {"BitmapLabel1", false, TText::TimeRowsLeftOut}};
  const TBitmap& strip = *character.Digits;
  std::string report;
  for (const TShown& shown : labels) {
    const TStoredLabel label = StoredLabel(shown.Label);
    const std::string glyphs = GlyphsInkedBelow(strip, label, shown.DigitsOnly);
    if (glyphs.empty()) continue;
    const std::vector<std::string> arguments = {std::to_string(label.Height),
                                                std::to_string(strip.Height() - 1), glyphs};
    report += folders.Join(folder, character.DigitsFile) + ": " +
              Substitute(TextOf(shown.Text), arguments) + "\n";
  }
  return report;
}

}  // namespace

TCharacterCheck CheckCharacter(TFolders& folders, const TPngDecoder& decode,
                               const std::string& folder) {
  const TCharacterLoad load = LoadCharacter(folders, decode, folder);
  TCharacterCheck check;
  // The clock finds a character by its folder's name.
  const std::string name = FolderName(folder);
  const bool named = IsCharacterId(name);
  if (!named) check.Report = Substitute(TextOf(TText::NotAnId), {name}) + "\n";
  check.Fine = named && load.Problems.empty();
  if (check.Fine) {
    const std::string shown = ShownName(load.Info, TextLanguage());
    check.Report = RowsLeftOut(folders, folder, *load.Character) +
                   Substitute(TextOf(TText::CharacterFine), {folder, shown}) + "\n";
    return check;
  }
  for (const TCharacterProblem& problem : load.Problems)
    check.Report += ProblemLine(problem, folders.Join(folder, problem.File)) + "\n";
  return check;
}
