/*
 * Turns a mail's Date header into UTC seconds, a typed day into a yyyymmdd number, and tests a
 * moment against a period of such days. ParseMailDate splits the header into words (Words), reads
 * day, month, year, an optional time and an optional zone in that order, and converts the date
 * with DaysFromCivil. InPeriod goes the other way: it shifts the moment into local time, floors it
 * to a day count and turns that back into yyyymmdd with CivilFromDays for comparison with the
 * period's ends. DaysInMonth rejects days such as 31 February in both parsers.
 */
#include "core/common/dates.h"

#include <cctype>
#include <vector>

#include "core/common/sjis.h"

namespace tvp {

namespace {

// Days from 1970-01-01 to y-m-d of the proleptic Gregorian calendar.
long long DaysFromCivil(long long y, int m, int d) {
  // Years are counted from March, so the leap day falls at the end of a year; January and February
  // belong to the year before (1970-01-01 gives y = 1969).
  y -= m <= 2;
  // Floors for negative years, so every era is a full 400-year cycle of 146097 days.
  long long era = (y >= 0 ? y : y - 399) / 400;
  long long yoe = y - era * 400;
  // Day of a March-based year: March is month 0, so 1 March gives 0 and 1 January (index 10) gives
  // (1530 + 2) / 5 = 306.
  long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Traced for 1970-01-01: era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 =
  // 0.
  return era * 146097 + doe - 719468;
}

// Inverse of DaysFromCivil, returning yyyymmdd: z = 0 gives 19700101.
DayNumber CivilFromDays(long long z) {
  z += 719468;
  long long era = (z >= 0 ? z : z - 146096) / 146097;
  long long doe = z - era * 146097;
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long long mp = (5 * doy + 2) / 153;
  int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February move back into the following calendar year.
  long long y = yoe + era * 400 + (m <= 2);
  return static_cast<DayNumber>(y * 10000 + m * 100 + d);
}

// m must be 1 to 12; both callers check the month before calling.
int DaysInMonth(long long y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : days[m - 1];
}

// The value's words: comments dropped, commas and blanks separate.
std::vector<std::string> Words(const std::string& value) {
  std::vector<std::string> words;
  std::string word;
  int depth = 0;
  // Parentheses nest; an unmatched ')' at depth 0 is kept as a character of the word, and a
  // comment inside a word joins its two halves into one word.
  for (char c : value) {
    if (c == '(') ++depth;
    else if (c == ')' && depth > 0) --depth;
    else if (depth == 0 && c != ',' && !std::isspace(static_cast<unsigned char>(c))) word += c;
    else if (depth == 0 && !word.empty()) words.push_back(std::move(word)), word.clear();
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

bool Digits(const std::string& s, size_t min, size_t max) {
  if (s.size() < min || s.size() > max) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Only the first three letters count, so "December" matches too; shorter words match nothing.
int Month(const std::string& word) {
  static const char* names[] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
  std::string w = LowerAscii(word.substr(0, 3));
  for (int m = 0; m < 12; ++m)
    if (word.size() >= 3 && w == names[m]) return m + 1;
  return 0;
}

// Minutes east of UTC of a zone word; false when it is no zone.
bool ZoneMinutes(const std::string& word, int& minutes) {
  // Words never yields an empty word, so word[0] exists. "+0900" gives (9 * 60 + 0) = 540 minutes.
  if ((word[0] == '+' || word[0] == '-') && Digits(word.substr(1), 4, 4)) {
    int hhmm = std::stoi(word.substr(1));
    minutes = (hhmm / 100 * 60 + hhmm % 100) * (word[0] == '-' ? -1 : 1);
    return true;
  }
  static const struct {
    const char* name;
    int hours;
  } names[] = {{"ut", 0},  {"utc", 0}, {"gmt", 0},  {"z", 0},   {"est", -5}, {"edt", -4},
               {"cst", -6}, {"cdt", -5}, {"mst", -7}, {"mdt", -6}, {"pst", -8}, {"pdt", -7}};
  std::string w = LowerAscii(word);
  for (const auto& n : names)
    if (w == n.name) return minutes = n.hours * 60, true;
  // Military letters were defined with the wrong sign: they tell nothing.
  if (w.size() == 1 && std::isalpha(static_cast<unsigned char>(w[0]))) return minutes = 0, true;
  return false;
}

}  // namespace

std::optional<long long> ParseMailDate(const std::string& value) {
  std::vector<std::string> w = Words(value);
  size_t i = 0;
  // A leading word that starts with a letter but names no month is taken as the weekday and
  // skipped.
  if (i < w.size() && !w[i].empty() && std::isalpha(static_cast<unsigned char>(w[i][0])) && !Month(w[i])) ++i;  // weekday
  // Day, month and year must all be present.
  if (i + 3 > w.size() || !Digits(w[i], 1, 2)) return std::nullopt;
  int day = std::stoi(w[i]);
  int month = Month(w[i + 1]);
  if (!month || !Digits(w[i + 2], 2, 4)) return std::nullopt;
  long long year = std::stoll(w[i + 2]);
  // "99" gives 1999, "03" gives 2003, and a three-digit "103" gives 2003.
  if (w[i + 2].size() == 2) year += year < 50 ? 2000 : 1900;
  else if (w[i + 2].size() == 3) year += 1900;
  if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  i += 3;
  int hour = 0, minute = 0, second = 0;
  if (i < w.size()) {
    std::vector<std::string> parts;
    std::string part;
    // The appended ':' closes the last part, so "10:00" gives two parts and "10:00:00" three.
    for (char c : w[i] + ":") {
      if (c == ':') parts.push_back(part), part.clear();
      else part += c;
    }
    if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
    for (const std::string& p : parts)
      if (!Digits(p, 1, 2)) return std::nullopt;
    hour = std::stoi(parts[0]);
    minute = std::stoi(parts[1]);
    second = parts.size() == 3 ? std::stoi(parts[2]) : 0;
    // A second of 60 is let through for a leap second.
    if (hour > 23 || minute > 59 || second > 60) return std::nullopt;
    ++i;
  }
  int zone = 0;
  if (i < w.size() && !ZoneMinutes(w[i], zone)) zone = 0;  // an unknown zone reads as UTC
  // "7 Dec 2026 10:00:00 +0900" subtracts 540 * 60 seconds, giving 01:00 UTC that day.
  return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - zone * 60LL;
}

DayNumber ParseDay(const std::string& text) {
  std::string t = Trim(text);
  int parts[3] = {0, 0, 0}, n = 0;
  size_t digits = 0;
  // The appended '/' closes the last part; '/' and '-' may be mixed, and an empty part (such as
  // "2024//5") returns 0.
  for (char c : t + "/") {
    if (c == '/' || c == '-') {
      if (n == 3 || digits == 0) return 0;
      ++n, digits = 0;
    } else if (n < 3 && std::isdigit(static_cast<unsigned char>(c)) && digits < 4) {
      parts[n] = parts[n] * 10 + (c - '0');
      ++digits;
    } else {
      return 0;
    }
  }
  // Years below 1000 are refused, so "24/12/31" is no day.
  if (n != 3 || parts[0] < 1000 || parts[1] < 1 || parts[1] > 12 || parts[2] < 1 ||
      parts[2] > DaysInMonth(parts[0], parts[1]))
    return 0;
  return parts[0] * 10000 + parts[1] * 100 + parts[2];
}

bool InPeriod(long long utcSeconds, const TPeriod& period, int utcOffsetMinutes) {
  long long local = utcSeconds + utcOffsetMinutes * 60LL;
  // Floors instead of truncating: a local time of -3600 gives (-3600 - 86399) / 86400 = -1, the
  // day 19691231, not 19700101.
  long long days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
  DayNumber day = CivilFromDays(days);
  return (period.From == 0 || day >= period.From) && (period.To == 0 || day <= period.To);
}

}  // namespace tvp
