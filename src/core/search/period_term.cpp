/*
 * Splits a trailing period word off a search expression and writes it back, with days held as
 * numbers of the form yyyymmdd.
 */
#include "core/search/period_term.h"

#include <cstdio>

#include "core/common/sjis.h"

namespace tvp {

namespace {

const char kPeriodWord[] = "期間:";
const char kRange[] = "..";

}  // namespace

std::string DayText(DayNumber day) {
  if (day == 0) return "";
  char text[16];
  // The day 20240105 prints as 2024/01/05.
  snprintf(text, sizeof text, "%04d/%02d/%02d", day / 10000, day / 100 % 100, day % 100);
  return text;
}

TPeriodedExpression SplitPeriod(const std::string& expression) {
  TPeriodedExpression out{expression, {}};
  std::string trimmed = TrimRight(expression);
  size_t blank = trimmed.find_last_of(' ');
  std::string word = blank == std::string::npos ? trimmed : trimmed.substr(blank + 1);
  if (!StartsWith(word, kPeriodWord)) return out;
  std::string range = word.substr(sizeof kPeriodWord - 1);
  size_t dots = range.find(kRange);
  if (dots == std::string::npos) return out;
  std::string from = range.substr(0, dots), to = range.substr(dots + 2);
  TPeriod p{ParseDay(from), ParseDay(to)};
  // An end that is written but does not parse, or a period with neither end, leaves the expression
  // untouched.
  if ((!from.empty() && !p.From) || (!to.empty() && !p.To) || !p.Limited()) return out;
  // Only the last blank-separated word is examined; an expression that is only the period word
  // yields an empty query.
  out.Query = TrimRight(blank == std::string::npos ? std::string() : trimmed.substr(0, blank));
  out.Period = p;
  return out;
}

std::string JoinPeriod(const std::string& query, const TPeriod& period) {
  if (!period.Limited()) return query;
  // An open end prints as nothing, as in 期間:2024/01/01.. for a period with no end day.
  std::string word = kPeriodWord + DayText(period.From) + kRange + DayText(period.To);
  return query.empty() ? word : query + " " + word;
}

}  // namespace tvp
