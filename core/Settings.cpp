#include "core/Settings.h"

#include "platform/Registry.h"

namespace {
constexpr const char* VendorKey = "Software\\Tessaline";
constexpr const char* Section = "Morvane";
constexpr int DefaultLeft = 500;
constexpr int DefaultTop = 350;
}  // namespace

void LoadSettings(ISettingsWindow& window) {
  TRegIniFile ini(VendorKey);
  window.SetLeft(ini.ReadInteger(Section, "X", DefaultLeft));
  window.SetTop(ini.ReadInteger(Section, "Y", DefaultTop));
  window.SetVisible(ini.ReadBool(Section, "Visible", true));
  window.SetK1Checked(ini.ReadBool(Section, "Top", false));
  window.SetK2Checked(ini.ReadBool(Section, "Normal", true));
  window.SetK3Checked(ini.ReadBool(Section, "Bottom", false));
}

void SaveSettings(const ISettingsWindow& window) {
  TRegIniFile ini(VendorKey);
  ini.WriteInteger(Section, "X", window.Left());
  ini.WriteInteger(Section, "Y", window.Top());
  ini.WriteBool(Section, "Visible", window.Visible());
  ini.WriteBool(Section, "Top", window.K1Checked());
  ini.WriteBool(Section, "Normal", window.K2Checked());
  ini.WriteBool(Section, "Bottom", window.K3Checked());
}
