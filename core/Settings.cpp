#include "core/Settings.h"

namespace {
constexpr const char* VendorKey = "Software\\Tessaline";
constexpr const char* Section = "Morvane";
}  // namespace

TLoadedSettings LoadSettings() {
  const TSettings defaults;
  TLoadedSettings loaded;
  TRegIniFile ini(VendorKey);
  try {
    loaded.X = ini.ReadInteger(Section, "X", defaults.X);
    loaded.Y = ini.ReadInteger(Section, "Y", defaults.Y);
    loaded.Visible = ini.ReadBool(Section, "Visible", defaults.Visible);
    loaded.Top = ini.ReadBool(Section, "Top", defaults.Placement.K1);
    loaded.Normal = ini.ReadBool(Section, "Normal", defaults.Placement.K2);
    loaded.Bottom = ini.ReadBool(Section, "Bottom", defaults.Placement.K3);
  } catch (const ERegistryException& e) {
    loaded.Error = e;
  }
  return loaded;
}

void SaveSettings(const TSettings& settings) {
  TRegIniFile ini(VendorKey);
  ini.WriteInteger(Section, "X", settings.X);
  ini.WriteInteger(Section, "Y", settings.Y);
  ini.WriteBool(Section, "Visible", settings.Visible);
  ini.WriteBool(Section, "Top", settings.Placement.K1);
  ini.WriteBool(Section, "Normal", settings.Placement.K2);
  ini.WriteBool(Section, "Bottom", settings.Placement.K3);
}
