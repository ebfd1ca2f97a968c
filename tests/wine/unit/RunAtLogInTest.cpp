// The start at sign-in against the system's registry: the Run value as the
// installer writes it and the menu writes it, and Task Manager's switch.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/RegistryKeyStore.h"
#include "platform/win32/RunAtLogIn.h"
#include "platform/win32/WideText.h"
#include "wine/unit/ScratchKey.h"

namespace {

constexpr const wchar_t* RunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const wchar_t* ApprovedKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
constexpr const char* Program = "C:\\Users\\ayame\\AppData\\Local\\Programs\\Morvane\\morvane.exe";

// Each test works below a key of its own, as the current user's root.
class RunAtLogInTest : public ::testing::Test {
 protected:
  // Stores the bytes given and no terminating zero but those in them.
  void Put(const wchar_t* key, DWORD type, const std::vector<BYTE>& data) {
    ASSERT_EQ(RegSetKeyValueW(FRoot.Get(), key, L"Morvane", type, data.data(),
                              static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
  }
  static std::vector<BYTE> Utf16(const std::wstring& text) {
    const auto* bytes = reinterpret_cast<const BYTE*>(text.data());
    return {bytes, bytes + text.size() * sizeof(wchar_t)};
  }
  // The Run value's type and data, or nothing.
  std::optional<std::pair<DWORD, std::vector<BYTE>>> RunValue() {
    DWORD type = 0;
    DWORD size = 0;
    if (RegGetValueW(FRoot.Get(), RunKey, L"Morvane", RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr,
                     &size) != ERROR_SUCCESS)
      return std::nullopt;
    std::vector<BYTE> data(size);
    RegGetValueW(FRoot.Get(), RunKey, L"Morvane", RRF_RT_ANY | RRF_NOEXPAND, &type, data.data(),
                 &size);
    data.resize(size);
    return std::pair{type, data};
  }
  TRunAtLogIn RunAt() { return TRunAtLogIn(Store, Program); }

  TScratchKey FRoot;
  TRegistryKeyStore Store{FRoot.Get()};
};

// The menu writes what the installer writes: the name Morvane, the path in
// double quotes; and removes it again.
TEST_F(RunAtLogInTest, TheRunValueIsWrittenAsTheInstallerWritesItAndRemoved) {
  EXPECT_FALSE(RunAt().Starts());
  ASSERT_TRUE(RunAt().Set(true));
  EXPECT_EQ(RunValue(),
            (std::pair<DWORD, std::vector<BYTE>>{REG_SZ, Utf16(L"\"" + Widen(Program) + L"\"")}));
  EXPECT_TRUE(RunAt().Starts());
  ASSERT_TRUE(RunAt().Set(false));
  EXPECT_FALSE(RunValue());
  EXPECT_FALSE(RunAt().Starts());
  EXPECT_TRUE(RunAt().Set(false)) << "nothing to remove";
}

// A value the installer wrote, with its terminating zero, is a start
// whatever path it names; a value of another type, or empty, is none.
TEST_F(RunAtLogInTest, AnyTextValueIsAStart) {
  const struct {
    const char* What;
    DWORD Type;
    std::vector<BYTE> Data;
    bool Starts;
  } cases[] = {
      {"the installer's", REG_SZ, Utf16(std::wstring(L"\"D:\\Apps\\morvane.exe\"") + L'\0'), true},
      {"expandable", REG_EXPAND_SZ, Utf16(L"%LOCALAPPDATA%\\morvane.exe"), true},
      {"empty", REG_SZ, {}, false},
      {"a number", REG_DWORD, {1, 0, 0, 0}, false},
  };
  for (const auto& c : cases) {
    Put(RunKey, c.Type, c.Data);
    EXPECT_EQ(RunAt().Starts(), c.Starts) << c.What;
  }
  ASSERT_TRUE(RunAt().Set(true)) << "a number is replaced";
  EXPECT_EQ(RunValue()->first, static_cast<DWORD>(REG_SZ));
}

// Switched off in Task Manager, the start is not ticked; chosen, it is
// switched on again, as Task Manager would.
TEST_F(RunAtLogInTest, TaskManagersSwitchIsHeldAndClearedWhenChosen) {
  Put(RunKey, REG_SZ, Utf16(L"\"D:\\Apps\\morvane.exe\""));
  const std::vector<BYTE> off = {3, 0, 0, 0, 0x6B, 0x2A, 0x1F, 0x55, 0x10, 0xD9, 0xD9, 0x01};
  const std::vector<BYTE> on = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  Put(ApprovedKey, REG_BINARY, on);
  EXPECT_TRUE(RunAt().Starts());
  Put(ApprovedKey, REG_BINARY, off);
  EXPECT_FALSE(RunAt().Starts());
  ASSERT_TRUE(RunAt().Set(true));
  EXPECT_TRUE(RunAt().Starts());
  DWORD size = 0;
  EXPECT_NE(RegGetValueW(FRoot.Get(), ApprovedKey, L"Morvane", RRF_RT_ANY, nullptr, nullptr, &size),
            ERROR_SUCCESS)
      << "the switch is gone";
}

TEST_F(RunAtLogInTest, WithoutAProgramsPathNoStartIsWritten) {
  EXPECT_FALSE(TRunAtLogIn(Store, "").Set(true));
  EXPECT_FALSE(RunValue());
}

}  // namespace
