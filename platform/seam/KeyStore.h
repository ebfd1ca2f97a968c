// The store of keys and values that the settings live in: the registry on
// Windows, a text file on Linux, memory in tests. Keys are paths below the
// current user's root, written with backslashes ("Software\\Tessaline").
// Each operation reports its failure in its result; the rules that turn
// failures into errors live in TRegIniFile, once for every store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Value types, with the system's numbers.
inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_EXPAND_SZ = 2;
inline constexpr std::uint32_t REG_BINARY = 3;
inline constexpr std::uint32_t REG_DWORD = 4;

// What a value is before its data is fetched.
struct TValueInfo {
  std::uint32_t Type = REG_SZ;
  std::size_t Size = 0;
  friend bool operator==(const TValueInfo&, const TValueInfo&) = default;
};

// An open key. Destroying it closes it.
class TStoreKey {
 public:
  virtual ~TStoreKey() = default;

  // The type and data size of the value, or nothing when the key has no
  // value of that name.
  virtual std::optional<TValueInfo> ValueInfo(std::string_view name) = 0;
  // The value's data bytes, or nothing when they cannot be fetched.
  virtual std::optional<std::string> ValueData(std::string_view name) = 0;
  // Sets the value to a REG_SZ of exactly these bytes (no terminating zero),
  // replacing a value of any type. False when it cannot be set.
  virtual bool SetText(std::string_view name, std::string_view text) = 0;
  // Removes the value of any type. True once it is gone, as when there was
  // none; false when it cannot be removed.
  virtual bool DeleteValue(std::string_view name) = 0;
};

class TKeyStore {
 public:
  virtual ~TKeyStore() = default;

  // Opens the key at path below the current user's root. With create, a
  // missing key is created first, with the keys above it. Nothing when the
  // key cannot be opened (it is missing, or access fails) or created.
  virtual std::unique_ptr<TStoreKey> OpenKey(std::string_view path, bool create) = 0;

  // A store that keeps every value in one place (a file) reads that place
  // once between these two calls, and holds the values set meanwhile, to
  // write them all in one go at EndWrites: a save is then one write, which
  // leaves the old values or the new, never a mix. EndWrites is false when
  // that write fails, and nothing of what was held is written. A store that
  // sets each value on its own (the registry) writes each as it is set.
  virtual void BeginWrites() {}
  virtual bool EndWrites() { return true; }
};

// Key paths and value names compare without regard to ASCII case.
bool SameKeyName(std::string_view a, std::string_view b);

struct TKeyNameLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};
