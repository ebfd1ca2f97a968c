// The registry key store against the system's registry: how text is
// stored, every value type as it reads back, and each failure the registry
// can give, as the settings' errors.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/library/Registry.h"
#include "platform/win32/RegistryKeyStore.h"
#include "wine/unit/ScratchKey.h"

namespace {

using namespace std::string_literals;

// Narrow paths below the scratch root for the store and the settings. The raw calls in the tests
// spell the same section path as wide literals, so the two forms must stay in step.
constexpr const char* Vendor = "Software\\Tessaline";
constexpr const char* Section = "Software\\Tessaline\\Morvane";

// Each test works below a key of its own, removed afterwards.
class RegistryStoreTest : public ::testing::Test {
 protected:
  // The raw value as the registry holds it.
  struct TRaw {
    DWORD Type = 0;
    std::vector<BYTE> Data;
  };
  // Reads past the store under test, through FRoot: a first call for the type and size, a second
  // for the bytes. A missing value comes back as type 0 with no data, and 0 is also REG_NONE, so
  // this result alone does not tell the two apart.
  TRaw Raw(const wchar_t* key, const wchar_t* name) {
    TRaw raw;
    DWORD size = 0;
    if (RegGetValueW(FRoot.Get(), key, name, RRF_RT_ANY | RRF_NOEXPAND, &raw.Type, nullptr,
                     &size) != ERROR_SUCCESS)
      return raw;
    raw.Data.resize(size);
    RegGetValueW(FRoot.Get(), key, name, RRF_RT_ANY | RRF_NOEXPAND, &raw.Type, raw.Data.data(),
                 &size);
    return raw;
  }
  // Stores exactly these bytes: what follows them in the buffer is not zero,
  // so the system adds no terminating zero to a text.
  void Put(const wchar_t* key, const wchar_t* name, DWORD type, const std::vector<BYTE>& data) {
    std::vector<BYTE> buffer = data;
    buffer.insert(buffer.end(), {0xFF, 0xFF});
    // The length passed is that of data, without the two bytes added above. The call creates
    // missing keys on the path, so tests may call Put before any key is opened. A failing
    // assertion here leaves only this helper, not the calling test.
    ASSERT_EQ(RegSetKeyValueW(FRoot.Get(), key, name, type, buffer.data(),
                              static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
  }
  // Runs the action on settings rooted at Vendor and returns the message of the registry exception
  // it throws. An action that succeeds yields "no error", which then fails the comparison; an
  // exception of another type passes through to the test.
  std::string ErrorOf(const std::function<void(TRegIniFile&)>& action) {
    TRegIniFile ini(Store, Vendor);
    try {
      action(ini);
    } catch (const ERegistryException& e) {
      return e.Message();
    }
    return "no error";
  }

  // The characters' bytes in memory order, so L"5" gives 0x35, 0x00. Zeros inside the text are
  // kept and none is added at the end; a case that wants a terminating zero puts it into the text.
  static std::vector<BYTE> Utf16(const std::wstring& text) {
    const auto* bytes = reinterpret_cast<const BYTE*>(text.data());
    return {bytes, bytes + text.size() * sizeof(wchar_t)};
  }

  TScratchKey FRoot;
  // Must stay declared after FRoot: members are initialised in order, and the store takes its root
  // key from there.
  TRegistryKeyStore Store{FRoot.Get()};
};

TEST_F(RegistryStoreTest, TextIsStoredAsUtf16WithoutATerminatingZero) {
  const struct {
    std::string text;
    std::wstring stored;
  } cases[] = {{"500", L"500"}, {"-20", L"-20"}, {"", L""}, {"モルヴェーン", L"モルヴェーン"}};
  const std::unique_ptr<TStoreKey> key = Store.OpenKey(Section, true);
  ASSERT_TRUE(key);
  for (const auto& c : cases) {
    ASSERT_TRUE(key->SetText("X", c.text));
    const TRaw raw = Raw(L"Software\\Tessaline\\Morvane", L"X");
    EXPECT_EQ(raw.Type, static_cast<DWORD>(REG_SZ)) << c.text;
    EXPECT_EQ(raw.Data, Utf16(c.stored)) << c.text;
    // The size counts stored bytes, not those of the UTF-8 text: the six katakana take 12 bytes
    // here but 18 as UTF-8.
    EXPECT_EQ(key->ValueInfo("X"), (TValueInfo{REG_SZ, 2 * c.stored.size()})) << c.text;
    EXPECT_EQ(key->ValueData("X"), c.text);
  }
}

TEST_F(RegistryStoreTest, SettingReplacesAValueOfAnyType) {
  Put(L"Software\\Tessaline\\Morvane", L"Top", REG_DWORD, {1, 0, 0, 0});
  // Registry names ignore case, so "top" must overwrite the number under "Top" and not add a
  // second value.
  ASSERT_TRUE(Store.OpenKey(Section, true)->SetText("top", "1"));
  const TRaw raw = Raw(L"Software\\Tessaline\\Morvane", L"Top");
  EXPECT_EQ(raw.Type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(raw.Data, Utf16(L"1"));
}

TEST_F(RegistryStoreTest, EveryValueTypeReadsBackWithItsSizeAndData) {
  const struct {
    const char* what;
    DWORD type;
    std::vector<BYTE> data;
    // What ValueData gives: the two single-string types are converted from UTF-16, other types
    // come back as raw bytes, the text list included. Three bytes of text hold one whole
    // character, so the odd byte is dropped and "4" remains, while ValueInfo still reports 3.
    std::string read;
  } cases[] = {
      {"text with its zero", REG_SZ, Utf16(L"42"s + L'\0'), "42\0"s},
      {"expandable text", REG_EXPAND_SZ, Utf16(L"%X%"), "%X%"},
      {"text of an odd size", REG_SZ, {'4', 0, '2'}, "4"},
      {"text with a zero inside", REG_SZ, Utf16(L"4"s + L'\0' + L"2"), "4\0002"s},
      {"32-bit number", REG_DWORD, {42, 0, 0, 0}, "\x2a\0\0\0"s},
      {"64-bit number", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}, "\1\2\3\4\5\6\7\x8"s},
      {"bytes", REG_BINARY, {0xFF, 0x00}, "\xff\0"s},
      {"text list", REG_MULTI_SZ, Utf16(L"1"s + L'\0' + L'\0'), "1\0\0\0\0\0"s},
      {"nothing at all", REG_NONE, {}, ""},
  };
  const std::unique_ptr<TStoreKey> key = Store.OpenKey(Section, true);
  for (const auto& c : cases) {
    Put(L"Software\\Tessaline\\Morvane", L"X", c.type, c.data);
    EXPECT_EQ(key->ValueInfo("X"), (TValueInfo{c.type, c.data.size()})) << c.what;
    EXPECT_EQ(key->ValueData("X"), c.read) << c.what;
  }
}

TEST_F(RegistryStoreTest, MissingKeysAndValuesAreNothing) {
  // With false the key is only looked up, and a missing one gives a null pointer; with true it is
  // created.
  EXPECT_FALSE(Store.OpenKey(Section, false));
  const std::unique_ptr<TStoreKey> created = Store.OpenKey(Section, true);
  ASSERT_TRUE(created);
  EXPECT_TRUE(Store.OpenKey(Vendor, false)) << "the keys above are made too";
  EXPECT_EQ(created->ValueInfo("X"), std::nullopt);
  EXPECT_EQ(created->ValueData("X"), std::nullopt);
}

TEST_F(RegistryStoreTest, AValueGoneBeforeItsDataIsFetchedCannotBeFetched) {
  Put(L"Software\\Tessaline\\Morvane", L"X", REG_SZ, Utf16(L"5"));
  const std::unique_ptr<TStoreKey> key = Store.OpenKey(Section, false);
  ASSERT_TRUE(key->ValueInfo("X"));
  // Removed behind the open key's back, between asking for the value's info and fetching its data.
  RegDeleteKeyValueW(FRoot.Get(), L"Software\\Tessaline\\Morvane", L"X");
  EXPECT_EQ(key->ValueData("X"), std::nullopt);
}

TEST_F(RegistryStoreTest, AValueOfADeletedKeyCannotBeSet) {
  const std::unique_ptr<TStoreKey> key = Store.OpenKey(Section, true);
  // The key object still holds its handle, so the write reaches a key marked as deleted and has to
  // report false.
  ASSERT_EQ(RegDeleteTreeW(FRoot.Get(), L"Software\\Tessaline"), ERROR_SUCCESS);
  EXPECT_FALSE(key->SetText("X", "1"));
}

// A value of any type is removed; one that is not there is gone already;
// one of a key deleted meanwhile cannot be removed.
TEST_F(RegistryStoreTest, AValueIsRemovedAndOneNotThereIsGoneAlready) {
  Put(L"Software\\Tessaline\\Morvane", L"Scale", REG_DWORD, {2, 0, 0, 0});
  const std::unique_ptr<TStoreKey> key = Store.OpenKey(Section, false);
  ASSERT_TRUE(key);
  // The lower-case name must find "Scale", and a key opened without the create flag must still
  // allow removal.
  EXPECT_TRUE(key->DeleteValue("scale"));
  EXPECT_EQ(key->ValueInfo("Scale"), std::nullopt);
  EXPECT_TRUE(key->DeleteValue("Scale"));
  ASSERT_EQ(RegDeleteTreeW(FRoot.Get(), L"Software\\Tessaline"), ERROR_SUCCESS);
  EXPECT_FALSE(key->DeleteValue("Scale"));
}

TEST_F(RegistryStoreTest, TheSettingsErrorsComeFromTheRegistrysFailures) {
  Put(L"Software\\Tessaline\\Morvane", L"X", REG_DWORD, {42, 0, 0, 0});
  // A value of the wrong type raises an error; the default of 500 stands in only for a missing
  // value.
  EXPECT_EQ(ErrorOf([](TRegIniFile& ini) { ini.ReadInteger("Morvane", "X", 500); }),
            "'X' のﾃﾞｰﾀ型が不正です");

  // Below a volatile key only volatile keys can be made, so the section
  // cannot be created.
  RegDeleteTreeW(FRoot.Get(), L"Software\\Tessaline");
  HKEY vendor = nullptr;
  ASSERT_EQ(RegCreateKeyExW(FRoot.Get(), L"Software\\Tessaline", 0, nullptr, REG_OPTION_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &vendor, nullptr),
            ERROR_SUCCESS);
  // The volatile key outlives its handle, so the settings below still find it as the parent.
  RegCloseKey(vendor);
  EXPECT_EQ(ErrorOf([](TRegIniFile& ini) { ini.WriteInteger("Morvane", "X", 1); }),
            "ｷｰ Morvane の作成に失敗しました");
}

TEST_F(RegistryStoreTest, SettingsWrittenAndReadThroughTheRegistry) {
  {
    TRegIniFile ini(Store, Vendor);
    ini.WriteInteger("Morvane", "X", -5);
    ini.WriteBool("Morvane", "Visible", false);
  }
  EXPECT_EQ(Raw(L"Software\\Tessaline\\Morvane", L"X").Data, Utf16(L"-5"));
  EXPECT_EQ(Raw(L"Software\\Tessaline\\Morvane", L"Visible").Data, Utf16(L"0"));
  // Text as another program might leave it: a leading space and a terminating zero must not keep
  // it from reading as 42.
  Put(L"Software\\Tessaline\\Morvane", L"Y", REG_SZ, Utf16(L" 42"s + L'\0'));
  TRegIniFile ini(Store, Vendor);
  EXPECT_EQ(ini.ReadInteger("Morvane", "X", 500), -5);
  EXPECT_EQ(ini.ReadInteger("Morvane", "Y", 350), 42);
  // The default is the opposite of what was stored, so false can only come from the "0" in the
  // registry.
  EXPECT_FALSE(ini.ReadBool("Morvane", "Visible", true));
  EXPECT_EQ(ini.ReadInteger("Morvane", "Top", 7), 7);
}

}  // namespace
