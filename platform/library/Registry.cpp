/*
 * Reads and writes text values in sections below one key path of a key store. Every read or write
 * opens its section's key anew; the typed readers go through ReadText and the writers through
 * WriteString. The constructor begins a batch of writes in the store and the destructor ends it,
 * while UpdateFile ends one batch and begins the next. FFirstHeld carries the name of a batch's
 * first change to the error UpdateFile may raise.
 */
#include "platform/library/Registry.h"

#include <utility>

#include "platform/seam/Host.h"

namespace {

TRegistryMessages MessagesInForce = DefaultRegistryMessages;

// The messages put the name where the pattern has %s.
std::string WithName(std::string_view pattern, std::string_view name) {
  std::string text(pattern);
  const std::size_t mark = text.find("%s");
  // Only the first %s is filled in; a pattern without one is used as it stands.
  if (mark != text.npos) text.replace(mark, 2, name);
  return text;
}

[[noreturn]] void Raise(std::string_view TRegistryMessages::*message, std::string_view name) {
  // The message is looked up at the throw, so a new set also serves objects made before it.
  throw ERegistryException(WithName(MessagesInForce.*message, name));
}

bool IsText(std::uint32_t type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

// Text values may or may not carry a terminating zero; the text ends at the
// first zero byte either way.
std::string_view UpToZero(std::string_view data) { return data.substr(0, data.find('\0')); }

}  // namespace

void SetRegistryMessages(const TRegistryMessages& messages) { MessagesInForce = messages; }

TRegIniFile::TRegIniFile(const std::string& fileName) : TRegIniFile(Host().KeyStore(), fileName) {}

TRegIniFile::TRegIniFile(TKeyStore& store, const std::string& fileName)
    : TRegIniFile(store, fileName, true) {}

TRegIniFile::TRegIniFile(TKeyStore& store, const std::string& fileName, TReadOnlyKey)
    : TRegIniFile(store, fileName, false) {}

TRegIniFile::TRegIniFile(TKeyStore& store, const std::string& fileName, bool create)
    : FStore(store), FFileName(fileName) {
  // Begun before the key is opened, so that creating the key falls within the batch.
  FStore.BeginWrites();
  FKey = FStore.OpenKey(fileName, create);
}

TRegIniFile::~TRegIniFile() {
  FKey.reset();
  FStore.EndWrites();
}

std::string TRegIniFile::SectionPath(std::string_view section) const {
  // An empty section means the file's own key, not a subkey with an empty name.
  if (section.empty()) return FFileName;
  return FFileName + "\\" + std::string(section);
}

std::optional<std::string> TRegIniFile::ReadText(std::string_view section, std::string_view ident) {
  const std::unique_ptr<TStoreKey> key = FStore.OpenKey(SectionPath(section), false);
  if (!key) return std::nullopt;
  const std::optional<TValueInfo> info = key->ValueInfo(ident);
  if (!info) return std::nullopt;
  // Decided before the type is looked at, so an empty value of any type reads as empty text.
  // ReadString then returns that text, not its default, while ReadInteger falls back to its
  // default.
  if (info->Size == 0) return std::string();
  const std::optional<std::string> data = key->ValueData(ident);
  if (!data) Raise(&TRegistryMessages::ReadFailed, ident);
  if (!IsText(info->Type)) Raise(&TRegistryMessages::InvalidType, ident);
  return std::string(UpToZero(*data));
}

std::int32_t TRegIniFile::ReadInteger(std::string_view section, std::string_view ident,
                                      std::int32_t defaultValue) {
  const std::optional<std::string> text = ReadText(section, ident);
  if (!text || text->empty()) return defaultValue;
  return TryStrToInt(*text).value_or(defaultValue);
}

std::string TRegIniFile::ReadString(std::string_view section, std::string_view ident,
                                    const std::string& defaultValue) {
  return ReadText(section, ident).value_or(defaultValue);
}

bool TRegIniFile::ValueExists(std::string_view section, std::string_view ident) {
  const std::unique_ptr<TStoreKey> key = FStore.OpenKey(SectionPath(section), false);
  return key && key->ValueInfo(ident).has_value();
}

bool TRegIniFile::ReadBool(std::string_view section, std::string_view ident, bool defaultValue) {
  // Text such as "2" or "-1" reads as true; text that is no integer gives the default.
  return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TRegIniFile::WriteInteger(std::string_view section, std::string_view ident,
                               std::int32_t value) {
  WriteString(section, ident, std::to_string(value));
}

void TRegIniFile::WriteString(std::string_view section, std::string_view ident,
                              std::string_view value) {
  const std::unique_ptr<TStoreKey> key = FStore.OpenKey(SectionPath(section), true);
  if (!key) Raise(&TRegistryMessages::CreateFailed, section);
  if (!key->SetText(ident, value)) Raise(&TRegistryMessages::WriteFailed, ident);
  if (FFirstHeld.empty()) FFirstHeld = ident;
}

void TRegIniFile::DeleteKey(std::string_view section, std::string_view ident) {
  const std::unique_ptr<TStoreKey> key = FStore.OpenKey(SectionPath(section), false);
  // Opened without creating, so deleting from a missing section does nothing and leaves no empty
  // section behind.
  if (!key) return;
  if (!key->DeleteValue(ident)) Raise(&TRegistryMessages::WriteFailed, ident);
  // A removal is held like a write, so UpdateFile may name it too.
  if (FFirstHeld.empty()) FFirstHeld = ident;
}

void TRegIniFile::UpdateFile() {
  const bool written = FStore.EndWrites();
  // The next batch is begun and FFirstHeld emptied before the raise, so that after a failure the
  // destructor's EndWrites still has its BeginWrites, and a later error names a value of its own
  // batch.
  FStore.BeginWrites();
  const std::string first = std::exchange(FFirstHeld, std::string());
  if (!written) Raise(&TRegistryMessages::WriteFailed, first);
}

void TRegIniFile::WriteBool(std::string_view section, std::string_view ident, bool value) {
  WriteInteger(section, ident, value ? 1 : 0);
}
