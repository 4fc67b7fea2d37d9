// A period of a search, kept as the last word of its expression
// ("期間:2024/01/01..2024/03/31"; an end may be left out), so that the
// history keeps it with the expression and the dialogs read it back. namazu
// never sees it: the plug-in keeps the hits whose mails are dated inside.
#pragma once

#include <string>

#include "core/common/dates.h"

namespace tvp {

struct TPeriodedExpression {
  std::string Query;  // what namazu is given
  TPeriod Period;     // not Limited() when the expression has none
};

// The expression without its period word, and the period. A last word that
// begins with "期間:" but does not read as a period stays in the query.
TPeriodedExpression SplitPeriod(const std::string& expression);
// The query with the period's word after one blank; the query alone when
// the period is not limited.
std::string JoinPeriod(const std::string& query, const TPeriod& period);
// "2024/01/05"; "" for no day.
std::string DayText(DayNumber day);

}  // namespace tvp
