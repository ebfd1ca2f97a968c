/*
 * Holds the clock's words as one constant table per language and remembers which language is in
 * force. TextOf takes a key's number as its place in the table of that language, so both tables
 * must follow the order of TText, which is checked while compiling. SetTextLanguage switches the
 * language and hands the registry messages to the class library. Captions already on screen do not
 * change by themselves: the window sets them again after the switch.
 */
#include "ui/Texts.h"

#include <cstddef>

#include "platform/library/Registry.h"
#include "ui/Version.h"

namespace {

// The clock's own texts.
constexpr TTextEntry JapaneseTexts[] = {
    {TText::DisplayName, "モルヴェーン"},
    {TText::AlreadyRunning, "モルヴェーンはすでに起動されています"},
    {TText::CannotGoOn, "続行できないエラーが発生したため、モルヴェーンを終了します。"},
    {TText::Show, "表示"},
    {TText::Hide, "非表示"},
    {TText::WindowMenu, "ウィンドウ"},
    {TText::OnTop, "常に手前に表示"},
    {TText::Normal, "標準"},
    {TText::Pinned, "壁紙に貼り付ける"},
    {TText::Version, "バージョン情報"},
    {TText::Quit, "終了"},
    {TText::VersionCaption, "モルヴェーン バージョン情報"},
    {TText::VersionText, "  モルヴェーン ver" MORVANE_VERSION "\n\nCopyright (C) Tessaline"},
    {TText::CharacterMenu, "キャラクター"},
    {TText::BuiltInCharacter, "モルヴェーン"},
    {TText::NameAndId, "%1 (%2)"},
    {TText::CharacterGroup, "%1 ～ %2"},
    {TText::SettingsMenu, "設定"},
    {TText::StartAtLogIn, "ログイン時に起動"},
    {TText::SizeMenu, "大きさ"},
    {TText::AutomaticSize, "自動"},
    {TText::Size1, "1 倍"},
    {TText::Size2, "2 倍"},
    {TText::Size3, "3 倍"},
    {TText::OpenCharactersFolder, "キャラクターのフォルダーを開く"},
    // The same in both tables, not to be translated: whoever reads neither
    // language finds their way back by them.
    {TText::LanguageMenu, "言語 / Language"},
    {TText::Japanese, "日本語"},
    {TText::English, "English"},
    {TText::StartAtLogInFailed, "ログイン時に起動するかどうかを変更できませんでした。"},
    {TText::FolderNotOpened, "フォルダー「%1」を開けませんでした。"},
    {TText::FileMissing, "ファイルがありません"},
    {TText::FileTooLarge, "ファイルが 4 MB を超えています"},
    {TText::FileUnreadable, "ファイルを読み込めません"},
    {TText::NotAPicture, "PNG または BMP の画像として読めません (%1)"},
    {TText::WrongSize, "大きさが %1 × %2 です。%3 × %4 でなければなりません"},
    {TText::WrongIconSize,
     "大きさが %1 × %2 です。16 × 16 から 256 × 256 の正方形でなければなりません"},
    {TText::NotText, "UTF-8 のテキストではありません"},
    {TText::NoSection, "[Character] のセクションがありません"},
    {TText::NoName, "Name がないか、空です"},
    {TText::TooLong, "%1 が 100 文字を超えています"},
    {TText::CharacterBroken, "キャラクター「%1」を使えません。組み込みのキャラクターで続けます。"},
    {TText::NotAnId, "フォルダーの名前「%1」はキャラクターの ID になりません"},
    {TText::CharacterFine, "キャラクター「%1」に問題はありません: %2"},
    {TText::DayRowsLeftOut,
     "注意: 日付には各セルの %1～%2 行目 (一番上を 0 行目とする) が表示されません。"
     "そこに描かれている文字: %3"},
    {TText::TimeRowsLeftOut,
     "注意: 時刻には各セルの %1～%2 行目 (一番上を 0 行目とする) が表示されません。"
     "そこに描かれている文字: %3"},
    // The class library's own.
    {TText::RegistryInvalidType, DefaultRegistryMessages.InvalidType.data()},
    {TText::RegistryReadFailed, DefaultRegistryMessages.ReadFailed.data()},
    {TText::RegistryCreateFailed, DefaultRegistryMessages.CreateFailed.data()},
    {TText::RegistryWriteFailed, DefaultRegistryMessages.WriteFailed.data()},
};

// The marks must mean the same as in the Japanese table, since callers pass the same arguments
// whatever the language; their order within a sentence is free. The registry messages use %s
// instead, which Substitute would leave alone. They are written out here, while the Japanese table
// takes the library's defaults, so switching back to Japanese gives the library its own wording
// again.
constexpr TTextEntry EnglishTexts[] = {
    {TText::DisplayName, "Morvane"},
    {TText::AlreadyRunning, "Morvane is already running"},
    {TText::CannotGoOn, "Morvane has met an error it cannot recover from, and will close."},
    {TText::Show, "Show"},
    {TText::Hide, "Hide"},
    {TText::WindowMenu, "Window"},
    {TText::OnTop, "Always on Top"},
    {TText::Normal, "Normal"},
    {TText::Pinned, "Pinned to the Wallpaper"},
    {TText::Version, "About Morvane"},
    {TText::Quit, "Quit"},
    {TText::VersionCaption, "About Morvane"},
    {TText::VersionText, "Morvane version " MORVANE_VERSION "\n\nCopyright (C) Tessaline"},
    {TText::CharacterMenu, "Characters"},
    {TText::BuiltInCharacter, "Morvane"},
    {TText::NameAndId, "%1 (%2)"},
    {TText::CharacterGroup, "%1 – %2"},
    {TText::SettingsMenu, "Settings"},
    {TText::StartAtLogIn, "Start at Log-in"},
    {TText::SizeMenu, "Size"},
    {TText::AutomaticSize, "Automatic"},
    {TText::Size1, "1×"},
    {TText::Size2, "2×"},
    {TText::Size3, "3×"},
    {TText::OpenCharactersFolder, "Open the Characters Folder"},
    // As in the Japanese table: not to be translated.
    {TText::LanguageMenu, "言語 / Language"},
    {TText::Japanese, "日本語"},
    {TText::English, "English"},
    {TText::StartAtLogInFailed, "Whether Morvane starts at log-in could not be changed."},
    {TText::FolderNotOpened, "The folder “%1” could not be opened."},
    {TText::FileMissing, "The file is missing"},
    {TText::FileTooLarge, "The file is larger than 4 MB"},
    {TText::FileUnreadable, "The file cannot be read"},
    {TText::NotAPicture, "Cannot be read as a PNG or BMP picture (%1)"},
    {TText::WrongSize, "The size is %1 × %2; it must be %3 × %4"},
    {TText::WrongIconSize, "The size is %1 × %2; it must be a square from 16 × 16 to 256 × 256"},
    {TText::NotText, "Not UTF-8 text"},
    {TText::NoSection, "There is no [Character] section"},
    {TText::NoName, "Name is missing or empty"},
    {TText::TooLong, "%1 is longer than 100 characters"},
    {TText::CharacterBroken,
     "The character “%1” cannot be used. The built-in character is used instead."},
    {TText::NotAnId, "The folder name “%1” cannot be used as a character ID"},
    {TText::CharacterFine, "The character “%1” has no problems: %2"},
    {TText::DayRowsLeftOut,
     "Note: the day leaves out rows %1 to %2 of each cell (the top row is row 0). "
     "Glyphs with ink there: %3"},
    {TText::TimeRowsLeftOut,
     "Note: the time leaves out rows %1 to %2 of each cell (the top row is row 0). "
     "Glyphs with ink there: %3"},
    // Each ends in a letter, so that the error box closes it with a full
    // stop.
    {TText::RegistryInvalidType, "'%s' has an invalid data type"},
    {TText::RegistryReadFailed, "'%s' could not be read"},
    {TText::RegistryCreateFailed, "Key %s could not be created"},
    {TText::RegistryWriteFailed, "'%s' could not be written"},
};

// Enumerators count up from 0 and Count stands last, so its value is the number of keys. A key
// added after Count would not be counted.
constexpr std::size_t KeyCount = static_cast<std::size_t>(TText::Count);

// Each key once, in order, with a text: the lookup is by place.
template <std::size_t N>
constexpr bool KeyedInOrder(const TTextEntry (&table)[N]) {
  // N is deduced from the array itself, so an entry left out or one too many is caught here,
  // before the loop compares places.
  if (N != KeyCount) return false;
  // With Hide placed before Show, the entry at place 3 would carry key 4 and the check would fail.
  // The null test comes before the look at the first character, which rejects an empty text.
  for (std::size_t i = 0; i < N; ++i)
    if (table[i].Key != static_cast<TText>(i) || !table[i].Text || !*table[i].Text) return false;
  return true;
}
// A new key needs an entry at the same place in both tables, or the build stops here or at the
// next line.
static_assert(KeyedInOrder(JapaneseTexts));
static_assert(KeyedInOrder(EnglishTexts));

// One value for the whole program, read at each lookup and changed only by SetTextLanguage. There
// is no lock around it.
TLanguage LanguageInForce = TLanguage::Japanese;

}  // namespace

// The span looks into a constant table that lasts as long as the program, so nothing is copied and
// callers may keep it. A value other than English gets the Japanese table.
std::span<const TTextEntry> TextTable(TLanguage language) {
  if (language == TLanguage::English) return EnglishTexts;
  return JapaneseTexts;
}

// The key must be a real one: Count would index one past the last entry. The pointer returned
// stays valid after a change of language, but still points to the old language's text, so a
// caption has to be fetched again.
const char* TextOf(TText key) {
  return TextTable(LanguageInForce)[static_cast<std::size_t>(key)].Text;
}

TLanguage TextLanguage() { return LanguageInForce; }

// Does its work even when the language is already in force; the window's ShowLanguage returns
// early in that case and does not call it.
void SetTextLanguage(TLanguage language) {
  // Set before the messages are fetched, because TextOf reads it: the other way round, the library
  // would get the messages of the language being left.
  LanguageInForce = language;
  // The four texts are matched by position: invalid type, read, create, write. Swapping two would
  // compile and report the wrong failure.
  SetRegistryMessages({TextOf(TText::RegistryInvalidType), TextOf(TText::RegistryReadFailed),
                       TextOf(TText::RegistryCreateFailed), TextOf(TText::RegistryWriteFailed)});
}
