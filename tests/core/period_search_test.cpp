// A search limited to a period, with Debian's namazu over two folders whose
// mails are dated around a month's end and a year's end (as seen from
// Japan): the kept hits, their numbering, the total and each folder's count.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/common/command_line.h"
#include "core/search/run_merge.h"
#include "core/search/search_exec.h"
#include "core/shell_support.h"

using namespace tvp;
namespace fsys = std::filesystem;

namespace {

const std::string kWinAccount = "C:\\Users\\Taro\\Mail\\Acct\\";

// Shared by every test: SetUpTestSuite writes five mails into two folders and indexes each folder
// once, and Search reruns namazu over both indexes for each period.
class PeriodSearch : public test::NativeNamazuSuite<PeriodSearch> {
 protected:
  static void SetUpTestSuite() {
    // When Begin returns false the setup stops before any mail or index is made.
    if (!Begin("tvp_period")) return;
    // DecFirstInJapan is 12:00 EST on 30 Nov, which is 02:00 on 1 Dec at +0900; NewYear has no
    // weekday and a two-digit year.
    const struct {
      const char *box, *subject, *date;
    } mails[] = {{"001", "JanEnd", "Wed, 31 Jan 2024 23:30:00 +0900"},
                 {"001", "FebStart", "Thu, 1 Feb 2024 00:10:00 +0900"},
                 {"001", "YearEnd", "Tue, 31 Dec 2024 23:59:00 +0900"},
                 {"002", "NewYear", "1 Jan 25 00:00 +0900"},
                 {"002", "DecFirstInJapan", "Sat, 30 Nov 2024 12:00:00 EST"}};
    std::string script = "export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8\n";
    // Numbers the files across both folders, so the five mails are 1.alm to 5.alm.
    int n = 0;
    for (const char* box : {"001", "002"}) fsys::create_directories(root_ + "/acct/user" + box + ".box");
    for (const auto& m : mails) {
      std::string file = root_ + "/acct/user" + m.box + ".box/" + std::to_string(++n) + ".alm";
      std::ofstream(file, std::ios::binary) << "From: a@example.jp\nSubject: " << m.subject << "\nDate: " << m.date
                                            << "\n\ncommon\n";
      // Received when sent, as a mail client files it: namazu's date order follows the file's time.
      script += "touch -d @" + std::to_string(*ParseMailDate(m.date)) + " " + test::Quote(file) + "\n";
    }
    for (const char* box : {"001", "002"}) {
      std::string index = root_ + "/acct/Namazu/b" + box;
      fsys::create_directories(index);
      // Stored document paths swap the temporary root for "account/"; "echo failed" puts text into
      // the captured output when mknmz fails.
      script += "/usr/bin/mknmz --mailnews --allow='.*\\.alm' " + test::Quote("--replace=s#" + root_ + "/acct/#account/#") +
                " -O " + test::Quote(index) + " " + test::Quote(root_ + "/acct/user" + box + ".box") +
                " >/dev/null 2>&1 || echo failed\n";
      TFolderInfo info;
      // Kind 1 marks a mail folder; its index path names the same b001 or b002 under the Windows
      // account.
      info.Kind = 1;
      info.IndexPath = kWinAccount + "Namazu\\b" + box + "\\";
      folders_.push_back(info);
    }
    // One shell run sets every file time and builds both indexes, after all mails are written.
    indexOutput_ = test::Capture("sh -c " + test::Quote(script));
    WriteNamazurc(kWinAccount);
  }

  // The search of "common" over both folders (all hits, newest first) with the period applied.
  static std::string Search(const TPeriod& period) {
    // rm -f keeps an old result.txt from standing in for a failed run, whose && chain then leaves
    // the capture empty; nkf turns namazu's EUC-JP into CP932.
    std::string run = "cd " + test::Quote(root_ + "/acct/Namazu") +
                      " && rm -f result.txt && LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 OUTPUT_CHARSET=EUC-JP"
                      " /usr/bin/namazu --late --all --output=result.txt --config=namazurc -- common +b001 +b002"
                      " >/dev/null 2>&1 && nkf --ic=EUC-JP --oc=CP932 result.txt";
    TDocKeys keys;
    // Folder number i is 0 for b001 and 1 for b002, the same order as the +b001 +b002 arguments.
    for (int i = 0; i < 2; ++i) {
      std::string index = root_ + "/acct/Namazu/b00" + std::to_string(i + 1) + "/NMZ.";
      AddIndexKeys(keys, test::ReadAll(index + "t"), test::ReadAll(index + "field.uri"), "", i,
                   test::ReadAll(index + "field.date"));
    }
    // 9 * 60 is 540 minutes, the +0900 offset, so the period's days are judged in Japanese time.
    TMergeFilter filter{period, 9 * 60};
    return MergeRunResults({test::Capture(run)}, MergeOrderOf("namazu --late"), keys, 20, &filter);
  }

  static inline std::vector<TFolderInfo> folders_;
};

// The numbered title lines' subjects, in order.
std::vector<std::string> Titles(const std::string& text) {
  std::vector<std::string> titles;
  for (const std::string& line : SplitLines(text)) {
    // Only the next number in sequence counts, and the subject ends before " (": "1. JanEnd (スコア:
    // 1)" gives "JanEnd".
    std::string number = std::to_string(titles.size() + 1) + ". ";
    if (StartsWith(line, number)) titles.push_back(line.substr(number.size(), line.find(" (") - number.size()));
  }
  return titles;
}

}  // namespace

TEST_F(PeriodSearch, KeepsTheHitsDatedInsideAndCountsThemPerFolder) {
  struct Case {
    const char *from, *to;
    std::vector<std::string> titles;
    // counts1 and counts2 end the count lines of b001 and b002, in that order.
    const char *counts1, *counts2;
  } cases[] = {
      {"2024/01/31", "2024/01/31", {"JanEnd"}, "(期間内 1)", "(期間内 0)"},  // one day
      {"2024/02/01", "", {"NewYear", "YearEnd", "DecFirstInJapan", "FebStart"}, "(期間内 2)", "(期間内 2)"},  // month end
      {"2024/12/01", "2024/12/31", {"YearEnd", "DecFirstInJapan"}, "(期間内 1)", "(期間内 1)"},             // year end
      {"2023/01/01", "2023/12/31", {}, "(期間内 0)", "(期間内 0)"},                                          // none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + ".." + c.to);
    // An empty "to" leaves the period open at its end, which is why the 2025 NewYear is kept in
    // the second case.
    TPeriod period{ParseDay(c.from), ParseDay(c.to)};
    std::string text = Search(period);
    EXPECT_EQ(Titles(text), c.titles) << text;
    EXPECT_NE(text.find(PeriodNote(period, 0)), std::string::npos) << text;
    // The total stands as a number between blanks, " 0 " when nothing is kept.
    EXPECT_NE(text.find(" " + std::to_string(c.titles.size()) + " "), std::string::npos) << text;  // the total
    std::vector<std::string> lines = SplitLines(text);
    int countLines = 0;
    for (const std::string& line : lines) {
      if (!Contains(line, "(期間内 ")) continue;
      EXPECT_TRUE(EndsWith(line, ++countLines == 1 ? c.counts1 : c.counts2)) << line;
    }
    // There are exactly two count lines, one per folder, even when a folder keeps nothing.
    EXPECT_EQ(countLines, 2) << text;
  }
}
