/*
 * Compares names with A to Z folded to lower case, the same way for equality and for ordering, so
 * two names are the same exactly when neither sorts before the other.
 */
#include "platform/seam/KeyStore.h"

#include <algorithm>

namespace {

// Other bytes pass unchanged, whatever the locale.
char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool SameKeyName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return FoldCase(x) == FoldCase(y);
         });
}

bool TKeyNameLess::operator()(std::string_view a, std::string_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return FoldCase(x) < FoldCase(y); });
}
