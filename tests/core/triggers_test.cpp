/*
 * Tests the rules that decide when an automatic index update is due and how the account directory
 * is found from a received mail's path. IsIndexUpdateDue takes settings whose When, NowCountMail
 * and IntervalCountMail are strings, plus the trigger being checked. AccountDirOfMail and
 * BindingFailedMessage are checked as plain functions on their inputs. No state is shared between
 * the cases.
 */
#include "core/startup/triggers.h"

#include <gtest/gtest.h>

using namespace tvp;

namespace {
// Sets only the three fields these cases vary; every other setting keeps its default.
TTVPSettings With(const std::string& when, const std::string& now, const std::string& interval) {
  TTVPSettings s;
  s.When = when;
  s.NowCountMail = now;
  s.IntervalCountMail = interval;
  return s;
}
}  // namespace

// An update is due when When names the trigger being checked and NowCountMail is at least
// IntervalCountMail: "100" against "50" is due for kWhenCleanUp, but not for kWhenStartUp, because
// When names the other trigger.
TEST(Triggers, UpdateIsDueWhenTheCounterReachesTheInterval) {
  EXPECT_TRUE(IsIndexUpdateDue(With("StartUp", "50", "50"), kWhenStartUp));
  EXPECT_FALSE(IsIndexUpdateDue(With("StartUp", "49", "50"), kWhenStartUp));
  EXPECT_TRUE(IsIndexUpdateDue(With("CleanUp", "100", "50"), kWhenCleanUp));
  EXPECT_FALSE(IsIndexUpdateDue(With("CleanUp", "100", "50"), kWhenStartUp));
  // Compared as integers, not as text ("9" > "10" as text).
  EXPECT_FALSE(IsIndexUpdateDue(With("StartUp", "9", "10"), kWhenStartUp));
}

// When must match byte for byte, so case or a trailing blank makes it miss.
TEST(Triggers, WhenIsExactAndNonNumbersCountAsZero) {
  EXPECT_FALSE(IsIndexUpdateDue(With("startup", "50", "50"), kWhenStartUp));
  EXPECT_FALSE(IsIndexUpdateDue(With("StartUp ", "50", "50"), kWhenStartUp));
  // "UserOperation" matches neither trigger, even with an interval of 0.
  EXPECT_FALSE(IsIndexUpdateDue(With("UserOperation", "50", "0"), kWhenStartUp));
  EXPECT_TRUE(IsIndexUpdateDue(With("StartUp", "0", "0"), kWhenStartUp));
  // A value that is not a number reads as 0: "0" against "abc" is 0 >= 0, so the update is due.
  EXPECT_TRUE(IsIndexUpdateDue(With("StartUp", "0", "abc"), kWhenStartUp));
  EXPECT_TRUE(IsIndexUpdateDue(With("CleanUp", "x", "y"), kWhenCleanUp));
  // "abc" against "1" is 0 >= 1, so the update is not due.
  EXPECT_FALSE(IsIndexUpdateDue(With("StartUp", "abc", "1"), kWhenStartUp));
}

// The result runs up to and including the backslash before the last "Inbox.box". The folder name
// is matched case-sensitively, and any other folder gives an empty string.
TEST(Triggers, AccountDirectoryOfAReceivedMail) {
  EXPECT_EQ(AccountDirOfMail("C:\\mail\\acct\\Inbox.box\\12.alm"), "C:\\mail\\acct\\");
  // The last occurrence counts.
  EXPECT_EQ(AccountDirOfMail("C:\\Inbox.box\\acct\\Inbox.box\\1.alm"), "C:\\Inbox.box\\acct\\");
  EXPECT_EQ(AccountDirOfMail("C:\\mail\\acct\\INBOX.BOX\\12.alm"), "");
  EXPECT_EQ(AccountDirOfMail("C:\\mail\\acct\\user001.box\\1.alm"), "");
  // A trail byte 0x5C before "Inbox.box" is no path separator.
  EXPECT_EQ(AccountDirOfMail("C:\\表Inbox.box\\1.alm"), "");
  // Here 表 is followed by a real separator, so the folder is found.
  EXPECT_EQ(AccountDirOfMail("C:\\表\\Inbox.box\\1.alm"), "C:\\表\\");
}

TEST(Triggers, BindingFailureMessageNamesThePlugIn) {
  EXPECT_EQ(BindingFailedMessage(),
            "プラグイン「Tarvik for Namazu」でエラーが発生しました。\r\nAL-Mail32とプラグインのバージョンを確認してください");
}
