// The text of a settings file: INI-style sections named by key path, such as
// "[Software\Tessaline\Morvane]", holding lines "name=value". The value is
// every byte after the first "=", so it reads exactly as it was written.
// Whatever is not a section or a value (comments, blank lines, damage) is
// kept as it stands; a change rewrites or adds only the line of one value.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TSettingsText {
 public:
  TSettingsText() = default;
  // Any bytes are accepted: what cannot be read as a value is not one.
  explicit TSettingsText(std::string_view text);

  // The text, byte for byte as given with the changes applied.
  std::string Text() const;

  // Whether the file holds the section at path or one below it.
  bool HasKey(std::string_view path) const;
  // The value of name in the section; with duplicates, the last one.
  std::optional<std::string> Value(std::string_view section, std::string_view name) const;
  // Sets the value, adding its line, and its section when missing, after
  // what the section holds. False, and nothing changed, when the section,
  // the name or the value cannot be written as a line that reads back.
  bool SetValue(std::string_view section, std::string_view name, std::string_view value);
  // Removes every line of the value in the section; false when there was
  // none. The other lines stay as they stand.
  bool DeleteValue(std::string_view section, std::string_view name);

  // Whether a section of that name can be written.
  static bool CanWriteSection(std::string_view section);

 private:
  struct TLine {
    std::string Text;  // without its line end
    std::string End;   // "\n", "\r\n", or empty for a last line without one
  };

  std::string_view Content(std::size_t index) const;
  template <typename TVisit>
  void VisitSection(std::string_view section, TVisit visit) const;
  // The lines of the value in the section, in order.
  std::vector<std::size_t> Entries(std::string_view section, std::string_view name) const;
  std::optional<std::size_t> LastEntry(std::string_view section, std::string_view name) const;
  std::optional<std::size_t> InsertionPoint(std::string_view section) const;
  void InsertLine(std::size_t index, std::string text);
  std::string LineEnd() const;

  std::vector<TLine> FLines;
};
