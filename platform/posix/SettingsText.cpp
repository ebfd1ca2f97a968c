/*
 * Holds a settings text as lines with their own line ends, so that lines no change touches are
 * written back byte for byte. Nothing is indexed: lookups parse the lines again, with VisitSection
 * tracking the current section and joining blocks of the same name. Of duplicate names the last
 * one counts, for reading and for changing alike. Views from Content and EntryOf point into
 * FLines, so they must not be used after a line is changed or inserted.
 */
#include "platform/posix/SettingsText.h"

#include "platform/KeyStore.h"

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != text.npos; }

bool IsTrimmedName(std::string_view name) { return !name.empty() && Trimmed(name) == name; }

// The name of a section header "[name]"; nothing for other lines. A line
// that starts like a header but is not one gives an empty name: it still
// ends the section above, so that the values under it count for none.
std::optional<std::string_view> SectionOf(std::string_view content) {
  const std::string_view line = Trimmed(content);
  if (!line.starts_with('[')) return std::nullopt;
  // A header with text after its bracket, such as "[a] ; note", lands here as well.
  if (line.size() < 2 || line.back() != ']') return std::string_view();
  return Trimmed(line.substr(1, line.size() - 2));
}

bool IsComment(std::string_view line) {
  const std::string_view text = Trimmed(line);
  return !text.empty() && (text.front() == ';' || text.front() == '#');
}

// Both views point into the parsed line. The value is not trimmed: "a = b" gives the name "a", the
// value " b" and ValueStart 3.
struct TEntry {
  std::string_view Name;
  std::string_view Value;
  std::size_t ValueStart;  // offset of the value in the line
};

// A line "name=value" outside comments; nothing for other lines.
std::optional<TEntry> EntryOf(std::string_view content) {
  if (IsComment(content) || SectionOf(content)) return std::nullopt;
  const std::size_t equals = content.find('=');
  if (equals == content.npos) return std::nullopt;
  const std::string_view name = Trimmed(content.substr(0, equals));
  if (name.empty()) return std::nullopt;
  return TEntry{name, content.substr(equals + 1), equals + 1};
}

// With the path "a", the section "a\b" is below it and "ab" is not. HasKey uses this so that a
// parent key exists once a key under it does.
bool IsBelow(std::string_view section, std::string_view path) {
  return section.size() > path.size() && section[path.size()] == '\\' &&
         SameKeyName(section.substr(0, path.size()), path);
}

}  // namespace

TSettingsText::TSettingsText(std::string_view text) {
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    if (newline == text.npos) {
      FLines.push_back({std::string(text), ""});
      break;
    }
    std::string_view line = text.substr(0, newline);
    // Takes off one carriage return; further ones stay in the line's text, where Content hides
    // them and Text gives them back.
    const bool crlf = !line.empty() && line.back() == '\r';
    if (crlf) line.remove_suffix(1);
    FLines.push_back({std::string(line), crlf ? "\r\n" : "\n"});
    text.remove_prefix(newline + 1);
  }
}

std::string TSettingsText::Text() const {
  std::string text;
  for (const TLine& line : FLines) text += line.Text + line.End;
  return text;
}

// The line as it is read: without a byte-order mark at the start of the
// file, and without carriage returns left at its end.
std::string_view TSettingsText::Content(std::size_t index) const {
  std::string_view content = std::string_view(FLines[index].Text).substr(ContentStart(index));
  while (!content.empty() && content.back() == '\r') content.remove_suffix(1);
  return content;
}

// Turns a position in Content into one in the stored line: add 3 on a first line with the mark, 0
// elsewhere.
std::size_t TSettingsText::ContentStart(std::size_t index) const {
  return index == 0 && FLines[0].Text.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0;
}

bool TSettingsText::HasKey(std::string_view path) const {
  for (std::size_t i = 0; i < FLines.size(); ++i) {
    const std::optional<std::string_view> section = SectionOf(Content(i));
    if (section && !section->empty() && (SameKeyName(*section, path) || IsBelow(*section, path)))
      return true;
  }
  return false;
}

std::optional<std::string> TSettingsText::Value(std::string_view section,
                                                std::string_view name) const {
  const std::optional<std::size_t> index = LastEntry(section, name);
  if (!index) return std::nullopt;
  // The entry needs no test, since LastEntry returns just those lines in which EntryOf found one.
  return std::string(EntryOf(Content(*index))->Value);
}

bool TSettingsText::SetValue(std::string_view section, std::string_view name,
                             std::string_view value) {
  // Refuses what would not read back as written: an "=" in the name would split it early, and a
  // leading bracket or comment mark would hide the entry. Tested before any change, so a refusal
  // leaves the text as it was.
  const bool writable = CanWriteSection(section) && IsTrimmedName(name) &&
                        name.find('=') == name.npos && !HasLineBreak(name) &&
                        name.find_first_of("[;#") != 0 && !HasLineBreak(value);
  if (!writable) return false;
  if (const std::optional<std::size_t> index = LastEntry(section, name)) {
    const std::size_t valueStart = ContentStart(*index) + EntryOf(Content(*index))->ValueStart;
    // Keeps the name, the spacing before "=" and the line end.
    FLines[*index].Text.replace(valueStart, std::string::npos, value);
    return true;
  }
  std::string entry = std::string(name) + "=" + std::string(value);
  if (const std::optional<std::size_t> index = InsertionPoint(section)) {
    InsertLine(*index, std::move(entry));
    return true;
  }
  // Sets the new section off with a blank line, unless the text is empty or ends with one.
  if (!FLines.empty() && !Trimmed(Content(FLines.size() - 1)).empty())
    InsertLine(FLines.size(), "");
  InsertLine(FLines.size(), "[" + std::string(section) + "]");
  InsertLine(FLines.size(), std::move(entry));
  return true;
}

bool TSettingsText::CanWriteSection(std::string_view section) {
  return IsTrimmedName(section) && !HasLineBreak(section);
}

// Calls visit(index, content) for each header of the section and each line
// under one.
template <typename TVisit>
void TSettingsText::VisitSection(std::string_view section, TVisit visit) const {
  // Lines above the first header belong to no section.
  bool inSection = false;
  for (std::size_t i = 0; i < FLines.size(); ++i) {
    const std::string_view content = Content(i);
    if (const std::optional<std::string_view> header = SectionOf(content))
      inSection = !header->empty() && SameKeyName(*header, section);
    if (inSection) visit(i, content);
  }
}

std::optional<std::size_t> TSettingsText::LastEntry(std::string_view section,
                                                    std::string_view name) const {
  std::optional<std::size_t> found;
  VisitSection(section, [&](std::size_t index, std::string_view content) {
    const std::optional<TEntry> entry = EntryOf(content);
    if (entry && SameKeyName(entry->Name, name)) found = index;
  });
  return found;
}

// After the last line that is not blank in the last block of the section.
std::optional<std::size_t> TSettingsText::InsertionPoint(std::string_view section) const {
  std::optional<std::size_t> point;
  VisitSection(section, [&](std::size_t index, std::string_view content) {
    // The header counts too, so an empty section gets its entry right below it. For "[a]", "x=1",
    // "", "[b]" the point in "a" is 2, ahead of the blank line.
    if (!Trimmed(content).empty()) point = index + 1;
  });
  return point;
}

void TSettingsText::InsertLine(std::size_t index, std::string text) {
  const std::string end = LineEnd();
  // A last line without a line end gets one first, or the new text would run on from it.
  if (index > 0 && FLines[index - 1].End.empty()) FLines[index - 1].End = end;
  FLines.insert(FLines.begin() + static_cast<std::ptrdiff_t>(index), TLine{std::move(text), end});
}

// New lines end as the file's first line does.
std::string TSettingsText::LineEnd() const {
  for (const TLine& line : FLines)
    if (!line.End.empty()) return line.End;
  return "\n";
}
