#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Settings.h"
#include "platform/Messages.h"
#include "platform/Registry.h"
#include "platform/headless/HeadlessHost.h"
#include "unit/RecordingWindow.h"

namespace {

using namespace std::string_literals;
using Log = std::vector<std::string>;

constexpr const char* SectionKey = "Software\\Tessaline\\Morvane";
const char* const Names[] = {"X", "Y", "Visible", "Top", "Normal", "Bottom"};

// Six stored values that differ from the defaults, and what loading them does.
void PutNonDefaults(TMemoryKeyStore& store) {
  const char* const texts[] = {"-8", " 42", "0", "2", "0", "-1"};
  for (int i = 0; i < 6; ++i) store.PutText(SectionKey, Names[i], texts[i]);
}
const Log NonDefaultsLoaded = {"Left -8", "Top 42", "Visible 0", "K1 1", "K2 0", "K3 1"};

std::string ErrorOf(auto action) {
  try {
    action();
  } catch (const ERegistryException& e) {
    return e.Message();
  }
  return "no error";
}

TEST(Settings, FirstStartLoadsTheDefaultsAndCreatesOnlyTheVendorKey) {
  THeadlessHost desktop;
  TRecordingWindow window;
  LoadSettings(window);
  EXPECT_EQ(window.Log, (Log{"Left 500", "Top 350", "Visible 1", "K1 0", "K2 1", "K3 0"}));
  EXPECT_TRUE(desktop.KeyStore().KeyExists("Software\\Tessaline"));
  EXPECT_FALSE(desktop.KeyStore().KeyExists(SectionKey));
  EXPECT_EQ(desktop.KeyStore().OpenKeyCount(), 0);
}

TEST(Settings, LoadsEachValueInOrder) {
  THeadlessHost desktop;
  PutNonDefaults(desktop.KeyStore());
  TRecordingWindow window;
  LoadSettings(window);
  EXPECT_EQ(window.Log, NonDefaultsLoaded);
}

TEST(Settings, StoredFlagsAreAppliedAsStoredAndChooseTheInitialCall) {
  struct Case {
    const char* top;
    const char* normal;
    const char* bottom;
    std::string initialCall;
    bool pinned;
  };
  const Case cases[] = {
      {"0", "0", "0", "SetWindowPos 1 0x53", false},  // the Bottom call, yet not pinned
      {"1", "0", "1", "SetWindowPos -1 0x43", true},  // the Top call, yet pinned
      {"0", "1", "1", "SetWindowPos -2 0x43", true},
      {"1", "1", "0", "SetWindowPos -1 0x43", false},
  };
  for (const Case& c : cases) {
    THeadlessHost desktop;
    desktop.KeyStore().PutText(SectionKey, "Top", c.top);
    desktop.KeyStore().PutText(SectionKey, "Normal", c.normal);
    desktop.KeyStore().PutText(SectionKey, "Bottom", c.bottom);
    TRecordingWindow window;
    LoadSettings(window);
    window.Log.clear();
    ApplyInitialPlacement(window);
    EXPECT_EQ(window.Log, Log{c.initialCall}) << c.top << c.normal << c.bottom;
    EXPECT_EQ(IsPinned(window), c.pinned) << c.top << c.normal << c.bottom;
  }
}

TEST(Settings, ALoadErrorStopsAtItsValue) {
  const std::string typeError = "のﾃﾞｰﾀ型が不正です";
  const std::string fetchError = "の取得に失敗しました";
  for (int failing = 0; failing < 6; ++failing) {
    for (const bool wrongType : {true, false}) {
      THeadlessHost desktop;
      PutNonDefaults(desktop.KeyStore());
      if (wrongType)
        desktop.KeyStore().PutValue(SectionKey, Names[failing], REG_DWORD, "\1\0\0\0"s);
      else
        desktop.KeyStore().FailAt(TStoreStep::Fetch, Names[failing]);
      TRecordingWindow window;
      EXPECT_EQ(ErrorOf([&] { LoadSettings(window); }),
                "'"s + Names[failing] + "' " + (wrongType ? typeError : fetchError));
      const Log applied(NonDefaultsLoaded.begin(), NonDefaultsLoaded.begin() + failing);
      EXPECT_EQ(window.Log, applied) << Names[failing];
      EXPECT_EQ(desktop.KeyStore().OpenKeyCount(), 0);
    }
  }
}

TEST(Settings, SavesTheWindowAsSixTexts) {
  THeadlessHost desktop;
  TRecordingWindow window;
  LoadSettings(window);
  window.SetLeft(-5);
  window.SetTop(12);
  window.SetVisible(false);
  PlaceOnBottom(window);
  for (int save = 0; save < 2; ++save) {
    SaveSettings(window);
    const char* const texts[] = {"-5", "12", "0", "0", "0", "1"};
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(desktop.KeyStore().Value(SectionKey, Names[i]),
                (TMemoryKeyStore::TValue{REG_SZ, texts[i]}))
          << Names[i];
    EXPECT_EQ(desktop.KeyStore().ValueCount(SectionKey), 6);
  }
  TRecordingWindow reloaded;
  LoadSettings(reloaded);
  EXPECT_EQ(reloaded.Log, (Log{"Left -5", "Top 12", "Visible 0", "K1 0", "K2 0", "K3 1"}));
}

TEST(Settings, ASaveErrorStopsAtItsValue) {
  TRecordingWindow window;
  for (int failing = 0; failing < 6; ++failing) {
    THeadlessHost desktop;
    desktop.KeyStore().FailAt(TStoreStep::Set, Names[failing]);
    EXPECT_EQ(ErrorOf([&] { SaveSettings(window); }),
              "'"s + Names[failing] + "' の設定に失敗しました");
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(desktop.KeyStore().Value(SectionKey, Names[i]).has_value(), i < failing)
          << Names[failing] << " failing, " << Names[i];
    EXPECT_EQ(desktop.KeyStore().OpenKeyCount(), 0);
  }
  THeadlessHost desktop;
  desktop.KeyStore().FailAt(TStoreStep::Create, SectionKey);
  EXPECT_EQ(ErrorOf([&] { SaveSettings(window); }), "ｷｰ Morvane の作成に失敗しました");
  EXPECT_FALSE(desktop.KeyStore().KeyExists(SectionKey));
}

}  // namespace
