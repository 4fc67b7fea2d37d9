// Dates: a mail's Date header (RFC 2822 and its obsolete forms), days of
// the calendar as the user types them, and periods of such days.
#pragma once

#include <optional>
#include <string>

namespace tvp {

// Seconds since 1970-01-01 00:00 UTC of a Date header's value: weekday
// optional, two- and three-digit years (50-99 are 19xx, 00-49 20xx),
// numeric zones and the obsolete names (UT, GMT, EST ... PDT; a military
// letter counts as -0000), seconds optional, comments ignored. None when
// the value is no date.
std::optional<long long> ParseMailDate(const std::string& value);

// A calendar day as yyyymmdd (20241231); 0 for none.
using DayNumber = int;
// "2024/12/31", "2024-12-31" or "2024/1/5" to 20241231 / 20240105; 0 when
// the text is no day of the calendar.
DayNumber ParseDay(const std::string& text);

// A period of days, each end inclusive; 0 leaves that end open.
struct TPeriod {
  DayNumber From = 0, To = 0;
  bool Limited() const { return From != 0 || To != 0; }
};

// Whether the moment (UTC seconds) falls on a day of the period, the day
// taken at `utcOffsetMinutes` from UTC (the user's time zone).
bool InPeriod(long long utcSeconds, const TPeriod& period, int utcOffsetMinutes);

}  // namespace tvp
