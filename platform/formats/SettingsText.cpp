/*
 * Edits INI-style text in place while keeping the lines it does not touch. The constructor splits
 * the text into FLines, each with its own line end, and Text joins them again. Nothing parsed is
 * stored: lookups read the lines afresh through Content, and VisitSection finds a section's lines
 * even when it appears in several blocks. Reading and changing both go through LastEntry, so they
 * agree on which duplicate counts.
 */
#include "platform/formats/SettingsText.h"

#include "platform/formats/IniLines.h"
#include "platform/seam/KeyStore.h"

namespace {

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != text.npos; }

bool IsTrimmedName(std::string_view name) { return !name.empty() && TrimmedIni(name) == name; }

// The backslash must follow the path directly: "A\B" is below "A", but "AB" and "A" itself are
// not.
bool IsBelow(std::string_view section, std::string_view path) {
  return section.size() > path.size() && section[path.size()] == '\\' &&
         SameKeyName(section.substr(0, path.size()), path);
}

}  // namespace

TSettingsText::TSettingsText(std::string_view text) {
  for (const TIniTextLine& line : SplitIniLines(text))
    FLines.push_back({std::string(line.Text), std::string(line.End)});
}

std::string TSettingsText::Text() const {
  std::string text;
  for (const TLine& line : FLines) text += line.Text + line.End;
  return text;
}

// The flag marks the file's first line, so index must be the line's true position in FLines.
std::string_view TSettingsText::Content(std::size_t index) const {
  return IniContent(FLines[index].Text, index == 0);
}

bool TSettingsText::HasKey(std::string_view path) const {
  for (std::size_t i = 0; i < FLines.size(); ++i) {
    const TIniLine line = ReadIniLine(Content(i));
    if (line.Kind == TIniLineKind::Section && !line.Name.empty() &&
        (SameKeyName(line.Name, path) || IsBelow(line.Name, path)))
      return true;
  }
  return false;
}

std::optional<std::string> TSettingsText::Value(std::string_view section,
                                                std::string_view name) const {
  const std::optional<std::size_t> index = LastEntry(section, name);
  if (!index) return std::nullopt;
  return std::string(ReadIniLine(Content(*index)).Value);
}

bool TSettingsText::SetValue(std::string_view section, std::string_view name,
                             std::string_view value) {
  // A name starting with "[", ";" or "#" would not read back as a value line, and one with "="
  // would be cut at that sign. The value may hold anything but a line break. All is checked before
  // the first change.
  const bool writable = CanWriteSection(section) && IsTrimmedName(name) &&
                        name.find('=') == name.npos && !HasLineBreak(name) &&
                        name.find_first_of("[;#") != 0 && !HasLineBreak(value);
  if (!writable) return false;
  if (const std::optional<std::size_t> index = LastEntry(section, name)) {
    // ValueStart counts from the line's content, so the content's own offset is added to get a
    // position in the stored text. What stands before the value, such as the name's spelling, is
    // kept.
    const std::size_t valueStart =
        IniContentStart(FLines[*index].Text, *index == 0) + ReadIniLine(Content(*index)).ValueStart;
    FLines[*index].Text.replace(valueStart, std::string::npos, value);
    return true;
  }
  std::string entry = std::string(name) + "=" + std::string(value);
  if (const std::optional<std::size_t> index = InsertionPoint(section)) {
    InsertLine(*index, std::move(entry));
    return true;
  }
  // Sets a new section apart with a blank line, unless the text is empty or already ends in one.
  if (!FLines.empty() && !TrimmedIni(Content(FLines.size() - 1)).empty())
    InsertLine(FLines.size(), "");
  InsertLine(FLines.size(), "[" + std::string(section) + "]");
  InsertLine(FLines.size(), std::move(entry));
  return true;
}

bool TSettingsText::DeleteValue(std::string_view section, std::string_view name) {
  const std::vector<std::size_t> entries = Entries(section, name);
  // Erases from the back, so the indexes still to come stay valid.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    FLines.erase(FLines.begin() + static_cast<std::ptrdiff_t>(*it));
  return !entries.empty();
}

bool TSettingsText::CanWriteSection(std::string_view section) {
  return IsTrimmedName(section) && !HasLineBreak(section);
}

// Calls visit(index, line, content) for each header of the section and each
// line under one.
template <typename TVisit>
void TSettingsText::VisitSection(std::string_view section, TVisit visit) const {
  bool inSection = false;
  for (std::size_t i = 0; i < FLines.size(); ++i) {
    const std::string_view content = Content(i);
    const TIniLine line = ReadIniLine(content);
    // Each header decides anew, so a section split into several blocks is visited whole, and a
    // header without a name ends the current one.
    if (line.Kind == TIniLineKind::Section)
      inSection = !line.Name.empty() && SameKeyName(line.Name, section);
    if (inSection) visit(i, line, content);
  }
}

std::vector<std::size_t> TSettingsText::Entries(std::string_view section,
                                                std::string_view name) const {
  std::vector<std::size_t> found;
  VisitSection(section, [&](std::size_t index, const TIniLine& line, std::string_view) {
    if (line.Kind == TIniLineKind::Value && SameKeyName(line.Name, name)) found.push_back(index);
  });
  return found;
}

std::optional<std::size_t> TSettingsText::LastEntry(std::string_view section,
                                                    std::string_view name) const {
  const std::vector<std::size_t> entries = Entries(section, name);
  if (entries.empty()) return std::nullopt;
  return entries.back();
}

// After the last line that is not blank in the last block of the section.
std::optional<std::size_t> TSettingsText::InsertionPoint(std::string_view section) const {
  std::optional<std::size_t> point;
  VisitSection(section, [&](std::size_t index, const TIniLine&, std::string_view content) {
    // A header is itself not blank, so an existing section has a point even without values. Blank
    // lines before the next section stay below the new entry.
    if (!TrimmedIni(content).empty()) point = index + 1;
  });
  return point;
}

void TSettingsText::InsertLine(std::size_t index, std::string text) {
  const std::string end = LineEnd();
  // A last line without an end must get one first, or the new text would run on from it.
  if (index > 0 && FLines[index - 1].End.empty()) FLines[index - 1].End = end;
  FLines.insert(FLines.begin() + static_cast<std::ptrdiff_t>(index), TLine{std::move(text), end});
}

// New lines end as the file's first line does.
std::string TSettingsText::LineEnd() const {
  // Passes over a line without an end; empty text and a single unended line fall back to "\n".
  for (const TLine& line : FLines)
    if (!line.End.empty()) return line.End;
  return "\n";
}
