// The program's texts are UTF-8; the system's wide interfaces take UTF-16.
#pragma once

#include <string>
#include <string_view>

// Zero characters inside the text are kept. Invalid sequences become the
// replacement character.
std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view text);
