/*
 * Values planted in an in-memory key store are read through TRegIniFile, and what it writes is
 * checked there as a stored type and bytes. A TRegIniFile made from the vendor key alone works on
 * the store of the fixture's desktop, so both sides see the same data. Failures are injected by
 * step and name before the call under test, and come out as the text of an ERegistryException.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/headless/HeadlessHost.h"
#include "platform/library/Registry.h"

namespace {

using namespace std::string_literals;

constexpr const char* Vendor = "Software\\Tessaline";
// The vendor key, a backslash and the section name "Morvane". Values planted under this path are
// read back by section name, so both constants must change together.
constexpr const char* SectionKey = "Software\\Tessaline\\Morvane";

class RegistryTest : public ::testing::Test {
 protected:
  TMemoryKeyStore& Store() { return Desktop.KeyStore(); }

  // Takes a plain function pointer, so an action cannot capture the fixture and builds its own
  // TRegIniFile. Exceptions of other types pass through and fail the test.
  std::string ErrorOf(void (*action)()) {
    try {
      action();
    } catch (const ERegistryException& e) {
      return e.Message();
    }
    return "no error";
  }

  THeadlessHost Desktop;
};

TEST_F(RegistryTest, ReadsStoredTextsAsIntegers) {
  struct Case {
    std::string text;
    std::int32_t value;
  };
  // 500 is the default, so it marks a text that is refused. Leading spaces are skipped, but a tab
  // or a trailing space is not. Decimal stops at the 32-bit range: 2147483648 is refused.
  // Hexadecimal covers 32 bits and wraps, so $FFFFFFFF gives -1. Its value counts, not its length:
  // $000000010 has nine digits and gives 16, while $123456789 needs more than 32 bits. The s
  // suffix keeps zero bytes, and \000 takes three octal digits so that the 2 after it stays a
  // character.
  const Case cases[] = {
      {"abc", 500},
      {"", 500},
      {"42 ", 500},
      {" 42", 42},
      {"\t42", 500},
      {"$10", 16},
      {"0x10", 16},
      {"-8", -8},
      {"+7", 7},
      {"-", 500},
      {"$", 500},
      {"0x", 500},
      {"2147483647", INT_MAX},
      {"2147483648", 500},
      {"-2147483648", INT_MIN},
      {"$FFFFFFFF", -1},
      {"$123456789", 500},
      {"$000000010", 16},
      {"42\0"s, 42},
      {"4\0002"s, 4},  // the text ends at the first zero byte
      {"\0"s
       "42",
       500},
  };
  TRegIniFile ini(Vendor);
  for (const Case& c : cases) {
    Store().PutText(SectionKey, "X", c.text);
    EXPECT_EQ(ini.ReadInteger("Morvane", "X", 500), c.value) << '"' << c.text << '"';
  }
}

TEST_F(RegistryTest, ReadsAnExpandableTextAndAnEmptyValueOfAnyType) {
  TRegIniFile ini(Vendor);
  Store().PutValue(SectionKey, "X", REG_EXPAND_SZ, "77");
  EXPECT_EQ(ini.ReadInteger("Morvane", "X", 500), 77);
  // An empty value gives the default before its type matters; a REG_DWORD that holds bytes raises
  // a type error instead.
  for (std::uint32_t type : {REG_SZ, REG_BINARY, REG_DWORD}) {
    Store().PutValue(SectionKey, "X", type, "");
    EXPECT_EQ(ini.ReadInteger("Morvane", "X", 500), 500) << type;
  }
}

TEST_F(RegistryTest, MissingSectionOrValueReadsTheDefault) {
  TRegIniFile ini(Vendor);
  EXPECT_EQ(ini.ReadInteger("Morvane", "X", 500), 500);
  // The failed read above must not have created the section.
  EXPECT_FALSE(Store().KeyExists(SectionKey));
  Store().PutText(SectionKey, "Y", "1");
  EXPECT_EQ(ini.ReadInteger("Morvane", "X", -3), -3);
  EXPECT_EQ(ini.ReadInteger("morvane", "y", 0), 1);  // names ignore case, as in the registry
}

TEST_F(RegistryTest, ReadsBooleans) {
  struct Case {
    const char* text;
    bool withTrueDefault;
    bool withFalseDefault;
  };
  // A number that parses is true unless it is zero, so "2" and "-1" are true while "$0" and " 0"
  // are false. Text that does not parse gives the default, which is why each case is read with
  // both.
  const Case cases[] = {
      {"1", true, true},    {"0", false, false}, {"2", true, true},    {"-1", true, true},
      {"abc", true, false}, {"", true, false},   {"$0", false, false}, {" 0", false, false},
  };
  TRegIniFile ini(Vendor);
  for (const Case& c : cases) {
    Store().PutText(SectionKey, "Top", c.text);
    EXPECT_EQ(ini.ReadBool("Morvane", "Top", true), c.withTrueDefault) << c.text;
    EXPECT_EQ(ini.ReadBool("Morvane", "Top", false), c.withFalseDefault) << c.text;
  }
}

TEST_F(RegistryTest, WritesDecimalTextWithoutATerminatingZero) {
  TRegIniFile ini(Vendor);
  // Four bytes, 42 in little-endian order, under another type: the write below must replace the
  // type as well as the data.
  Store().PutValue(SectionKey, "X", REG_DWORD, "\x2a\0\0\0"s);
  ini.WriteInteger("Morvane", "X", -20);
  ini.WriteInteger("Morvane", "Y", 500);
  ini.WriteInteger("Morvane", "Min", INT_MIN);
  ini.WriteInteger("Morvane", "Zero", 0);
  ini.WriteBool("Morvane", "Visible", true);
  ini.WriteBool("Morvane", "Top", false);
  using TValue = TMemoryKeyStore::TValue;
  // TValue compares type and bytes, so a terminating zero counted in the data would make "-20"
  // four bytes long and fail.
  EXPECT_EQ(Store().Value(SectionKey, "X"), (TValue{REG_SZ, "-20"}));
  EXPECT_EQ(Store().Value(SectionKey, "Y"), (TValue{REG_SZ, "500"}));
  EXPECT_EQ(Store().Value(SectionKey, "Min"), (TValue{REG_SZ, "-2147483648"}));
  EXPECT_EQ(Store().Value(SectionKey, "Zero"), (TValue{REG_SZ, "0"}));
  EXPECT_EQ(Store().Value(SectionKey, "Visible"), (TValue{REG_SZ, "1"}));
  EXPECT_EQ(Store().Value(SectionKey, "Top"), (TValue{REG_SZ, "0"}));
}

// A value of any type goes; one that is not there, or a section that is
// not, is no error and creates nothing. A removal that fails is the write's
// error.
TEST_F(RegistryTest, DeletesAValueAndReportsARemovalThatFails) {
  Store().PutText(SectionKey, "Scale", "2");
  Store().PutValue(SectionKey, "X", REG_DWORD, "\x2a\0\0\0"s);
  TRegIniFile ini(Vendor);
  // Stored as "Scale" and removed as "scale": removal ignores case too.
  ini.DeleteKey("Morvane", "scale");
  ini.DeleteKey("Morvane", "X");
  EXPECT_EQ(Store().Value(SectionKey, "Scale"), std::nullopt);
  EXPECT_EQ(Store().Value(SectionKey, "X"), std::nullopt);
  // The value is already gone here, and the next call names a section that never existed. Neither
  // may throw.
  ini.DeleteKey("Morvane", "Scale");
  ini.DeleteKey("Other", "Scale");
  EXPECT_FALSE(Store().KeyExists("Software\\Tessaline\\Other"));
  Store().PutText(SectionKey, "Scale", "3");
  // The value has to exist for this to matter, since removing a missing one is no error.
  Store().FailAt(TStoreStep::Delete, "Scale");
  EXPECT_EQ(ErrorOf([] { TRegIniFile(Vendor).DeleteKey("Morvane", "Scale"); }),
            "'Scale' の設定に失敗しました");
  EXPECT_EQ(Store().Value(SectionKey, "Scale"), (TMemoryKeyStore::TValue{REG_SZ, "3"}));
}

TEST_F(RegistryTest, OpensTheVendorKeyForItsLifetime) {
  {
    TRegIniFile ini(Vendor);
    EXPECT_TRUE(Store().KeyExists(Vendor));
    // The one open key is the vendor key. The count is the same after a read and a write, so a
    // section key opened for either is closed again.
    EXPECT_EQ(Store().OpenKeyCount(), 1);
    ini.ReadInteger("Morvane", "X", 0);
    ini.WriteInteger("Morvane", "X", 1);
    EXPECT_EQ(Store().OpenKeyCount(), 1);
  }
  EXPECT_EQ(Store().OpenKeyCount(), 0);
  // The constructor swallows this failure, and the read still finds the 1 written in the block
  // above.
  Store().FailAt(TStoreStep::Create, Vendor);
  TRegIniFile unopened(Vendor);  // not reported
  EXPECT_EQ(unopened.ReadInteger("Morvane", "X", 0), 1);
}

TEST_F(RegistryTest, AReaderOnlyCreatesNoKey) {
  {
    // The read-only tag keeps the constructor from creating the vendor key, so the read falls back
    // to its default of 5.
    TRegIniFile reader(Store(), Vendor, TReadOnlyKey{});
    EXPECT_FALSE(Store().KeyExists(Vendor));
    EXPECT_EQ(reader.ReadInteger("Morvane", "X", 5), 5);
  }
  Store().PutText(SectionKey, "X", "7");
  TRegIniFile reader(Store(), Vendor, TReadOnlyKey{});
  EXPECT_EQ(reader.ReadInteger("Morvane", "X", 5), 7);
}

TEST_F(RegistryTest, RaisesTheStoreErrorsWithTheirMessages) {
  Store().PutValue(SectionKey, "X", REG_DWORD, "\x2a\0\0\0"s);
  Store().PutValue(SectionKey, "Bin", REG_BINARY, "1");
  Store().PutText(SectionKey, "Y", "12");
  Store().FailAt(TStoreStep::Fetch, "Y");
  EXPECT_EQ(ErrorOf([] { TRegIniFile(Vendor).ReadInteger("Morvane", "X", 0); }),
            "'X' のﾃﾞｰﾀ型が不正です");
  EXPECT_EQ(ErrorOf([] { TRegIniFile(Vendor).ReadBool("Morvane", "Bin", false); }),
            "'Bin' のﾃﾞｰﾀ型が不正です");
  EXPECT_EQ(ErrorOf([] { TRegIniFile(Vendor).ReadInteger("Morvane", "Y", 0); }),
            "'Y' の取得に失敗しました");
  Store().FailAt(TStoreStep::Set, "Visible");
  EXPECT_EQ(ErrorOf([] { TRegIniFile(Vendor).WriteBool("Morvane", "Visible", true); }),
            "'Visible' の設定に失敗しました");
  // The section already exists, yet the write fails: writing goes through the create step even
  // then. This failure is set last because it would otherwise hide the one for "Visible".
  Store().FailAt(TStoreStep::Create, SectionKey);
  EXPECT_EQ(ErrorOf([] { TRegIniFile(Vendor).WriteInteger("Morvane", "X", 1); }),
            "ｷｰ Morvane の作成に失敗しました");
  // The exceptions above must not leave a key open.
  EXPECT_EQ(Store().OpenKeyCount(), 0);
}

// A program that speaks another language gives the library the messages;
// a pattern without a place for the name is taken as it stands.
TEST_F(RegistryTest, RaisesTheMessagesTheProgramGivesAndItsOwnAgainAfter) {
  // The messages are shared by the whole program, so the destructor puts the defaults back even if
  // an action throws something unexpected.
  struct TMessagesScope {
    explicit TMessagesScope(const TRegistryMessages& messages) { SetRegistryMessages(messages); }
    ~TMessagesScope() { SetRegistryMessages(DefaultRegistryMessages); }
  };
  Store().PutValue(SectionKey, "X", REG_DWORD, "\x2a\0\0\0"s);
  Store().PutText(SectionKey, "Y", "12");
  Store().FailAt(TStoreStep::Fetch, "Y");
  Store().FailAt(TStoreStep::Set, "Visible");
  // Set on another section, because a failure to create Morvane would replace the "Visible" error
  // with the key error.
  Store().FailAt(TStoreStep::Create, "Software\\Tessaline\\Other");
  const struct {
    void (*Action)();
    const char* Given;
    const char* Default;
  } cases[] = {
      {[] { TRegIniFile(Vendor).ReadInteger("Morvane", "X", 0); }, "type of X",
       "'X' のﾃﾞｰﾀ型が不正です"},
      {[] { TRegIniFile(Vendor).ReadInteger("Morvane", "Y", 0); }, "fetch of Y",
       "'Y' の取得に失敗しました"},
      {[] { TRegIniFile(Vendor).WriteInteger("Other", "X", 1); }, "key",
       "ｷｰ Other の作成に失敗しました"},
      {[] { TRegIniFile(Vendor).WriteBool("Morvane", "Visible", true); }, "set of Visible",
       "'Visible' の設定に失敗しました"},
  };
  {
    // The order is type, fetch, key, set. "key" has no %s, so the section name does not appear in
    // that message.
    const TMessagesScope given({"type of %s", "fetch of %s", "key", "set of %s"});
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.Action), c.Given);
  }
  // The injected failures stay in force, so the same actions fail again, now with the default
  // texts.
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.Action), c.Default);
}

}  // namespace
