#include "app/CheckCharacter.h"

#include "ui/CharacterTexts.h"
#include "ui/Texts.h"

namespace {

// The last name of a path, with either system's separators.
std::string FolderName(std::string folder) {
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  const std::size_t separator = folder.find_last_of("/\\");
  return separator == folder.npos ? folder : folder.substr(separator + 1);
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
    check.Report = Substitute(TextOf(TText::CharacterFine), {folder, shown}) + "\n";
    return check;
  }
  for (const TCharacterProblem& problem : load.Problems)
    check.Report += ProblemLine(problem, folders.Join(folder, problem.File)) + "\n";
  return check;
}
