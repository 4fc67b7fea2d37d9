/*
 * Byte-string helpers for Shift-JIS text. CharLen, built on IsLeadByte, gives the length of the
 * character at a byte. The searches, replacing, ASCII case mapping and comparison all step by it,
 * so no match starts on a trail byte. A position's boundary can only be known by walking from the
 * start, so the searches always begin at byte 0. Trimming treats every byte up to 0x20 as blank.
 * Line splitting is shared by the string and view forms through one walker.
 */
#include "core/common/sjis.h"

#include <climits>

namespace tvp {

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

size_t CharLen(const std::string& s, size_t i) {
  // A lead byte that is the last byte of the string counts as one byte, so a walk never steps past
  // the end.
  return (i + 1 < s.size() && IsLeadByte(static_cast<unsigned char>(s[i]))) ? 2 : 1;
}

size_t Find(const std::string& s, const std::string& pat, size_t from) {
  if (pat.empty()) return from <= s.size() ? from : std::string::npos;
  // Walk from the start so that character boundaries are known.
  for (size_t i = 0; i < s.size(); i += CharLen(s, i)) {
    // Positions before `from` are still walked to keep the boundaries; a `from` that falls on a
    // trail byte is matched at the next boundary, not at itself.
    if (i < from) continue;
    // Once fewer bytes than the pattern remain, no later start can match either.
    if (s.size() - i < pat.size()) break;
    if (s.compare(i, pat.size(), pat) == 0) return i;
  }
  return std::string::npos;
}

size_t FindLast(const std::string& s, const std::string& pat) {
  // An empty pattern counts as matching at the end of s.
  if (pat.empty()) return s.size();
  // One pass over the character boundaries: linear however many matches.
  size_t last = std::string::npos;
  for (size_t i = 0; i < s.size() && s.size() - i >= pat.size(); i += CharLen(s, i))
    if (s[i] == pat[0] && s.compare(i, pat.size(), pat) == 0) last = i;
  return last;
}

bool Contains(const std::string& s, const std::string& pat) { return Find(s, pat) != std::string::npos; }

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::string& s, const std::string& suffix) {
  if (s.size() < suffix.size()) return false;
  size_t start = s.size() - suffix.size();
  if (s.compare(start, suffix.size(), suffix) != 0) return false;
  // The match must begin on a character boundary.
  size_t i = 0;
  while (i < start) i += CharLen(s, i);
  // Traced for s = 95 5C and suffix "\": the bytes match with start 1, but the walk steps from 0
  // straight to 2, so i differs from start and the result is false.
  return i == start;
}

std::string ReplaceAll(const std::string& s, const std::string& from, const std::string& to) {
  if (from.empty()) return s;
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    // Matches are tried only where i stands, and i advances by whole characters or whole matches;
    // with from "\", the 5C of 95 5C is copied as part of its character.
    if (s.compare(i, from.size(), from) == 0) {
      out += to;
      i += from.size();
    } else {
      size_t n = CharLen(s, i);
      out.append(s, i, n);
      i += n;
    }
  }
  return out;
}

static std::string MapAscii(const std::string& s, int (*f)(int)) {
  std::string out = s;
  for (size_t i = 0; i < out.size(); i += CharLen(out, i)) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    // Only single-byte characters below 0x80 are mapped; a trail byte that looks like an ASCII
    // letter is stepped over with its lead byte.
    if (c < 0x80) out[i] = static_cast<char>(f(c));
  }
  return out;
}

std::string LowerAscii(const std::string& s) { return MapAscii(s, [](int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }); }
std::string UpperAscii(const std::string& s) { return MapAscii(s, [](int c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }); }
bool EqualsNoCase(const std::string& a, const std::string& b) {
  // The size check first saves building lowered copies for strings that cannot be equal.
  return a.size() == b.size() && LowerAscii(a) == LowerAscii(b);
}

bool EqualsIgnoringLetterCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size();) {
    size_t n = CharLen(a, i);
    // Both strings must split into characters at the same places; a single byte against the first
    // byte of a double-byte character makes them unequal.
    if (n != CharLen(b, i)) return false;
    auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (n == 1) {
      auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 0x20 : c; };
      if (lower(x) != lower(y)) return false;
    } else {
      // Full-width Ａ-Ｚ are 82 60-82 79, ａ-ｚ 82 81-82 9A.
      auto fold = [](unsigned char lead, unsigned char trail) {
        // Traced: trail 0x60 of Ａ becomes 0x81, the trail of ａ; lead bytes must match exactly, so
        // only lead 0x82 pairs fold.
        return lead == 0x82 && trail >= 0x60 && trail <= 0x79 ? trail + 0x21 : trail;
      };
      if (x != y || fold(x, static_cast<unsigned char>(a[i + 1])) != fold(y, static_cast<unsigned char>(b[i + 1])))
        return false;
    }
    i += n;
  }
  return true;
}

// Tab, CR, LF and the other control bytes count as blank; bytes from 0x80 up never do.
static bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

std::string TrimBlanks(const std::string& s) {
  std::string t = Trim(s);
  for (;;) {
    std::string before = t;
    if (StartsWith(t, "\x81\x40")) t = t.substr(2);
    // A trailing 81 40 counts only where it is a character of its own.
    size_t last = FindLast(t, "\x81\x40");
    if (last != std::string::npos && last + 2 == t.size()) t.resize(last);
    t = Trim(t);
    // The loop repeats until a pass changes nothing, so runs that mix blanks and full-width spaces
    // at either end all go.
    if (t == before) return t;
  }
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  // For an all-blank text b reaches e and the result is empty.
  return s.substr(b, e - b);
}

std::string TrimRight(const std::string& s) {
  size_t e = s.size();
  while (e > 0 && IsBlank(s[e - 1])) --e;
  return s.substr(0, e);
}

// Calls add(start, length) for every line of s.
template <typename Add>
static void ForEachLine(std::string_view s, Add add) {
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\r' && s[i] != '\n') continue;
    add(start, i - start);
    // CR LF counts as one break, while a lone CR or LF each end a line: "a\n\nb" gives "a", "" and
    // "b".
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // A last line without a break is still added; after a final break start equals the size and
  // nothing is added.
  if (start < s.size()) add(start, s.size() - start);
}

std::vector<std::string> SplitLines(const std::string& s) {
  std::vector<std::string> lines;
  ForEachLine(s, [&](size_t start, size_t length) { lines.emplace_back(s, start, length); });
  return lines;
}

std::vector<std::string_view> SplitLineViews(std::string_view s) {
  std::vector<std::string_view> lines;
  ForEachLine(s, [&](size_t start, size_t length) { lines.push_back(s.substr(start, length)); });
  return lines;
}

std::optional<int> ToInt(const std::string& text) {
  std::string s = Trim(text);
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  // A sign with no digits, or an empty text, is not a number.
  if (i == s.size()) return std::nullopt;
  long long v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    v = v * 10 + (s[i] - '0');
    // The limit INT_MAX + 1 lets "-2147483648" through before it is negated, and stopping early
    // keeps v from overflowing on long digit strings.
    if (v > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
  }
  if (negative) v = -v;
  // The positive 2147483648 that passed the digit loop is rejected here.
  if (v > INT_MAX || v < INT_MIN) return std::nullopt;
  return static_cast<int>(v);
}

int ToIntDef(const std::string& text, int fallback) { return ToInt(text).value_or(fallback); }

bool EndsWithBackslash(const std::string& path) { return EndsWith(path, "\\"); }

std::string IncludeTrailingBackslash(const std::string& path) {
  return EndsWithBackslash(path) ? path : path + "\\";
}

std::string ExcludeTrailingBackslash(const std::string& path) {
  // EndsWith keeps to boundaries, so a path ending in a double-byte character whose trail byte is
  // 0x5C keeps its last byte.
  return EndsWithBackslash(path) ? path.substr(0, path.size() - 1) : path;
}

}  // namespace tvp
