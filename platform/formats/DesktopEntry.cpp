#include "platform/formats/DesktopEntry.h"

#include <optional>

#include "platform/formats/IniLines.h"
#include "platform/formats/SettingsText.h"

namespace {

constexpr const char* Group = "Desktop Entry";

bool Says(const TSettingsText& text, std::string_view key, std::string_view value) {
  const std::optional<std::string> found = text.Value(Group, key);
  return found && TrimmedIni(*found) == value;
}

// A string of the format: backslashes and line breaks as escapes.
std::string Escaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '\\')
      escaped += "\\\\";
    else if (c == '\n')
      escaped += "\\n";
    else if (c == '\r')
      escaped += "\\r";
    else if (c == '\t')
      escaped += "\\t";
    else
      escaped += c;
  }
  return escaped;
}

// An argument of Exec: in double quotes where it holds a reserved
// character, with the four that stay special there escaped; a percent sign,
// which would be a field code, doubled.
std::string ExecArgument(std::string_view path) {
  constexpr std::string_view reserved = " \t\n\r\"'\\><~|&;$*?#()`";
  const bool quoted = path.find_first_of(reserved) != std::string_view::npos;
  std::string argument;
  for (const char c : path) {
    if (c == '%')
      argument += "%%";
    else if (quoted && (c == '"' || c == '`' || c == '$' || c == '\\'))
      argument += std::string("\\") + c;
    else
      argument += c;
  }
  return quoted ? "\"" + argument + "\"" : argument;
}

}  // namespace

bool EntryStartsAtLogIn(std::string_view entry) {
  const TSettingsText text(entry);
  return text.HasKey(Group) && !Says(text, "Hidden", "true") &&
         !Says(text, "X-GNOME-Autostart-enabled", "false");
}

std::string EntryStarting(std::string_view entry, std::string_view program) {
  TSettingsText text(entry);
  text.SetValue(Group, "Exec", Escaped(ExecArgument(program)));
  text.SetValue(Group, "TryExec", Escaped(program));
  return text.Text();
}

std::string HiddenEntry(std::string_view entry) {
  TSettingsText text(entry);
  text.SetValue(Group, "Hidden", "true");
  return text.Text();
}
