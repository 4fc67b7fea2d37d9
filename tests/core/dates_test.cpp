/*
 * Checks the date parsing used for mail headers and search periods. ParseMailDate turns a header
 * date into UTC seconds or nullopt, and ParseDay turns a y/m/d text into a yyyymmdd DayNumber,
 * giving 0 when the text is absent or invalid. InPeriod tests a UTC time against an inclusive
 * TPeriod of local days at a minute offset. SplitPeriod and JoinPeriod move a 期間: term between a
 * search expression and a TPeriod.
 */
#include <gtest/gtest.h>

#include "core/common/dates.h"
#include "core/search/period_term.h"

using namespace tvp;

// Every offset form reduces to the same instant: 08:59 on 1 January at +0900 and 18:59 at EST both
// land on 23:59 UTC the day before. Two-digit years read 99 as 1999 and 24 as 2024, and the
// military letter gives the same value as +0000.
TEST(MailDate, HeaderDatesOfEveryFormAndGarbage) {
  const long long k2024_12_31_2359 = 1735689540;  // 2024-12-31 23:59:00 UTC
  struct Case {
    const char* value;
    std::optional<long long> utc;
  } cases[] = {
      {"Tue, 31 Dec 2024 23:59:00 +0000", k2024_12_31_2359},
      {"31 Dec 2024 23:59 +0000", k2024_12_31_2359},                  // no weekday, no seconds
      {"Wed, 01 Jan 2025 08:59:00 +0900", k2024_12_31_2359},          // Japan
      {"Tue, 31 Dec 2024 18:59:00 EST", k2024_12_31_2359},            // obsolete zone
      {"Tue, 31 Dec 24 23:59:00 GMT", k2024_12_31_2359},              // two-digit year
      {"Fri, 31 Dec 99 23:59:00 +0000", 946684740},                   // 1999
      {"Tue,31 Dec 2024 23:59:00 +0000 (UTC)", k2024_12_31_2359},     // comment, no blank
      {"31 Dec 2024 23:59:00 A", k2024_12_31_2359},                   // military letter
      {"Thu, 29 Feb 2024 00:00:00 +0000", 1709164800},                // leap day
      {"Fri, 29 Feb 2023 00:00:00 +0000", std::nullopt},
      {"Tue, 31 Foo 2024 23:59:00 +0000", std::nullopt},
      {"2024-12-31", std::nullopt},
      {"", std::nullopt},
      {"Tue, 31 Dec 2024 25:00:00 +0000", std::nullopt},
  };
  // ISO dates, an hour of 25, 29 February 2023, an unknown month and an empty text must all give
  // nullopt rather than a wrong number.
  for (const Case& c : cases) EXPECT_EQ(ParseMailDate(c.value), c.utc) << c.value;
}

TEST(MailDate, PeriodsOfLocalDaysInclusive) {
  // Offsets below are minutes east of UTC. At 540 this instant is local 23:30 on 31 December, and
  // at 600 it is 00:30 on 1 January, which is why '2025/01/01..' holds only at the larger offset.
  long long newYearsEveLate = *ParseMailDate("31 Dec 2024 23:30:00 +0900");  // 14:30 UTC
  struct Case {
    const char *from, *to;
    int offset;
    bool in;
  } cases[] = {{"2024/12/31", "2024/12/31", 540, true},   // one day, in Japan
               {"2025/1/1", "", 540, false},              // the year end
               {"2025/01/01", "", 600, true},             // ... seen from further east
               {"", "2024-12-30", 540, false},            // the month end
               {"2024/12/01", "2024/12/31", 0, true},
               {"", "", 0, true}};
  for (const Case& c : cases) {
    // An empty side parses to 0, which leaves that end open, so the empty pair admits every time.
    // ParseDay also takes '-' between parts: '2024-12-30' must parse for the month-end case to
    // come out false.
    TPeriod p{ParseDay(c.from), ParseDay(c.to)};
    EXPECT_EQ(InPeriod(newYearsEveLate, p, c.offset), c.in) << c.from << ".." << c.to << " @" << c.offset;
  }
  // A valid day needs a leap year for 29 February, a month from 1 to 12, four digits for the year
  // and exactly three parts; any failure returns 0.
  EXPECT_EQ(ParseDay("2024/2/29"), 20240229);
  EXPECT_EQ(ParseDay("2023/2/29"), 0);
  EXPECT_EQ(ParseDay("2024/13/1"), 0);
  EXPECT_EQ(ParseDay("24/1/1"), 0);
  EXPECT_EQ(ParseDay("2024/1/1/1"), 0);
}

TEST(PeriodTerm, ThePeriodIsTheLastWordAndReadsBack) {
  struct Case {
    const char* expression;
    const char* query;
    DayNumber from, to;
  } cases[] = {{"会議 期間:2024/01/01..2024/03/31", "会議", 20240101, 20240331},
               {"会議 +Subject:議事録 期間:..2024/12/31 ", "会議 +Subject:議事録", 0, 20241231},
               {"期間:2025/01/01..", "", 20250101, 0},
               {"会議", "会議", 0, 0},
               {"会議 期間:2024/13/01..", "会議 期間:2024/13/01..", 0, 0},  // no day: stays a word
               {"会議 期間:..", "会議 期間:..", 0, 0}};
  for (const Case& c : cases) {
    // The term counts only as the last word, and only when one of its days parses, so
    // 期間:2024/13/01.. and a bare 期間:.. stay in the query with an open period. A trailing blank is
    // dropped from the query.
    TPeriodedExpression e = SplitPeriod(c.expression);
    EXPECT_EQ(e.Query, c.query) << c.expression;
    EXPECT_EQ(e.Period.From, c.from) << c.expression;
    EXPECT_EQ(e.Period.To, c.to) << c.expression;
    // Joining and then splitting gives the query back when the period limits something. With no
    // limit JoinPeriod adds no term, so the whole expression comes back as the query.
    EXPECT_EQ(SplitPeriod(JoinPeriod(e.Query, e.Period)).Query, e.Period.Limited() ? e.Query : c.expression)
        << c.expression;
  }
  // Month and day are written with two digits, an open end is left empty after '..', and an
  // unlimited period adds nothing.
  EXPECT_EQ(JoinPeriod("会議", {20240105, 0}), "会議 期間:2024/01/05..");
  EXPECT_EQ(JoinPeriod("会議", {}), "会議");
}
