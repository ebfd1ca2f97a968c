// The lines of an INI file, as every reader of one here takes them: sections
// "[name]", values "name=value", and comments after ";" or "#". What a
// reader does with a value (keep it byte for byte, or trim it) is its own.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// A line of the text: as written, and its content as read.
struct TIniTextLine {
  std::string_view Text;  // without its line end
  std::string_view End;   // "\n", "\r\n", or empty for a last line without one
};

// The text split at its line feeds; any bytes are accepted.
std::vector<TIniTextLine> SplitIniLines(std::string_view text);

// A line's content: without the byte-order mark at the start of the file
// (first), and without carriage returns left at its end.
std::size_t IniContentStart(std::string_view line, bool first);
std::string_view IniContent(std::string_view line, bool first);

enum class TIniLineKind { Other, Section, Value };

struct TIniLine {
  TIniLineKind Kind = TIniLineKind::Other;
  // The section's name, or the value's, without the blanks around it. A
  // line that starts like a section header but is not one is a section with
  // an empty name: it still ends the section above it.
  std::string_view Name;
  std::string_view Value;      // every byte after the first "="
  std::size_t ValueStart = 0;  // where the value starts in the content
};

// What a line's content is. Blank lines, comments and damage are Other.
TIniLine ReadIniLine(std::string_view content);

// Without the spaces and tabs at either end.
std::string_view TrimmedIni(std::string_view text);
