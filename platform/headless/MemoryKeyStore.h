// A key store in memory for the simulated desktop. Besides text it holds
// values of any type, and a test can make any step of it fail, to reach the
// error paths of the settings.
#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/seam/KeyStore.h"

// The steps a test can make fail.
enum class TStoreStep {
  Open,    // opening a key without creating it; named by the key path
  Create,  // opening a key with creating it; named by the key path
  Fetch,   // fetching a value's data after its size; named by the value name
  Set,     // setting a value; named by the value name
  Delete,  // removing a value; named by the value name
};

class TMemoryKeyStore : public TKeyStore {
 public:
  struct TValue {
    std::uint32_t Type = REG_SZ;
    std::string Data;
    friend bool operator==(const TValue&, const TValue&) = default;
  };

  std::unique_ptr<TStoreKey> OpenKey(std::string_view path, bool create) override;

  // Stores a value as another program could, creating its key.
  void PutValue(std::string_view path, std::string_view name, std::uint32_t type, std::string data);
  void PutText(std::string_view path, std::string_view name, std::string text) {
    PutValue(path, name, REG_SZ, std::move(text));
  }
  std::optional<TValue> Value(std::string_view path, std::string_view name) const;
  bool KeyExists(std::string_view path) const;
  int ValueCount(std::string_view path) const;

  // Makes every later attempt at that step fail for the key path or value
  // name given.
  void FailAt(TStoreStep step, std::string_view name);
  void ClearFailures() { FFailures.clear(); }
  // Forgets every key, as a new user's registry.
  void Clear() { FKeys.clear(); }

  // Keys opened and not yet closed.
  int OpenKeyCount() const { return FOpenKeys; }
  // Values the program has set, one by one, since the store was made.
  int ValuesWritten() const { return FValuesWritten; }
  // Values the program has removed, or asked to remove where there were
  // none.
  int ValuesDeleted() const { return FValuesDeleted; }

 private:
  friend class TMemoryKey;
  using TValues = std::map<std::string, TValue, TKeyNameLess>;

  TValues& CreateKey(std::string_view path);
  bool Fails(TStoreStep step, std::string_view name) const;

  std::map<std::string, TValues, TKeyNameLess> FKeys;
  std::set<std::pair<TStoreStep, std::string>> FFailures;  // names folded to lower case
  int FOpenKeys = 0;
  int FValuesWritten = 0;
  int FValuesDeleted = 0;
};
