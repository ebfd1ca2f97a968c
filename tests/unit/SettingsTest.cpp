/*
 * Loads and saves the clock's settings against a key store in memory and checks both the values
 * and the error texts. A test first sets up a THeadlessHost, then seeds or breaks its KeyStore(),
 * and only then calls LoadSettings or SaveSettings: these take no store, and reach the one of the
 * host standing at that moment. Loading and saving go through the values in different orders,
 * which the tests for stopped loads and cut saves rely on. Loops build a new host for each case,
 * so that no stored value or armed failure carries over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "platform/base/Messages.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/library/Registry.h"

namespace {

using namespace std::string_literals;
using Log = std::vector<std::string>;

constexpr const char* SectionKey = "Software\\Tessaline\\Morvane";
// In the order of loading, which the texts below and NonDefaultsLoaded share by index. A save
// writes the three placement flags in another order.
const char* const Names[] = {"X", "Y", "Visible", "Top", "Normal", "Bottom"};

// Six stored values that differ from the defaults, and what loading them does.
void PutNonDefaults(TMemoryKeyStore& store) {
  // Two texts also try the reading itself: " 42" has a leading blank and still gives 42, and "-1"
  // for Bottom gives 1, since a flag is set by any number but 0.
  const char* const texts[] = {"-8", " 42", "0", "0", "0", "-1"};
  for (int i = 0; i < 6; ++i) store.PutText(SectionKey, Names[i], texts[i]);
}
// What Read gives after PutNonDefaults. The first n entries are also what a load leaves that stops
// at value n, counted from 0.
const Log NonDefaultsLoaded = {"X -8", "Y 42", "Visible 0", "Top 0", "Normal 0", "Bottom 1"};

// The values a load read, in order, as "name value".
Log Read(const TLoadedSettings& loaded) {
  // A value that the load did not reach is an empty optional and adds no entry, so a stopped load
  // shows as a shorter log. Flags come out as 0 or 1, because std::to_string takes a bool as an
  // int.
  Log read;
  const auto note = [&](const char* name, auto value) {
    if (value) read.push_back(name + (" " + std::to_string(*value)));
  };
  note("X", loaded.X);
  note("Y", loaded.Y);
  note("Visible", loaded.Visible);
  note("Top", loaded.Top);
  note("Normal", loaded.Normal);
  note("Bottom", loaded.Bottom);
  return read;
}

// Only for a load that got as far as Bottom: the three optionals are dereferenced without a check.
TPlacementChecks ChecksOf(const TLoadedSettings& loaded) {
  return TPlacementChecks{*loaded.Top, *loaded.Normal, *loaded.Bottom};
}

// Turns the outcome of a save into a text to compare. A save that wrongly succeeds then shows up
// as "no error" in the failed comparison, and an exception of another class passes through and
// fails the test.
std::string SaveErrorOf(const TSettings& settings) {
  try {
    SaveSettings(settings);
  } catch (const ERegistryException& e) {
    return e.Message();
  }
  return "no error";
}

TEST(Settings, FirstStartLoadsTheDefaultsAndCreatesOnlyTheVendorKey) {
  THeadlessHost desktop;
  const TLoadedSettings loaded = LoadSettings();
  EXPECT_EQ(Read(loaded), (Log{"X 500", "Y 350", "Visible 1", "Top 0", "Normal 1", "Bottom 0"}));
  EXPECT_FALSE(loaded.Error);
  EXPECT_TRUE(desktop.KeyStore().KeyExists("Software\\Tessaline"));
  EXPECT_FALSE(desktop.KeyStore().KeyExists(SectionKey));
  EXPECT_EQ(desktop.KeyStore().OpenKeyCount(), 0);
}

TEST(Settings, LoadsEachValueInOrder) {
  THeadlessHost desktop;
  PutNonDefaults(desktop.KeyStore());
  EXPECT_EQ(Read(LoadSettings()), NonDefaultsLoaded);
}

// No menu command leaves none or several flags set; a cut save or a hand
// may. The load keeps the placement that the call at start would take.
TEST(Settings, StoredFlagsLoadAsOnePlacement) {
  struct Case {
    const char* top;
    const char* normal;
    const char* bottom;
    TPlacement loaded;
  };
  // Top is asked first, then Normal, then Bottom, and no flag at all means Normal. So 2, 0, 1 is
  // Top, since 2 counts as set and comes before Bottom, and 0, 1, 1 is Normal. In the last case
  // neither "x" nor "" is a number, so Top falls back to 0 and Normal to 1, which outranks the
  // stored Bottom.
  const Case cases[] = {
      {"1", "0", "0", TPlacement::Top},     {"0", "1", "0", TPlacement::Normal},
      {"0", "0", "-1", TPlacement::Bottom}, {"0", "0", "0", TPlacement::Normal},
      {"2", "0", "1", TPlacement::Top},     {"0", "1", "1", TPlacement::Normal},
      {"1", "1", "0", TPlacement::Top},     {"1", "1", "1", TPlacement::Top},
      {"x", "", "1", TPlacement::Normal},  // the defaults of Top and Normal
  };
  for (const Case& c : cases) {
    THeadlessHost desktop;
    desktop.KeyStore().PutText(SectionKey, "Top", c.top);
    desktop.KeyStore().PutText(SectionKey, "Normal", c.normal);
    desktop.KeyStore().PutText(SectionKey, "Bottom", c.bottom);
    // The flags must come back as exactly the set that the menu command for that placement would
    // leave, and the call made at start must be that command's call as well.
    const TPlacementChecks checks = ChecksOf(LoadSettings());
    EXPECT_EQ(checks, PlacementCommand(c.loaded).Checks) << c.top << c.normal << c.bottom;
    EXPECT_EQ(InitialPlacementCall(checks, true), PlacementCommand(c.loaded).Call)
        << c.top << c.normal << c.bottom;
  }
}

// A store that takes one value at a time may stop between any two. From
// any placement to any other, whatever part of a save went through loads
// as the old placement or the new one.
TEST(Settings, ACutSaveLoadsTheOldPlacementOrTheNew) {
  // Three by three placements and six places to cut make 54 saves, those of a placement over
  // itself included.
  const TPlacement placements[] = {TPlacement::Top, TPlacement::Normal, TPlacement::Bottom};
  for (const TPlacement from : placements)
    for (const TPlacement to : placements)
      for (const char* cut : {"X", "Y", "Visible", "Top", "Normal", "Bottom"}) {
        THeadlessHost desktop;
        SaveSettings(TSettings{1, 2, true, PlacementCommand(from).Checks, {}, {}, {}});
        // The save stops at this value and what it wrote before stays. From Top to Bottom, Bottom
        // is set first: cut at Top, the store holds 1, 0, 1 and loads as Top, the old one; cut at
        // Normal, it holds 0, 0, 1 and loads as Bottom, the new one. Were Top cleared first, a cut
        // at Bottom would leave 0, 0, 0, which loads as Normal, neither of the two.
        desktop.KeyStore().FailAt(TStoreStep::Set, cut);
        // The helper is used here only to swallow the exception; the text it returns does not
        // matter.
        SaveErrorOf(TSettings{3, 4, true, PlacementCommand(to).Checks, {}, {}, {}});
        desktop.KeyStore().ClearFailures();
        const TPlacementChecks loaded = ChecksOf(LoadSettings());
        EXPECT_TRUE(loaded == PlacementCommand(from).Checks ||
                    loaded == PlacementCommand(to).Checks)
            << static_cast<int>(from) << " to " << static_cast<int>(to) << ", cut at " << cut;
      }
}

TEST(Settings, ALoadErrorStopsAtItsValue) {
  const std::string typeError = "のﾃﾞｰﾀ型が不正です";
  const std::string fetchError = "の取得に失敗しました";
  for (int failing = 0; failing < 6; ++failing) {
    // A value can fail in two ways, each with its own message: it is there but of the wrong type,
    // or the store cannot fetch it.
    for (const bool wrongType : {true, false}) {
      THeadlessHost desktop;
      PutNonDefaults(desktop.KeyStore());
      // Replaces the text put above. The s suffix matters: the data is four bytes with zeros among
      // them, and a plain C string would end at the first zero.
      if (wrongType)
        desktop.KeyStore().PutValue(SectionKey, Names[failing], REG_DWORD, "\1\0\0\0"s);
      else
        desktop.KeyStore().FailAt(TStoreStep::Fetch, Names[failing]);
      const TLoadedSettings loaded = LoadSettings();
      // An ASSERT, since the next check dereferences the error.
      ASSERT_TRUE(loaded.Error);
      EXPECT_EQ(loaded.Error->Message(),
                "'"s + Names[failing] + "' " + (wrongType ? typeError : fetchError));
      // With failing at 2, Visible is the one that fails and the log must be just "X -8" and "Y
      // 42": the values before it are kept, and none after it is read.
      const Log read(NonDefaultsLoaded.begin(), NonDefaultsLoaded.begin() + failing);
      EXPECT_EQ(Read(loaded), read) << Names[failing];
      EXPECT_EQ(desktop.KeyStore().OpenKeyCount(), 0);
    }
  }
}

TEST(Settings, SavesTheWindowAsSixTexts) {
  THeadlessHost desktop;
  const TSettings settings{-5, 12, false, PlacementCommand(TPlacement::Bottom).Checks, {}, {}, {}};
  // The second save goes over existing values and must leave the same six, not add to them. Six is
  // also the full count because the settings without a choice of their own, such as the language,
  // write nothing.
  for (int save = 0; save < 2; ++save) {
    SaveSettings(settings);
    const char* const texts[] = {"-5", "12", "0", "0", "0", "1"};
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(desktop.KeyStore().Value(SectionKey, Names[i]),
                (TMemoryKeyStore::TValue{REG_SZ, texts[i]}))
          << Names[i];
    EXPECT_EQ(desktop.KeyStore().ValueCount(SectionKey), 6);
  }
  EXPECT_EQ(Read(LoadSettings()),
            (Log{"X -5", "Y 12", "Visible 0", "Top 0", "Normal 0", "Bottom 1"}));
}

TEST(Settings, ASaveErrorStopsAtItsValue) {
  // Default settings have the placement Normal, which is why Normal comes before Top in the order
  // below.
  const TSettings settings;
  // The placement set goes before those cleared.
  const char* const written[] = {"X", "Y", "Visible", "Normal", "Top", "Bottom"};
  for (int failing = 0; failing < 6; ++failing) {
    THeadlessHost desktop;
    desktop.KeyStore().FailAt(TStoreStep::Set, written[failing]);
    EXPECT_EQ(SaveErrorOf(settings), "'"s + written[failing] + "' の設定に失敗しました");
    // Values before the failing one must exist, and that one and those after it must not: with
    // failing at 3, X, Y and Visible are there and Normal, Top and Bottom are missing.
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(desktop.KeyStore().Value(SectionKey, written[i]).has_value(), i < failing)
          << written[failing] << " failing, " << written[i];
    EXPECT_EQ(desktop.KeyStore().OpenKeyCount(), 0);
  }
  THeadlessHost desktop;
  // A failure before any value is written: the message names only the last part of the key's path,
  // and no section is left behind.
  desktop.KeyStore().FailAt(TStoreStep::Create, SectionKey);
  EXPECT_EQ(SaveErrorOf(settings), "ｷｰ Morvane の作成に失敗しました");
  EXPECT_FALSE(desktop.KeyStore().KeyExists(SectionKey));
}

// Only "ja" and "en" name a language; anything else, or a value that cannot
// be read, is no choice at all: Japanese, with no error.
TEST(Settings, TheLanguageIsReadAsStoredAndIsJapaneseOtherwise) {
  const std::optional<TLanguage> none;
  const struct {
    const char* What;
    std::function<void(TMemoryKeyStore&)> Store;
    std::optional<TLanguage> Loaded;
  } cases[] = {
      {"missing", [](TMemoryKeyStore&) {}, none},
      {"ja", [](TMemoryKeyStore& s) { s.PutText(SectionKey, "Language", "ja"); },
       TLanguage::Japanese},
      {"en", [](TMemoryKeyStore& s) { s.PutText(SectionKey, "Language", "en"); },
       TLanguage::English},
      {"another language", [](TMemoryKeyStore& s) { s.PutText(SectionKey, "Language", "fr"); },
       none},
      {"another case", [](TMemoryKeyStore& s) { s.PutText(SectionKey, "Language", "EN"); }, none},
      {"blanks", [](TMemoryKeyStore& s) { s.PutText(SectionKey, "Language", " en"); }, none},
      {"empty", [](TMemoryKeyStore& s) { s.PutText(SectionKey, "Language", ""); }, none},
      {"a number value",
       [](TMemoryKeyStore& s) { s.PutValue(SectionKey, "Language", REG_DWORD, "\1\0\0\0"s); },
       none},
      {"not to be fetched",
       [](TMemoryKeyStore& s) {
         // A good value has to be there first, or this case would be the same as "missing"; only
         // the fetching of it fails.
         s.PutText(SectionKey, "Language", "en");
         s.FailAt(TStoreStep::Fetch, "Language");
       },
       none},
  };
  for (const auto& c : cases) {
    THeadlessHost desktop;
    c.Store(desktop.KeyStore());
    const TLoadedSettings loaded = LoadSettings();
    // LoadSettings keeps "no choice" apart from Japanese, so that a later save can leave the
    // stored value alone, while LoadLanguage settles it and gives Japanese.
    EXPECT_EQ(loaded.Language, c.Loaded) << c.What;
    EXPECT_FALSE(loaded.Error) << c.What;
    EXPECT_EQ(LoadLanguage(desktop.KeyStore()), c.Loaded.value_or(TLanguage::Japanese)) << c.What;
    EXPECT_EQ(desktop.KeyStore().OpenKeyCount(), 0) << c.What;
  }
}

// A load that an error stops has the language all the same, for the error's
// box to speak it.
TEST(Settings, ALoadStoppedByAnErrorHasTheLanguage) {
  THeadlessHost desktop;
  desktop.KeyStore().PutText(SectionKey, "Language", "en");
  // X is the first value loaded, so the error comes before any other value has been read.
  desktop.KeyStore().PutValue(SectionKey, "X", REG_DWORD, "\1\0\0\0"s);
  const TLoadedSettings loaded = LoadSettings();
  EXPECT_TRUE(loaded.Error);
  EXPECT_EQ(loaded.Language, TLanguage::English);
}

// As the character: nothing is written while no language was chosen, so a
// value this clock cannot read stays as it is.
TEST(Settings, TheLanguageIsWrittenOnceChosenAfterTheOthers) {
  const struct {
    std::optional<TLanguage> Chosen;
    std::optional<std::string> Stored;
  } cases[] = {{std::nullopt, "fr"}, {TLanguage::Japanese, "ja"}, {TLanguage::English, "en"}};
  for (const auto& c : cases) {
    THeadlessHost desktop;
    desktop.KeyStore().PutText(SectionKey, "Language", "fr");
    TSettings settings;
    settings.Language = c.Chosen;
    SaveSettings(settings);
    const auto value = desktop.KeyStore().Value(SectionKey, "Language");
    ASSERT_TRUE(value);
    // With no choice the stored "fr" must survive the save. It then loads as no language, which
    // equals the empty choice, so the next check holds for all three cases.
    EXPECT_EQ(value->Data, c.Stored);
    EXPECT_EQ(LoadSettings().Language, c.Chosen);
  }
  THeadlessHost desktop;
  TSettings settings;
  settings.Character = "neko";
  settings.Language = TLanguage::English;
  // The six window values and the character make the seven counted below; the language comes after
  // them, so its failure costs none of them.
  desktop.KeyStore().FailAt(TStoreStep::Set, "Language");
  EXPECT_EQ(SaveErrorOf(settings), "'Language' の設定に失敗しました");
  EXPECT_EQ(desktop.KeyStore().ValueCount(SectionKey), 7) << "every other value written first";
}

// A scale chosen from the menu is written, automatic removes the value, and
// one not chosen leaves what was typed, even what this clock cannot read.
TEST(Settings, TheScaleChosenIsWrittenAutomaticRemovesItAndNoneLeavesIt) {
  // An empty choice and 0 are different: the first leaves "0x05" as it was typed, the second
  // stands for automatic and deletes the value.
  const struct {
    std::optional<int> Chosen;
    std::optional<std::string> Stored;
  } cases[] = {{std::nullopt, "0x05"}, {0, std::nullopt}, {1, "1"}, {3, "3"}};
  for (const auto& c : cases) {
    THeadlessHost desktop;
    desktop.KeyStore().PutText(SectionKey, "Scale", "0x05");
    TSettings settings;
    settings.Scale = c.Chosen;
    SaveSettings(settings);
    const auto value = desktop.KeyStore().Value(SectionKey, "Scale");
    EXPECT_EQ(value ? std::optional<std::string>(value->Data) : std::nullopt, c.Stored);
  }
  THeadlessHost desktop;
  // Something must be stored for the delete to fail on. The failure is reported with the same
  // words as a failed write.
  desktop.KeyStore().PutText(SectionKey, "Scale", "2");
  desktop.KeyStore().FailAt(TStoreStep::Delete, "Scale");
  TSettings settings;
  settings.Scale = 0;
  EXPECT_EQ(SaveErrorOf(settings), "'Scale' の設定に失敗しました");
}

}  // namespace
