// The clock's settings: the window's position and visibility and the three
// placement check marks, kept as text values of the section "Morvane" under
// "Software\Tessaline"; the scale the user fixed there, by hand or from the
// menu; the character chosen and the language. The window is the only state
// between a load and a save: the load hands over each value it read, for
// the window to apply in the order read, and the save writes what the
// window holds at that moment.
#pragma once

#include <optional>
#include <string>

#include "core/Language.h"
#include "core/Placement.h"
#include "platform/library/Registry.h"
#include "platform/rules/Screens.h"

// The six values, with their defaults, the character chosen: its id,
// empty for the built-in one, the language chosen, and the scale chosen
// from the menu: 0 for automatic (the value is then removed) or 1 to 3;
// each of these three nothing while it was not chosen (then its value is
// left as it is).
struct TSettings {
  int X = 500;
  int Y = 350;
  bool Visible = true;
  TPlacementChecks Placement{false, true, false};
  std::optional<std::string> Character;
  std::optional<TLanguage> Language;
  std::optional<int> Scale;
  friend bool operator==(const TSettings&, const TSettings&) = default;
};

// What a load read, value by value in the order X, Y, Visible, Top, Normal,
// Bottom. A store error stops the load at its value: the values before it
// are here, that one and those after it are not, and Error holds it.
struct TLoadedSettings {
  std::optional<int> X;
  std::optional<int> Y;
  std::optional<bool> Visible;
  std::optional<bool> Top;
  std::optional<bool> Normal;
  std::optional<bool> Bottom;
  std::optional<ERegistryException> Error;
  // Whether a position was saved at all: false at the first start.
  bool PositionSaved = false;
  // The scale the user fixed, 1 to MaxFixedScale; 0 (automatic) when it is
  // missing, 0, not such a number, or not to be read.
  int Scale = 0;
  // The character's id as it was stored; nothing when it is missing or not
  // to be read (the built-in character then, with no error box).
  std::optional<std::string> Character;
  // The language stored; nothing when it is missing, not "ja" or "en", or
  // not to be read (Japanese then, with no error box). Read before the six
  // values, so that a load stopped by an error still has it.
  std::optional<TLanguage> Language;
};

// Reads the language, then the six values from the host's key store, then
// the scale and the character.
TLoadedSettings LoadSettings();

// The language the settings in store name: Japanese unless they name
// English. Never fails, and changes nothing in the store, so that another
// process may read it while the clock saves.
TLanguage LoadLanguage(TKeyStore& store);

// Writes the six values in the same order, then the character, the
// language and the scale where there are. A store error
// (ERegistryException) propagates with the values before it written and the
// rest not.
void SaveSettings(const TSettings& settings);
