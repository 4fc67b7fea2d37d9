#include "core/common/product.h"
#include "core/startup/triggers.h"

#include <gtest/gtest.h>

#include "core/settings/setting_form.h"

using namespace tvp;

namespace {
TTVPSettings With(const std::string& when, const std::string& now, const std::string& interval) {
  TTVPSettings s;
  LoadSettings(IniFile("[Mknmz]\nWhen=" + when + "\nNowCountMail=" + now + "\nIntervalCountMail=" + interval + "\n"),
               s);
  return s;
}

struct DueCase {
  const char *when, *now, *interval;
  UpdateTiming timing;
  bool due;
};

void ExpectDue(const DueCase& c) {
  EXPECT_EQ(IsIndexUpdateDue(With(c.when, c.now, c.interval), c.timing), c.due)
      << c.when << " " << c.now << "/" << c.interval;
}
}  // namespace

TEST(Triggers, UpdateIsDueWhenTheCounterReachesTheInterval) {
  const UpdateTiming start = UpdateTiming::StartUp, clean = UpdateTiming::CleanUp;
  const DueCase cases[] = {
      {"StartUp", "50", "50", start, true}, {"StartUp", "49", "50", start, false},
      {"CleanUp", "100", "50", clean, true}, {"CleanUp", "100", "50", start, false},
      {"StartUp", "9", "10", start, false},  // compared as integers, not as text ("9" > "10" as text)
  };
  for (const DueCase& c : cases) ExpectDue(c);
}

// When reads as the settings dialog shows it: a timing it shows as 起動時
// fires at start-up, whatever the case of its letters.
TEST(Triggers, WhenReadsAsTheDialogShowsItAndNonNumbersCountAsZero) {
  for (const char* when : {"StartUp", "startup", "STARTUP", "CleanUp", "cleanUP", "Start Up", "never"}) {
    TTVPSettings s = With(when, "50", "50");
    EXPECT_EQ(IsIndexUpdateDue(s, UpdateTiming::StartUp), SettingFieldsOf(s).When == UpdateTiming::StartUp) << when;
    EXPECT_EQ(IsIndexUpdateDue(s, UpdateTiming::CleanUp), SettingFieldsOf(s).When == UpdateTiming::CleanUp) << when;
  }
  const UpdateTiming start = UpdateTiming::StartUp, clean = UpdateTiming::CleanUp;
  const DueCase cases[] = {
      {"startup", "50", "50", start, true}, {"Start Up", "50", "50", start, false},
      {"UserOperation", "50", "0", start, false}, {"StartUp", "0", "0", start, true},
      {"StartUp", "0", "abc", start, true}, {"CleanUp", "x", "y", clean, true},
      {"StartUp", "abc", "1", start, false},
  };
  for (const DueCase& c : cases) ExpectDue(c);
}

TEST(Triggers, AccountDirectoryOfAReceivedMail) {
  EXPECT_EQ(AccountDirOfMail("C:\\mail\\acct\\Inbox.box\\12.alm"), "C:\\mail\\acct\\");
  // The last occurrence counts.
  EXPECT_EQ(AccountDirOfMail("C:\\Inbox.box\\acct\\Inbox.box\\1.alm"), "C:\\Inbox.box\\acct\\");
  EXPECT_EQ(AccountDirOfMail("C:\\mail\\acct\\INBOX.BOX\\12.alm"), "");
  EXPECT_EQ(AccountDirOfMail("C:\\mail\\acct\\user001.box\\1.alm"), "");
  // A trail byte 0x5C before "Inbox.box" is no path separator.
  EXPECT_EQ(AccountDirOfMail("C:\\表Inbox.box\\1.alm"), "");
  EXPECT_EQ(AccountDirOfMail("C:\\表\\Inbox.box\\1.alm"), "C:\\表\\");
}

TEST(Triggers, BindingFailureMessageNamesThePlugIn) {
  EXPECT_EQ(BindingFailedMessage(),
            "プラグイン「Tarvik for Namazu」でエラーが発生しました。\r\nAL-Mail32とプラグインのバージョンを確認してください");
}
