#include "app/CheckCharacter.h"

#include "ui/CharacterTexts.h"
#include "ui/Texts.h"

TCharacterCheck CheckCharacter(TFolders& folders, const TPngDecoder& decode,
                               const std::string& folder) {
  const TCharacterLoad load = LoadCharacter(folders, decode, folder);
  TCharacterCheck check;
  check.Fine = load.Problems.empty();
  if (check.Fine) {
    check.Report = Substitute(Texts::CharacterFine, {folder, ShownName(load.Info)}) + "\n";
    return check;
  }
  for (const TCharacterProblem& problem : load.Problems)
    check.Report += ProblemLine(problem, folders.Join(folder, problem.File)) + "\n";
  return check;
}
