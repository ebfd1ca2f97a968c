// Feeds arbitrary bytes to the settings file reader. Reading must keep the
// text byte for byte; setting one value must read back, and leave every
// other value as it was.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/formats/SettingsText.h"

namespace {

constexpr const char* Section = "Software\\Tessaline\\Morvane";

// Values that setting X in the section must not change.
struct TProbe {
  const char* Key;
  const char* Name;
};
constexpr TProbe Others[] = {
    {Section, "Y"},
    {Section, "Visible"},
    {"Software\\Tessaline\\Other", "X"},
    {"A", "B"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const TSettingsText read(input);
  if (read.Text() != input) std::abort();

  // The value set is the first line of the input, so that it varies with it.
  const std::string value = input.substr(0, input.find_first_of("\r\n"));
  TSettingsText changed = read;
  if (!changed.SetValue(Section, "X", value)) std::abort();
  const TSettingsText reread(changed.Text());
  if (reread.Value(Section, "X") != value) std::abort();
  if (!reread.HasKey(Section) || !reread.HasKey("Software\\Tessaline")) std::abort();
  for (const TProbe& other : Others)
    if (reread.Value(other.Key, other.Name) != read.Value(other.Key, other.Name)) std::abort();
  return 0;
}
