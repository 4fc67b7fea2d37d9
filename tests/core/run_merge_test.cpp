// A search split into several namazu runs must read as the one run over all
// its folders. 40 generated folders are indexed with /usr/bin/mknmz (equal
// times, subjects, senders and scores across folders, so that namazu's
// tie-breaking shows); each search runs /usr/bin/namazu once over all 40 and
// in runs of 7, and the merged text must equal the single run's byte for
// byte, for every sort order, both result forms and two hit counts.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/common/command_line.h"
#include "core/common/sjis.h"
#include "core/results/render.h"
#include "core/search/run_merge.h"
#include "core/search/search_exec.h"
#include "core/shell_support.h"

using namespace tvp;
namespace fsys = std::filesystem;

namespace {

// Folder infos name their mail and index folders under this Windows-style root, so command lines
// and index lists come out as the program builds them, while namazu reads the generated indexes
// under root_.
const std::string kWinAccount = "C:\\Users\\Taro\\Mail\\Acct\\";
// Every body holds common, so a search for common hits all 40 × 26 = 1,040 mails.
constexpr int kFolders = 40, kMails = 26;  // more than 1,000 hits: namazu writes "1,000. "

using test::Capture;
using test::Quote;
using test::ReadAll;

class SplitSearch : public test::NativeNamazuSuite<SplitSearch> {
 protected:
  // Writes the folders of mails, dates each mail with touch and indexes each folder with mknmz,
  // all in one shell script, then writes namazurc for the account root.
  static void SetUpTestSuite() {
    if (!Begin("tvp_split")) return;
    // A few values of each key, so that many hits tie on it; one subject in
    // Japanese, letters in both cases.
    const char* subjects[] = {"report", "Report", "=?ISO-2022-JP?B?GyRCTT07OyRON28bKEI=?=", "meeting", "", "zeta"};
    const char* senders[] = {"a@example.jp", "B@example.jp", "c@example.jp"};
    const char* bodies[] = {"common", "common common rare", "common x common y common", "rare common"};
    std::string script = "export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8\n";
    // The fixed seed makes the mails the same on every run; next(n) steps a linear congruential
    // generator in wrapping unsigned arithmetic and reduces the bits above the low 16 to 0 through
    // n-1.
    unsigned seed = 7;
    auto next = [&](unsigned n) { return (seed = seed * 1103515245 + 12345) / 65536 % n; };
    for (int f = 1; f <= kFolders; ++f) {
      char name[16];
      std::snprintf(name, sizeof name, "%03d", f);
      const std::string box = root_ + "/acct/user" + name + ".box", index = root_ + "/acct/Namazu/b" + name;
      fsys::create_directories(box);
      fsys::create_directories(index);
      for (int m = 1; m <= kMails; ++m) {
        const std::string file = box + "/" + std::to_string(m) + ".alm";
        std::ofstream(file, std::ios::binary)
            << "From: " << senders[next(3)] << "\nTo: " << senders[next(3)] << "\nSubject: " << subjects[next(6)]
            << "\nDate: Mon, 4 Mar 2024 10:00:00 +0900\n\n" << bodies[next(4)] << "\n";
        // Mail times fall on one of three days at the same hour, so many hits tie on date.
        script += "touch -d '2024-03-0" + std::to_string(1 + next(3)) + " 10:00' " + Quote(file) + "\n";
      }
      TFolderInfo info;
      info.Kind = 1;
      info.Title = std::string("F") + name;
      info.Dir = kWinAccount + "user" + name + ".box\\";
      info.IndexPath = kWinAccount + "Namazu\\b" + name + "\\";
      folders_.push_back(info);
      // Each mknmz runs in the background and adds failed to the captured output when it fails;
      // the wait after every fourth folder keeps at most four running at once.
      script += "/usr/bin/mknmz --mailnews --allow='.*\\.alm' " + Quote("--replace=s#" + root_ + "/acct/#account/#") +
                " -O " + Quote(index) + " " + Quote(box) + " >/dev/null 2>&1 || echo failed &\n";
      if (f % 4 == 0) script += "wait\n";
    }
    indexOutput_ = Capture("sh -c " + Quote(script + "wait\n"));
    WriteNamazurc(kWinAccount);
  }

  // namazu's result text (Shift-JIS) for one command line built here.
  static std::string Namazu(const std::string& commandLine) {
    // The first argument, the Windows path of namazu, is dropped and the rest are quoted for the
    // shell. Running in the index root makes result.txt and namazurc resolve there, and removing
    // result.txt first keeps a stale file from being read. If namazu fails, nkf is skipped and the
    // text comes back empty.
    std::vector<std::string> args = SplitArguments(commandLine);
    std::string run = "cd " + Quote(root_ + "/acct/Namazu") +
                      " && rm -f result.txt && LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 OUTPUT_CHARSET=EUC-JP /usr/bin/namazu";
    for (size_t i = 1; i < args.size(); ++i) run += " " + Quote(args[i]);
    return Capture(run + " >/dev/null 2>&1 && nkf --ic=EUC-JP --oc=CP932 result.txt");
  }

  // The search of `expression` over all folders in runs of `runSize`, merged.
  static std::string Search(const TResultMenuState& menu, const std::string& expression, size_t runSize,
                            size_t* runCount = nullptr) {
    TTVPSearchInfo request;
    for (int f = 0; f < kFolders; ++f) request.FolderIndexes.push_back(f);
    request.FolderCount = kFolders;
    TTVPSettings settings;
    settings.namazuPath = "C:\\namazu\\bin\\namazu.exe";
    settings.namazuOption = "--config=\"namazurc\"";
    settings.DateOption = "--early,--late";
    std::vector<std::string> texts, lines;
    // RunRequests cuts the folders into runs sized by runSize, and each run gets its own command
    // line and namazu text.
    for (const TTVPSearchInfo& run : RunRequests(request, folders_, false, runSize)) {
      lines.push_back(NamazuCommandLine(settings, menu, kWinAccount + "Namazu", expression,
                                        IndexList(run, folders_, kWinAccount + "Namazu", false)));
      texts.push_back(Namazu(lines.back()));
      EXPECT_FALSE(texts.back().empty()) << lines.back();
    }
    if (runCount) *runCount = texts.size();
    // A single run's text is returned unmerged, and that is the reference every split search must
    // equal.
    if (texts.size() == 1) return texts[0];
    // All runs share the same options, so the first command line is enough to tell the merge
    // order.
    TMergeOrder order = MergeOrderOf(lines[0]);
    TDocKeys keys;
    // For each index, AddIndexKeys gets NMZ.t, NMZ.field.uri and, only for a field sort, that
    // field's file, in the same folder order as the runs.
    for (int f = 1; f <= kFolders; ++f) {
      char name[32];
      std::snprintf(name, sizeof name, "/acct/Namazu/b%03d/NMZ.", f);
      const std::string index = root_ + name;
      AddIndexKeys(keys, ReadAll(index + "t"), ReadAll(index + "field.uri"),
                   order.Key == TMergeKey::Field ? ReadAll(index + "field." + order.Field) : "");
    }
    return MergeRunResults(texts, order, keys, ListLimit(menu.ListCount));
  }

  static inline std::vector<TFolderInfo> folders_;
};

}  // namespace

TEST_F(SplitSearch, RunsOfSevenReadAsOneRunForEverySortOrder) {
  struct Order {
    TSortItem sort;
    bool ascend;
  };
  const Order orders[] = {{TSortItem::Score, false},   {TSortItem::Score, true},    {TSortItem::Later, false},
                          {TSortItem::Earlier, false}, {TSortItem::Subject, false}, {TSortItem::Subject, true},
                          {TSortItem::From, false},    {TSortItem::From, true},     {TSortItem::To, false},
                          {TSortItem::To, true},       {TSortItem::FileName, false}, {TSortItem::FileName, true}};
  // 12 orders × 2 result forms × 2 hit counts give 48 comparisons; each runs namazu once for the
  // reference and six times split.
  for (const Order& o : orders)
    for (bool contentsOff : {false, true})
      for (auto [count, expression] : {std::pair{TListCountItem::All, "common"}, {TListCountItem::Twenty, "rare or zeta"}}) {
          TResultMenuState menu;
          menu.Sort = o.sort;
          menu.Ascend = o.ascend;
          menu.ContentsOff = contentsOff;
          menu.ListCount = count;
          size_t runs = 0;
          std::string single = Search(menu, expression, kNamazu2IndexLimit);
          std::string split = Search(menu, expression, 7, &runs);
          // 40 folders at size 7 split into runs of 7, 7, 7, 7, 6 and 6.
          ASSERT_EQ(runs, 6u);
          // The reference must hold namazu's hit-count heading, so an error or an empty text on
          // both sides cannot pass as equal.
          ASSERT_TRUE(Contains(single, "参考ヒット数: \n(")) << single.substr(0, 300);
          EXPECT_EQ(split, single) << "sort " << static_cast<int>(o.sort) << (o.ascend ? " ascending" : "")
                                   << (contentsOff ? " short " : " ") << static_cast<int>(count) << " " << expression;
      }
}

TEST(SplitRuns, AsFewRunsAsTheSizeAllowsEvenlyAndNeverOneIndexAlone) {
  using Runs = std::vector<std::pair<size_t, size_t>>;
  // The run count is n divided by the size, rounded up, and the indexes are shared out evenly: 65
  // at 64 gives runs of 33 and 32, and 500 at 64 gives 8 runs.
  EXPECT_EQ(SplitRuns(0, 64), Runs{});
  EXPECT_EQ(SplitRuns(64, 64), (Runs{{0, 64}}));
  EXPECT_EQ(SplitRuns(65, 64), (Runs{{0, 33}, {33, 65}}));
  EXPECT_EQ(SplitRuns(40, 7), (Runs{{0, 7}, {7, 14}, {14, 21}, {21, 28}, {28, 34}, {34, 40}}));
  EXPECT_EQ(SplitRuns(4, 1), (Runs{{0, 2}, {2, 4}}));  // a size below 3 counts as 3
  // For every n from 4 to 600, sizes 3 to 9 must never leave a run holding a single index.
  for (size_t n = 4; n <= 600; ++n)
    for (auto [first, last] : SplitRuns(n, n % 7 + 3)) EXPECT_GE(last - first, 2u) << n;
  EXPECT_EQ(SplitRuns(500, 64).size(), 8u);
}

TEST(MergeOrder, ReadsNamazusSortOptionsInTheirOrder) {
  // A later date or sort option replaces an earlier one, so --ascending before --late is undone by
  // it, while --ascending after it turns it ascending; arguments after -- are not read as options.
  const std::vector<std::tuple<std::string, TMergeKey, std::string, bool>> cases = {
      {"n --sort=score --max=\"20\"", TMergeKey::Score, "", false},
      {"n --sort=score --ascending", TMergeKey::Score, "", true},
      {"n --early", TMergeKey::Date, "", true},
      {"n --late --all", TMergeKey::Date, "", false},
      {"n --ascending --late", TMergeKey::Date, "", false},
      {"n --late --ascending", TMergeKey::Date, "", true},
      {"n --early --sort=field:subject", TMergeKey::Field, "subject", true},
      {"n --sort=field:uri --ascending -- --late", TMergeKey::Field, "uri", true},
  };
  for (const auto& [line, key, field, ascending] : cases) {
    TMergeOrder order = MergeOrderOf(line);
    EXPECT_EQ(order.Key, key) << line;
    EXPECT_EQ(order.Field, field) << line;
    EXPECT_EQ(order.Ascending, ascending) << line;
  }
}

TEST_F(SplitSearch, NoHitsInAnyRunReadsAsNamazusOwnNoHitText) {
  TResultMenuState menu;
  // With no hits anywhere, the merged text must still be namazu's own no-hit page.
  EXPECT_EQ(Search(menu, "nowhereword", 7), Search(menu, "nowhereword", kNamazu2IndexLimit));
}
