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

}  // namespace Texts
