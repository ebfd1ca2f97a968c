// Every text the user sees, held against its bytes in the Japanese code
// page (932): converted by the system, the bytes give exactly the program's
// text, and the program's text gives exactly the bytes.
// The system's headers with the class library's, in their order (WinApi.h).
// clang-format off
#include "platform/win32/WinApi.h"
// clang-format on

#include <gtest/gtest.h>

#include <string>

#include "app/Morvane.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/library/Registry.h"
#include "platform/win32/WideText.h"
#include "ui/Texts.h"

namespace {

// Asks for the length first, then converts into a buffer of that length. With MB_ERR_INVALID_CHARS
// a byte sequence that page 932 does not have makes the call return 0, so bad bytes give an empty
// text and fail the comparison instead of passing as replacement characters. The explicit size
// keeps a terminator out of the result.
std::wstring FromCodePage(const std::string& bytes) {
  const int size = static_cast<int>(bytes.size());
  const int length = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  std::wstring text(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), size, text.data(), length);
  return text;
}

// The way back, again measured and then filled. The system sets lossy when it had to put its
// default character for one that page 932 lacks, and a marker then stands in for the bytes. Flags
// of 0 still allow a similar character to be put silently, which only converting back reveals, as
// EveryJapaneseText does.
std::string ToCodePage(const std::wstring& text) {
  const int size = static_cast<int>(text.size());
  BOOL lossy = FALSE;
  const int length = WideCharToMultiByte(932, 0, text.data(), size, nullptr, 0, nullptr, &lossy);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(932, 0, text.data(), size, bytes.data(), length, nullptr, &lossy);
  return lossy ? "(not in the code page)" : bytes;
}

// The key's number is the index, so the table's entries must stand in the order of TText.
std::string JapaneseText(TText key) {
  return TextTable(TLanguage::Japanese)[static_cast<std::size_t>(key)].Text;
}

// Both directions count: page 932 has some characters under two codes, so equal text alone would
// not prove equal bytes. The program's text is UTF-8 and is printed when a check fails.
void ExpectSameText(const std::string& codePageBytes, const std::string& programText) {
  EXPECT_EQ(FromCodePage(codePageBytes), Widen(programText)) << programText;
  EXPECT_EQ(ToCodePage(Widen(programText)), codePageBytes) << programText;
}

// Written as escapes, so the expected bytes do not depend on the encoding of this source.
constexpr const char* DisplayName = "\x83\x82\x83\x8b\x83\x94\x83\x46\x81\x5b\x83\x93";

TEST(TextsCodePageTest, TheWindowsAndMenusTexts) {
  const std::string name = DisplayName;
  const struct {
    std::string bytes;
    TText key;
  } cases[] = {
      {name, TText::DisplayName},
      {"\x95\x5c\x8e\xa6", TText::Show},  // the second byte of the first character is 0x5C
      {"\x94\xf1\x95\x5c\x8e\xa6", TText::Hide},
      {"\x83\x45\x83\x42\x83\x93\x83\x68\x83\x45", TText::WindowMenu},
      {"\x8f\xed\x82\xc9\x8e\xe8\x91\x4f\x82\xc9\x95\x5c\x8e\xa6", TText::OnTop},
      {"\x95\x57\x8f\x80", TText::Normal},
      {"\x95\xc7\x8e\x86\x82\xc9\x93\x5c\x82\xe8\x95\x74\x82\xaf\x82\xe9", TText::Pinned},
      {"\x83\x6f\x81\x5b\x83\x57\x83\x87\x83\x93\x8f\xee\x95\xf1", TText::Version},
      {"\x8f\x49\x97\xb9", TText::Quit},
      {name + " \x83\x6f\x81\x5b\x83\x57\x83\x87\x83\x93\x8f\xee\x95\xf1", TText::VersionCaption},
      {"  " + name + " ver1.10\n\nCopyright (C) Tessaline", TText::VersionText},
      {"\x83\x4c\x83\x83\x83\x89\x83\x4e\x83\x5e\x81\x5b", TText::CharacterMenu},
  };
  // EXPECT rather than ASSERT inside the helper lets the remaining cases run after one fails.
  for (const auto& c : cases) ExpectSameText(c.bytes, JapaneseText(c.key));
}

// Every Japanese text of the table, by the system's own conversion there
// and back: nothing is lost, the multiplication sign, the corner brackets
// and the half-width katakana of the registry's messages included.
TEST(TextsCodePageTest, EveryJapaneseText) {
  for (const TTextEntry& entry : TextTable(TLanguage::Japanese)) {
    const std::string bytes = ToCodePage(Widen(entry.Text));
    // The marker is plain ASCII and would convert without complaint, so it is ruled out by name
    // before the way back is compared.
    EXPECT_NE(bytes, "(not in the code page)") << entry.Text;
    EXPECT_EQ(FromCodePage(bytes), Widen(entry.Text)) << entry.Text;
  }
}

TEST(TextsCodePageTest, TheTitleAndTheMessageOfASecondStart) {
  THeadlessHost desktop;
  std::uint32_t error = 0;
  // The mutex must exist before MorvaneMain runs: finding it is what makes this a second start,
  // which ends in a single message box.
  desktop.CreateMutex("PMorvane", error);  // a clock runs already
  TApplication application;
  MorvaneMain();
  // ASSERT, since the lines below index the first box.
  ASSERT_EQ(desktop.Dialogs().Boxes().size(), 1u);
  ExpectSameText(DisplayName, desktop.Dialogs().Boxes()[0].Caption);
  ExpectSameText(std::string(DisplayName) +
                     "\x82\xcd\x82\xb7\x82\xc5\x82\xc9\x8b\x4e\x93\xae\x82\xb3\x82\xea\x82\xc4"
                     "\x82\xa2\x82\xdc\x82\xb7",
                 desktop.Dialogs().Boxes()[0].Text);
}

TEST(TextsCodePageTest, TheSettingsErrors) {
  THeadlessHost desktop;
  TMemoryKeyStore& store = desktop.KeyStore();
  // The length is given because the data holds zero bytes; without it the string would end after
  // the first byte. X is thus a well-formed DWORD of 1, and reading it through ReadInteger is
  // still expected to fail on its type.
  store.PutValue("Software\\Tessaline\\Morvane", "X", REG_DWORD, std::string("\1\0\0\0", 4));
  store.PutText("Software\\Tessaline\\Morvane", "Y", "1");
  // Y is stored as text, so its error comes from this forced failure and not from its type.
  store.FailAt(TStoreStep::Fetch, "Y");
  store.FailAt(TStoreStep::Set, "Visible");
  store.FailAt(TStoreStep::Create, "Software\\Tessaline\\Other");
  const struct {
    std::string bytes;
    std::function<void(TRegIniFile&)> action;
  } cases[] = {
      {"'X' \x82\xcc\xc3\xde\xb0\xc0\x8c\x5e\x82\xaa\x95\x73\x90\xb3\x82\xc5\x82\xb7",
       [](TRegIniFile& ini) { ini.ReadInteger("Morvane", "X", 0); }},
      {"'Y' \x82\xcc\x8e\xe6\x93\xbe\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82\xdc\x82\xb5\x82\xbd",
       [](TRegIniFile& ini) { ini.ReadInteger("Morvane", "Y", 0); }},
      {"\xb7\xb0 Other "
       "\x82\xcc\x8d\xec\x90\xac\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82\xdc\x82\xb5\x82\xbd",
       [](TRegIniFile& ini) { ini.WriteInteger("Other", "X", 0); }},
      {"'Visible' \x82\xcc\x90\xdd\x92\xe8\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82\xdc\x82\xb5\x82\xbd",
       [](TRegIniFile& ini) { ini.WriteBool("Morvane", "Visible", true); }},
  };
  for (const auto& c : cases) {
    // A new object for each case, so that no state of an earlier failure reaches the next one.
    TRegIniFile ini("Software\\Tessaline");
    // Stays in place if the action throws nothing, and then matches none of the expected messages.
    std::string message = "no error";
    try {
      c.action(ini);
    } catch (const ERegistryException& e) {
      message = e.Message();
    }
    ExpectSameText(c.bytes, message);
  }
}

}  // namespace
