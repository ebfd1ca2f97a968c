#include "core/Settings.h"

#include <utility>

namespace {
constexpr const char* VendorKey = "Software\\Tessaline";
constexpr const char* Section = "Morvane";
constexpr const char* CharacterValue = "Character";
constexpr const char* LanguageValue = "Language";
constexpr const char* ScaleValue = "Scale";

struct TLanguageCode {
  TLanguage Language;
  const char* Code;
};
constexpr TLanguageCode LanguageCodes[] = {{TLanguage::Japanese, "ja"}, {TLanguage::English, "en"}};

// A value of another type, or one that cannot be fetched, is not the
// user's choice of a scale: the scale stays automatic, with no error box.
int ReadScale(TRegIniFile& ini) {
  try {
    const int scale = ini.ReadInteger(Section, ScaleValue, 0);
    return scale >= 1 && scale <= MaxFixedScale ? scale : 0;
  } catch (const ERegistryException&) {
    return 0;
  }
}

// As the scale: a value of another type is no choice of a character.
std::optional<std::string> ReadCharacter(TRegIniFile& ini) {
  try {
    if (!ini.ValueExists(Section, CharacterValue)) return std::nullopt;
    return ini.ReadString(Section, CharacterValue, "");
  } catch (const ERegistryException&) {
    return std::nullopt;
  }
}

// As the scale: a value that names no language the clock speaks is no
// choice of one.
std::optional<TLanguage> ReadLanguage(TRegIniFile& ini) {
  try {
    const std::string code = ini.ReadString(Section, LanguageValue, "");
    for (const TLanguageCode& known : LanguageCodes)
      if (code == known.Code) return known.Language;
  } catch (const ERegistryException&) {
  }
  return std::nullopt;
}

const char* LanguageCode(TLanguage language) {
  for (const TLanguageCode& known : LanguageCodes)
    if (known.Language == language) return known.Code;
  return LanguageCodes[0].Code;
}

// Automatic is no value at all, so that the file reads as before any
// choice.
void WriteScale(TRegIniFile& ini, int scale) {
  if (scale == 0)
    ini.DeleteKey(Section, ScaleValue);
  else
    ini.WriteInteger(Section, ScaleValue, scale);
}

// No menu command leaves none or several of the flags set; a save that was
// cut off, or a hand that edited the file, may. The load keeps the one that
// the placement at start would take: Top, else Normal, else Bottom; and
// Normal when none is set.
void MendPlacement(TLoadedSettings& loaded) {
  const TPlacement kept = *loaded.Top      ? TPlacement::Top
                          : *loaded.Normal ? TPlacement::Normal
                          : *loaded.Bottom ? TPlacement::Bottom
                                           : TPlacement::Normal;
  const TPlacementChecks checks = PlacementCommand(kept).Checks;
  loaded.Top = checks.K1;
  loaded.Normal = checks.K2;
  loaded.Bottom = checks.K3;
}

}  // namespace

TLoadedSettings LoadSettings() {
  const TSettings defaults;
  TLoadedSettings loaded;
  TRegIniFile ini(VendorKey);
  loaded.Language = ReadLanguage(ini);
  loaded.PositionSaved = ini.ValueExists(Section, "X");
  try {
    loaded.X = ini.ReadInteger(Section, "X", defaults.X);
    loaded.Y = ini.ReadInteger(Section, "Y", defaults.Y);
    loaded.Visible = ini.ReadBool(Section, "Visible", defaults.Visible);
    loaded.Top = ini.ReadBool(Section, "Top", defaults.Placement.K1);
    loaded.Normal = ini.ReadBool(Section, "Normal", defaults.Placement.K2);
    loaded.Bottom = ini.ReadBool(Section, "Bottom", defaults.Placement.K3);
    MendPlacement(loaded);
  } catch (const ERegistryException& e) {
    loaded.Error = e;
    return loaded;
  }
  loaded.Scale = ReadScale(ini);
  loaded.Character = ReadCharacter(ini);
  return loaded;
}

TLanguage LoadLanguage(TKeyStore& store) {
  TRegIniFile ini(store, VendorKey, TReadOnlyKey{});
  return ReadLanguage(ini).value_or(TLanguage::Japanese);
}

void SaveSettings(const TSettings& settings) {
  TRegIniFile ini(VendorKey);
  ini.WriteInteger(Section, "X", settings.X);
  ini.WriteInteger(Section, "Y", settings.Y);
  ini.WriteBool(Section, "Visible", settings.Visible);
  // A store that takes one value at a time may be cut off between any two:
  // the placement set goes before those cleared, so that what a cut leaves
  // has the old placement or the new one among its flags, never none.
  const std::pair<const char*, bool> flags[] = {{"Top", settings.Placement.K1},
                                                {"Normal", settings.Placement.K2},
                                                {"Bottom", settings.Placement.K3}};
  for (const bool set : {true, false})
    for (const auto& [name, checked] : flags)
      if (checked == set) ini.WriteBool(Section, name, checked);
  if (settings.Character) ini.WriteString(Section, CharacterValue, *settings.Character);
  if (settings.Language) ini.WriteString(Section, LanguageValue, LanguageCode(*settings.Language));
  if (settings.Scale) WriteScale(ini, *settings.Scale);
  ini.UpdateFile();
}
