#include "platform/formats/IniLines.h"

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<TIniTextLine> SplitIniLines(std::string_view text) {
  std::vector<TIniTextLine> lines;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    if (newline == text.npos) {
      lines.push_back({text, {}});
      break;
    }
    std::string_view line = text.substr(0, newline);
    const bool crlf = line.ends_with('\r');
    if (crlf) line.remove_suffix(1);
    lines.push_back({line, text.substr(line.size(), crlf ? 2 : 1)});
    text.remove_prefix(newline + 1);
  }
  return lines;
}

std::size_t IniContentStart(std::string_view line, bool first) {
  return first && line.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0;
}

std::string_view IniContent(std::string_view line, bool first) {
  std::string_view content = line.substr(IniContentStart(line, first));
  while (content.ends_with('\r')) content.remove_suffix(1);
  return content;
}

std::string_view TrimmedIni(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

TIniLine ReadIniLine(std::string_view content) {
  const std::string_view line = TrimmedIni(content);
  if (line.empty() || line.front() == ';' || line.front() == '#') return {};
  if (line.front() == '[') {
    if (line.size() < 2 || line.back() != ']') return {TIniLineKind::Section, {}, {}, 0};
    return {TIniLineKind::Section, TrimmedIni(line.substr(1, line.size() - 2)), {}, 0};
  }
  const std::size_t equals = content.find('=');
  if (equals == content.npos) return {};
  const std::string_view name = TrimmedIni(content.substr(0, equals));
  if (name.empty()) return {};
  return {TIniLineKind::Value, name, content.substr(equals + 1), equals + 1};
}
