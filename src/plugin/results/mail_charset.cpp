#include "plugin/results/mail_charset.h"

#include <windows.h>

#include <algorithm>
#include <climits>

namespace tvp {

std::optional<std::string> CharsetToSjis(const std::string& charset, const std::string& bytes) {
  if (charset == "shift_jis" || charset == "shift-jis" || charset == "x-sjis" || charset == "windows-31j" ||
      charset == "cp932")
    return bytes;
  const UINT codePage = charset == "utf-8" ? CP_UTF8 : charset == "iso-8859-1" ? 28591 : 0;
  if (!codePage || bytes.size() > INT_MAX / 2) return std::nullopt;
  const int size = static_cast<int>(bytes.size());
  int n = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
  if (n <= 0) return std::string();
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), size, &wide[0], n);
  // Shift-JIS has nothing beyond the first plane: a surrogate pair is one
  // character, so one "?", not one for each half.
  size_t kept = 0;
  for (size_t i = 0; i < wide.size(); ++i) {
    bool pair = IS_HIGH_SURROGATE(wide[i]) && i + 1 < wide.size() && IS_LOW_SURROGATE(wide[i + 1]);
    wide[kept++] = pair ? L'?' : wide[i];
    if (pair) ++i;
  }
  n = static_cast<int>(kept);
  // No best fit: a character Shift-JIS lacks is not shown as a look-alike.
  int m = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide.data(), n, nullptr, 0, nullptr, nullptr);
  std::string sjis(static_cast<size_t>(std::max(m, 0)), '\0');
  if (m > 0) WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide.data(), n, &sjis[0], m, nullptr, nullptr);
  return sjis;
}

}  // namespace tvp
