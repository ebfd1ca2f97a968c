#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/HeadlessHost.h"
#include "platform/library/Registry.h"
#include "ui/Texts.h"

namespace {

constexpr TLanguage Languages[] = {TLanguage::Japanese, TLanguage::English};
constexpr std::size_t KeyCount = static_cast<std::size_t>(TText::Count);

// The places a text fills in: %1 to %9, and the class library's %s; in the
// order of their names, since a language may put them in another order.
std::vector<std::string> Places(std::string_view text) {
  std::vector<std::string> places;
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '%' && ((text[i + 1] >= '1' && text[i + 1] <= '9') || text[i + 1] == 's'))
      places.emplace_back(text.substr(i, 2));
  std::sort(places.begin(), places.end());
  return places;
}

std::string TextIn(TLanguage language, TText key) {
  return TextTable(language)[static_cast<std::size_t>(key)].Text;
}

TEST(Texts, EachTableHoldsEveryKeyOnceInOrderWithAText) {
  for (const TLanguage language : Languages) {
    const auto table = TextTable(language);
    ASSERT_EQ(table.size(), KeyCount);
    std::vector<int> seen(KeyCount, 0);
    for (std::size_t i = 0; i < table.size(); ++i) {
      ASSERT_LT(static_cast<std::size_t>(table[i].Key), KeyCount);
      ++seen[static_cast<std::size_t>(table[i].Key)];
      EXPECT_EQ(table[i].Key, static_cast<TText>(i)) << "the lookup is by place";
      ASSERT_NE(table[i].Text, nullptr);
      EXPECT_NE(std::string(table[i].Text), "") << i;
    }
    EXPECT_EQ(seen, std::vector<int>(KeyCount, 1));
  }
}

TEST(Texts, BothLanguagesFillInTheSamePlaces) {
  for (std::size_t i = 0; i < KeyCount; ++i) {
    const TText key = static_cast<TText>(i);
    EXPECT_EQ(Places(TextIn(TLanguage::English, key)), Places(TextIn(TLanguage::Japanese, key)))
        << TextIn(TLanguage::Japanese, key);
  }
  EXPECT_EQ(Places(TextIn(TLanguage::English, TText::WrongSize)),
            (std::vector<std::string>{"%1", "%2", "%3", "%4"}));
}

// The language items read the same in both, so that anyone finds them, and
// a name with its id has no words to translate; every other text is
// translated.
TEST(Texts, OnlyTheLanguageItemsAreTheSameInBoth) {
  const std::vector<TText> same = {TText::LanguageMenu, TText::Japanese, TText::English,
                                   TText::NameAndId};
  for (std::size_t i = 0; i < KeyCount; ++i) {
    const TText key = static_cast<TText>(i);
    const bool alike = TextIn(TLanguage::Japanese, key) == TextIn(TLanguage::English, key);
    const bool wanted = std::find(same.begin(), same.end(), key) != same.end();
    EXPECT_EQ(alike, wanted) << TextIn(TLanguage::Japanese, key);
  }
  EXPECT_EQ(TextIn(TLanguage::English, TText::LanguageMenu), "言語 / Language");
}

// The class library's messages are its own in Japanese, and the table's in
// English.
TEST(Texts, TheLanguageInForceGivesTheTextsAndTheRegistrysMessages) {
  THeadlessHost desktop;
  desktop.KeyStore().PutValue("Software\\Tessaline\\Morvane", "X", REG_DWORD,
                              std::string("\1\0\0\0", 4));
  const auto error = [] {
    try {
      TRegIniFile("Software\\Tessaline").ReadInteger("Morvane", "X", 0);
    } catch (const ERegistryException& e) {
      return e.Message();
    }
    return std::string("no error");
  };
  struct TJapaneseAfter {
    ~TJapaneseAfter() { SetTextLanguage(TLanguage::Japanese); }
  } japaneseAfter;
  EXPECT_EQ(TextLanguage(), TLanguage::Japanese);
  SetTextLanguage(TLanguage::English);
  EXPECT_EQ(std::string(TextOf(TText::Hide)), "Hide");
  EXPECT_EQ(error(), "'X' has an invalid data type");
  SetTextLanguage(TLanguage::Japanese);
  EXPECT_EQ(std::string(TextOf(TText::Hide)), "非表示");
  EXPECT_EQ(error(), "'X' のﾃﾞｰﾀ型が不正です");
  EXPECT_EQ(std::string(TextOf(TText::RegistryInvalidType)),
            std::string(DefaultRegistryMessages.InvalidType));
}

}  // namespace
