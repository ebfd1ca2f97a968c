// The registry read and written like an INI file: a key path plays the
// file, its subkeys the sections, their text values the entries.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/SysUtils.h"
#include "platform/seam/KeyStore.h"

class ERegistryException : public Exception {
  using Exception::Exception;
};

// The messages of the registry's errors, %s standing for the name of the
// value or the section.
struct TRegistryMessages {
  std::string_view InvalidType;   // a value of another type than text
  std::string_view ReadFailed;    // a value's data cannot be fetched
  std::string_view CreateFailed;  // a section cannot be created
  std::string_view WriteFailed;   // a value cannot be set
};

// The library's own messages, in Japanese.
inline constexpr TRegistryMessages DefaultRegistryMessages = {
    "'%s' のﾃﾞｰﾀ型が不正です", "'%s' の取得に失敗しました", "ｷｰ %s の作成に失敗しました",
    "'%s' の設定に失敗しました"};

// The messages of the errors raised from now on, for a program that speaks
// another language; the texts are not copied, and must last.
void SetRegistryMessages(const TRegistryMessages& messages);

// Asks for a key only to read from it.
struct TReadOnlyKey {};

class TRegIniFile {
 public:
  // Opens the key below the current user's root in the host's key store,
  // creating it when it is missing. A failure here is not reported: reads
  // then find nothing and writes report their own failures. A store that
  // keeps its values in one file holds the values written until UpdateFile,
  // or until the object is released, which writes what is held without a
  // word.
  explicit TRegIniFile(const std::string& fileName);
  TRegIniFile(TKeyStore& store, const std::string& fileName);
  // For one that only reads, as another process may while the program
  // saves: a missing key is not created, and the store is left as it is.
  TRegIniFile(TKeyStore& store, const std::string& fileName, TReadOnlyKey);
  ~TRegIniFile();
  TRegIniFile(const TRegIniFile&) = delete;
  TRegIniFile& operator=(const TRegIniFile&) = delete;

  const std::string& FileName() const { return FFileName; }

  // The integer of a text value, or the default when the section or the
  // value is missing or its text is not an integer. Raises
  // ERegistryException when the value has data of another type, or its
  // data cannot be fetched.
  std::int32_t ReadInteger(std::string_view section, std::string_view ident,
                           std::int32_t defaultValue);
  // The text of a value, or the default when the section or the value is
  // missing. Raises as ReadInteger does.
  std::string ReadString(std::string_view section, std::string_view ident,
                         const std::string& defaultValue);
  // Whether the section holds a value of that name, of any type.
  bool ValueExists(std::string_view section, std::string_view ident);
  // True exactly when the integer read with 1 or 0 as default is not 0.
  bool ReadBool(std::string_view section, std::string_view ident, bool defaultValue);

  // Creates the section when it is missing, then stores the decimal text.
  // Raises ERegistryException when the section cannot be created or the
  // value cannot be set.
  void WriteInteger(std::string_view section, std::string_view ident, std::int32_t value);
  // As WriteInteger, with the text as it is.
  void WriteString(std::string_view section, std::string_view ident, std::string_view value);
  // Writes "1" or "0".
  void WriteBool(std::string_view section, std::string_view ident, bool value);
  // Removes the value, where the section has one. Raises
  // ERegistryException when it is there and cannot be removed.
  void DeleteKey(std::string_view section, std::string_view ident);
  // Writes the values held since the object was made or last updated.
  // Raises ERegistryException, naming the first of them, when they cannot
  // be written; none of them is then written.
  void UpdateFile();

 private:
  TRegIniFile(TKeyStore& store, const std::string& fileName, bool create);
  std::string SectionPath(std::string_view section) const;
  // The text up to its first zero byte; nothing when the section or the
  // value is missing.
  std::optional<std::string> ReadText(std::string_view section, std::string_view ident);

  TKeyStore& FStore;
  std::string FFileName;
  std::unique_ptr<TStoreKey> FKey;
  std::string FFirstHeld;  // the first value written since the last update
};
