// Every text the user sees, once in each language the clock speaks: a table
// per language, keyed alike, and the language in force.
#pragma once

#include <span>

#include "core/Language.h"

enum class TText {
  DisplayName,
  AlreadyRunning,
  // The box that ends the program on an error it cannot go on from.
  CannotGoOn,
  // The Show item's two captions: what choosing it will do.
  Show,
  Hide,
  WindowMenu,
  OnTop,
  Normal,
  Pinned,
  Version,
  Quit,
  VersionCaption,
  VersionText,
  // Characters: the submenu, and the name of the built-in character in it.
  CharacterMenu,
  BuiltInCharacter,
  // A character whose name another has too: %1 its name, %2 its folder's id.
  NameAndId,
  // A group of a long list of characters: %1 its first, %2 its last.
  CharacterGroup,
  // The settings submenu.
  SettingsMenu,
  StartAtLogIn,
  SizeMenu,
  AutomaticSize,
  Size1,
  Size2,
  Size3,
  OpenCharactersFolder,
  LanguageMenu,
  Japanese,
  English,
  // What the settings submenu says when the system would not do what was
  // chosen; %1 is the folder.
  StartAtLogInFailed,
  FolderNotOpened,
  // What is wrong with a file of a character; %1, %2... stand for numbers
  // or a name, in order.
  FileMissing,
  FileTooLarge,
  FileUnreadable,
  NotAPicture,
  WrongSize,
  WrongIconSize,
  NotText,
  NoSection,
  NoName,
  TooLong,
  // The box of a character that cannot be used: %1 is its folder, then one
  // line per problem.
  CharacterBroken,
  // A folder whose name the clock cannot take as a character's id; %1 is
  // the name.
  NotAnId,
  // What the check of a folder says when it finds nothing wrong; %1 is the
  // folder, %2 the character's name.
  CharacterFine,
  // What the check says of ink in the rows of the digit strip that the day
  // or the time leaves out: %1 and %2 are the first and the last of those
  // rows, %3 the glyphs with ink in them. Not a problem: the clock shows the
  // rest.
  DayRowsLeftOut,
  TimeRowsLeftOut,
  // The registry's errors, %s standing for a name: the class library's own
  // messages, given to it in the language in force.
  RegistryInvalidType,
  RegistryReadFailed,
  RegistryCreateFailed,
  RegistryWriteFailed,
  Count  // not a text: how many there are
};

struct TTextEntry {
  TText Key;
  const char* Text;
};

// The table of a language, in the order of the keys.
std::span<const TTextEntry> TextTable(TLanguage language);

// The text in the language in force.
const char* TextOf(TText key);

// The language in force, Japanese until another is set. Setting it gives
// the class library its messages in that language too.
TLanguage TextLanguage();
void SetTextLanguage(TLanguage language);
