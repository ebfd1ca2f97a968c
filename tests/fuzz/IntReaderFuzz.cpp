// Feeds arbitrary bytes, as the data of a text value, to the integer reader.
// The result is checked against the standard library's conversions: a
// decimal number in the signed 32-bit range, or a hexadecimal one that fits
// 32 bits after one of its prefixes, after leading spaces; anything else
// reads as the default.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/headless/MemoryKeyStore.h"
#include "platform/library/Registry.h"

namespace {

constexpr std::int32_t Default = 0x5EED;

template <typename T>
std::optional<T> Whole(std::string_view digits, int base) {
  T value{};
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

bool IsHexPrefix(char c) { return c == '$' || c == 'x' || c == 'X'; }

std::optional<std::int32_t> Expected(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  std::size_t prefix = 0;
  if (!text.empty() && IsHexPrefix(text[0])) prefix = 1;
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) prefix = 2;
  if (prefix > 0) {
    const std::string_view digits = text.substr(prefix);
    if (digits.empty() || digits[0] == '-' || digits[0] == '+') return std::nullopt;
    const std::optional<std::uint32_t> pattern = Whole<std::uint32_t>(digits, 16);
    if (!pattern) return std::nullopt;
    return static_cast<std::int32_t>(*pattern);
  }
  if (!text.empty() && text[0] == '+') {
    text.remove_prefix(1);
    if (text.empty() || text[0] == '-') return std::nullopt;
  }
  return Whole<std::int32_t>(text, 10);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  TMemoryKeyStore store;
  store.PutText("Software\\Tessaline\\Morvane", "X", bytes);
  TRegIniFile ini(store, "Software\\Tessaline");
  const std::int32_t read = ini.ReadInteger("Morvane", "X", Default);
  const std::string_view text = std::string_view(bytes).substr(0, bytes.find('\0'));
  if (read != Expected(text).value_or(Default)) std::abort();
  if (const std::optional<std::int32_t> value = TryStrToInt(text)) {
    if (TryStrToInt(std::to_string(*value)) != value) std::abort();
    if (TryStrToInt(" " + std::string(text)) != value) std::abort();
    if (TryStrToInt(std::string(text) + " ") || TryStrToInt("\t" + std::string(text))) std::abort();
  }
  return 0;
}
