// Every text of the clock window that the user sees.
#pragma once

#include "ui/Version.h"

namespace Texts {

inline constexpr const char* DisplayName = "モルヴェーン";

// The Show item's two captions: what choosing it will do.
inline constexpr const char* Show = "表示";
inline constexpr const char* Hide = "非表示";

inline constexpr const char* WindowMenu = "ウィンドウ";
inline constexpr const char* OnTop = "常に手前に表示";
inline constexpr const char* Normal = "標準";
inline constexpr const char* Pinned = "壁紙に貼り付ける";
inline constexpr const char* Version = "バージョン情報";
inline constexpr const char* Quit = "終了";

inline constexpr const char* VersionCaption = "モルヴェーン バージョン情報";
inline constexpr const char* VersionText =
    "  モルヴェーン ver" MORVANE_VERSION "\n\nCopyright (C) Tessaline";

// Characters: the submenu, and the name of the built-in character in it.
inline constexpr const char* CharacterMenu = "キャラクター";
inline constexpr const char* BuiltInCharacter = "モルヴェーン";
// A character whose name another has too: %1 its name, %2 its folder's id.
inline constexpr const char* NameAndId = "%1 (%2)";

// What is wrong with a file of a character; %1, %2... stand for numbers or
// a name, in order.
inline constexpr const char* FileMissing = "ファイルがありません";
inline constexpr const char* FileTooLarge = "ファイルが 4 MB を超えています";
inline constexpr const char* FileUnreadable = "ファイルを読み込めません";
inline constexpr const char* NotAPicture = "PNG または BMP の画像として読めません (%1)";
inline constexpr const char* WrongSize = "大きさが %1 × %2 です。%3 × %4 でなければなりません";
inline constexpr const char* WrongIconSize =
    "大きさが %1 × %2 です。16 × 16 から 256 × 256 の正方形でなければなりません";
inline constexpr const char* NotText = "UTF-8 のテキストではありません";
inline constexpr const char* NoSection = "[Character] のセクションがありません";
inline constexpr const char* NoName = "Name がないか、空です";
inline constexpr const char* TooLong = "%1 が 100 文字を超えています";

// The box of a character that cannot be used: %1 is its folder, then one
// line per problem.
inline constexpr const char* CharacterBroken =
    "キャラクター「%1」を使えません。組み込みのキャラクターで続けます。";
// A folder whose name the clock cannot take as a character's id; %1 is the
// name.
inline constexpr const char* NotAnId = "フォルダーの名前「%1」はキャラクターの ID になりません";
// What the check of a folder says when it finds nothing wrong; %1 is the
// folder, %2 the character's name.
inline constexpr const char* CharacterFine = "キャラクター「%1」に問題はありません: %2";
// What the check says of ink in the rows of the digit strip that the day
// or the time leaves out: %1 and %2 are the first and the last of those
// rows, %3 the glyphs with ink in them. Not a problem: the clock shows the
// rest.
inline constexpr const char* DayRowsLeftOut =
    "注意: 日付には各セルの %1〜%2 行目 (一番上を 0 行目とする) が表示されません。"
    "そこに描かれている文字: %3";
inline constexpr const char* TimeRowsLeftOut =
    "注意: 時刻には各セルの %1〜%2 行目 (一番上を 0 行目とする) が表示されません。"
    "そこに描かれている文字: %3";

}  // namespace Texts
