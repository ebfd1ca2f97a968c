/*
 * Turns the problems found in a character's files into text in the language in force.
 * BrokenCharacterText builds the whole box and calls ProblemLine for each problem, which puts the
 * file's path before the reason. The patterns come from TextOf, and Substitute fills in their
 * marks, so a pattern may order its marks as its language needs.
 */
#include "ui/CharacterTexts.h"

#include "ui/Texts.h"

namespace {

std::string Number(int n) { return std::to_string(n); }

std::string WhatIsWrong(const TCharacterProblem& problem) {
  switch (problem.Fault) {
    case TCharacterFault::Missing:
      return TextOf(TText::FileMissing);
    case TCharacterFault::TooLarge:
      return TextOf(TText::FileTooLarge);
    case TCharacterFault::Unreadable:
      return TextOf(TText::FileUnreadable);
    case TCharacterFault::NotAPicture:
      return Substitute(TextOf(TText::NotAPicture), {problem.Detail});
    case TCharacterFault::WrongSize:
      return Substitute(TextOf(TText::WrongSize),
                        {Number(problem.Size.X), Number(problem.Size.Y), Number(problem.Expected.X),
                         Number(problem.Expected.Y)});
    case TCharacterFault::IconSize:
      return Substitute(TextOf(TText::WrongIconSize),
                        {Number(problem.Size.X), Number(problem.Size.Y)});
    case TCharacterFault::NotText:
      return TextOf(TText::NotText);
    case TCharacterFault::NoSection:
      return TextOf(TText::NoSection);
    case TCharacterFault::NoName:
      return TextOf(TText::NoName);
    case TCharacterFault::TooLong:
      return Substitute(TextOf(TText::TooLong), {problem.Detail});
  }
  return {};
}

}  // namespace

std::string Substitute(std::string_view pattern, const std::vector<std::string>& arguments) {
  std::string text;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // A mark is % and one digit from 1 to 9, so %12 is argument 1 followed by a 2.
    const bool mark = pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
                      pattern[i + 1] <= '9';
    const std::size_t index = mark ? static_cast<std::size_t>(pattern[i + 1] - '1') : 0;
    // A mark without an argument stays as written: with one argument, %2 is copied. Inserted text
    // is not scanned again, so a folder named %1 keeps its name.
    if (mark && index < arguments.size()) {
      text += arguments[index];
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return text;
}

std::string ProblemLine(const TCharacterProblem& problem, const std::string& path) {
  return path + ": " + WhatIsWrong(problem);
}

std::string BrokenCharacterText(TFolders& folders, const std::string& folder,
                                const std::vector<TCharacterProblem>& problems) {
  // This line break and the one before each problem leave an empty line under the heading.
  std::string text = Substitute(TextOf(TText::CharacterBroken), {folder}) + "\n";
  for (const TCharacterProblem& problem : problems)
    text += "\n" + ProblemLine(problem, folders.Join(folder, problem.File));
  return text;
}
