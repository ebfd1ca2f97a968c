/*
 * Plays the registry in memory, with failures a test can order and counts it can check. An open
 * key holds just its path and a reference to the store, and looks its values up anew at each call,
 * so the store must outlive it. Ordered failures are checked before anything is changed or
 * counted.
 */
#include "platform/headless/MemoryKeyStore.h"

#include <algorithm>

namespace {

// Folds A to Z alone, without a locale, so the bytes of UTF-8 letters beyond ASCII stay as they
// are.
std::string Folded(std::string_view name) {
  std::string folded(name);
  std::transform(folded.begin(), folded.end(), folded.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return folded;
}

}  // namespace

class TMemoryKey : public TStoreKey {
 public:
  TMemoryKey(TMemoryKeyStore& store, std::string path) : FStore(store), FPath(std::move(path)) {
    ++FStore.FOpenKeys;
  }
  ~TMemoryKey() override { --FStore.FOpenKeys; }

  // No ordered failure is checked here, so a test can let a value be found and then fail its
  // fetch. The size is that of the stored bytes, to which SetText adds no closing zero.
  std::optional<TValueInfo> ValueInfo(std::string_view name) override {
    const std::optional<TMemoryKeyStore::TValue> value = FStore.Value(FPath, name);
    if (!value) return std::nullopt;
    return TValueInfo{value->Type, value->Data.size()};
  }

  std::optional<std::string> ValueData(std::string_view name) override {
    // An ordered failure and a missing value look the same to the caller.
    if (FStore.Fails(TStoreStep::Fetch, name)) return std::nullopt;
    const std::optional<TMemoryKeyStore::TValue> value = FStore.Value(FPath, name);
    if (!value) return std::nullopt;
    return value->Data;
  }

  bool SetText(std::string_view name, std::string_view text) override {
    if (FStore.Fails(TStoreStep::Set, name)) return false;
    // Goes by path, so a key that has left the store is made again by the write.
    FStore.PutValue(FPath, name, REG_SZ, std::string(text));
    ++FStore.FValuesWritten;
    return true;
  }

  bool DeleteValue(std::string_view name) override {
    if (FStore.Fails(TStoreStep::Delete, name)) return false;
    // Deleting a value that is not there also succeeds and is counted.
    ++FStore.FValuesDeleted;
    const auto key = FStore.FKeys.find(FPath);
    if (key != FStore.FKeys.end()) {
      const auto value = key->second.find(name);
      if (value != key->second.end()) key->second.erase(value);
    }
    return true;
  }

 private:
  TMemoryKeyStore& FStore;
  std::string FPath;
};

std::unique_ptr<TStoreKey> TMemoryKeyStore::OpenKey(std::string_view path, bool create) {
  // Opening with create checks the Create step alone, and a failure leaves no key behind. The name
  // to fail is the whole path.
  if (Fails(create ? TStoreStep::Create : TStoreStep::Open, path)) return nullptr;
  if (create)
    CreateKey(path);
  else if (!KeyExists(path))
    return nullptr;
  return std::make_unique<TMemoryKey>(*this, std::string(path));
}

void TMemoryKeyStore::PutValue(std::string_view path, std::string_view name, std::uint32_t type,
                               std::string data) {
  TValues& values = CreateKey(path);
  const auto found = values.find(name);
  // emplace would leave an existing entry untouched, so the old one goes first, and its type and
  // the spelling of its name with it.
  if (found != values.end()) values.erase(found);
  values.emplace(std::string(name), TValue{type, std::move(data)});
}

std::optional<TMemoryKeyStore::TValue> TMemoryKeyStore::Value(std::string_view path,
                                                              std::string_view name) const {
  const auto key = FKeys.find(path);
  if (key == FKeys.end()) return std::nullopt;
  const auto value = key->second.find(name);
  if (value == key->second.end()) return std::nullopt;
  // A copy, which later writes to the store do not change.
  return value->second;
}

bool TMemoryKeyStore::KeyExists(std::string_view path) const { return FKeys.contains(path); }

int TMemoryKeyStore::ValueCount(std::string_view path) const {
  const auto key = FKeys.find(path);
  return key == FKeys.end() ? 0 : static_cast<int>(key->second.size());
}

void TMemoryKeyStore::FailAt(TStoreStep step, std::string_view name) {
  // No key path is kept, so a failure ordered for a value's name strikes under every key.
  FFailures.emplace(step, Folded(name));
}

TMemoryKeyStore::TValues& TMemoryKeyStore::CreateKey(std::string_view path) {
  // The keys above a created key are created with it.
  for (std::size_t end = path.find('\\'); end != std::string_view::npos;
       end = path.find('\\', end + 1))
    FKeys.try_emplace(std::string(path.substr(0, end)));
  // For "A\B\C" the loop makes "A" and "A\B", and this the key itself. Keys already there keep
  // their values.
  return FKeys.try_emplace(std::string(path)).first->second;
}

bool TMemoryKeyStore::Fails(TStoreStep step, std::string_view name) const {
  return FFailures.contains({step, Folded(name)});
}
