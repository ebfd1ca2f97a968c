// The settings' key store on the registry: keys below the current user's
// root, text values as REG_SZ in UTF-16, converted to and from the UTF-8
// that the store's interface carries.
#pragma once

#include "platform/seam/KeyStore.h"
#include "platform/win32/Handles.h"

class TRegistryKeyStore : public TKeyStore {
 public:
  // Keys are opened below root, HKEY_CURRENT_USER unless told otherwise;
  // the store does not own it.
  explicit TRegistryKeyStore(HKEY root = HKEY_CURRENT_USER) : FRoot(root) {}

  // Opens with full access, also for reading; a new key is non-volatile.
  std::unique_ptr<TStoreKey> OpenKey(std::string_view path, bool create) override;

 private:
  HKEY FRoot;
};

class TRegistryKey : public TStoreKey {
 public:
  explicit TRegistryKey(TKeyHandle key) : FKey(std::move(key)) {}

  // The size is the registry's, in bytes: two for each UTF-16 unit of a text.
  std::optional<TValueInfo> ValueInfo(std::string_view name) override;
  // A text's UTF-16 data as UTF-8 (an odd last byte is dropped); the bytes
  // as they are for every other type.
  std::optional<std::string> ValueData(std::string_view name) override;
  // REG_SZ without a terminating zero: the data size is twice the number of
  // UTF-16 units.
  bool SetText(std::string_view name, std::string_view text) override;
  bool DeleteValue(std::string_view name) override;

 private:
  TKeyHandle FKey;
};
