// End to end: the stand-in host runs the plug-in's index update dialog over
// the sample account with the real mknmz (through the Namazu bridge), and
// the real namazu then finds in each folder's index exactly the mails of
// that folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "core/common/ini.h"
#include "plugin/win/raii.h"
#include "plugin/indexing/frm_mknmz.h"
#include "plugin/dll/exports.h"
#include "standin-host/standin.h"
#include "win/sample_account.h"

using namespace tvp;
using namespace tvp::test;

namespace {

// The sample account's mail folders: index directory, a word only its mails
// hold, and how many mails it has.
struct SampleFolder {
  const char* index;
  const char* word;
  int mails;
};
const SampleFolder kFolders[] = {
    {"inbox", "inboxonly", 6},          {"outbox", "outboxonly", 4},        {"b001", "sheetcalc", 4},
    {"b002\\b001", "projalpha", 5},     {"b002\\b002\\b002", "archive2024", 3}, {"b002\\b002\\b001", "archive2023", 3},
    {"b003", "minutesonly", 4},         {"b004", "nototrip", 3},
};

int ToInt(const std::string& s) {
  size_t at = s.find_first_of("0123456789");
  return at == std::string::npos ? -1 : atoi(s.c_str() + at);
}

// Hits of the real namazu for `word` in one index directory.
int Count(const std::string& indexDir, const std::string& word) {
  std::string out;
  int rc = RunCaptured("\"" + ShimDir() + "namazu.exe\" --count \"" + word + "\" \"" + indexDir + "\"", indexDir, &out);
  EXPECT_EQ(rc, 0) << out;
  return ToInt(out);
}

class RealIndexer : public SampleAccount<testing::TestWithParam<bool>> {};

}  // namespace

// Parameter: true = output window, false = hidden.
TEST_P(RealIndexer, EveryMailFolderGetsAWorkingIndexOfItsOwnMails) {
  bool outputWindow = GetParam();
  WriteFileText(IniPath(), std::string("[Mknmz]\r\nShowWindow=") + (outputWindow ? "1" : "0") +
                               "\r\nNowCountMail=42\r\n[Command]\r\nPerlPath=" + ShimDir() + "perl.exe\r\n" +
                               "mknmzPath=C:\\namazu\\bin\\mknmz\r\n"
                               "mknmzOption=--use-kakasi --mailnews -EHK --allow=\".*\\.alm\"\r\n");
  std::string output, caption;
  ASSERT_TRUE(WhileModal([&] { ShowIndexUpdateDialog(host); },
                         [&](Form& f) {
                           auto& d = dynamic_cast<TfrmMknmz&>(f);
                           d.btnSelectAllClick(true);
                           d.btnUpdateIndexClick();
                           if (d.outputWindow.Get()) {
                             output = d.outputWindow.Get()->edt.Text();
                             caption = d.outputWindow.Get()->Caption();
                           }
                           d.btnCancelClick();
                         },
                         50, 120000));
  EXPECT_TRUE(ui.messages.empty());
  if (outputWindow) {
    EXPECT_EQ(caption, "「能登旅行」フォルダのインデックス作成中 (8/8) ... 終了");
    EXPECT_NE(output.find("CommandLine: "), std::string::npos);
    EXPECT_NE(output.find("account/user004.box/1.alm"), std::string::npos);  // mknmz's own progress lines
  }
  const size_t n = sizeof kFolders / sizeof kFolders[0];
  for (size_t i = 0; i < n; ++i) {
    const SampleFolder& f = kFolders[i];
    std::string index = accountDir + "Namazu\\" + f.index;
    ASSERT_TRUE(FileExists(index + "\\NMZ.i")) << f.index;
    EXPECT_EQ(Count(index, f.word), f.mails) << f.index;
    // The next folder's word is not in this index.
    EXPECT_EQ(Count(index, kFolders[(i + 1) % n].word), 0) << f.index;
  }
  IniFile ini(ReadFileText(IniPath()));
  EXPECT_EQ(ini.Read("Mknmz", "NowCountMail"), "0");
  EXPECT_EQ(ini.Read("Mknmz", "LastDate").size(), 16u);
  EXPECT_FALSE(FileExists(accountDir + "Namazu\\b002\\NMZ.i"));  // groups are not indexed
}

INSTANTIATE_TEST_SUITE_P(OutputWindowAndHidden, RealIndexer, testing::Values(true, false));

namespace {

class RealStoppedUpdate : public SampleAccount<> {};

// Whether a Linux process of the bridge still runs mknmz. Wine takes a
// stopped launcher for ended before the kernel has killed the shim and mknmz
// after it (a few milliseconds later).
bool LinuxMknmzRuns() {
  WIN32_FIND_DATAA found;
  FindHandle dir(FindFirstFileA("Z:\\proc\\*", &found));
  if (!dir) return false;
  do {
    if (found.cFileName[0] < '1' || found.cFileName[0] > '9') continue;
    std::string cmdline = ReadFileText(std::string("Z:\\proc\\") + found.cFileName + "\\cmdline");
    if (cmdline.find("/usr/bin/mknmz") != std::string::npos) return true;
  } while (FindNextFileA(dir.Get(), &found));
  return false;
}

// A file there that was last written before the dialog had cleaned up after
// a stop. One written after it was written by mknmz in those milliseconds
// (the bridge's delay above; on Windows the job is gone first): reported,
// not a fault of the plug-in.
bool LeftBeforeCleanUp(const std::string& path, const FILETIME& cleanedUp) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return false;
  if (CompareFileTime(&data.ftLastWriteTime, &cleanedUp) <= 0) return true;
  printf("(%s written by mknmz after the stop's clean-up)\n", path.c_str());
  return false;
}

TfrmMknmz* g_stopped = nullptr;
DWORD g_stopAt = 0;

}  // namespace

// Updates stopped at random moments: after each, no lock or temporary file
// is left, each index is the old one or the new one (namazu answers with
// the count it had or the count of every mail), and a folder after a stopped
// one keeps its old index. TVP_STOP_RUNS says how many (3 unless set).
TEST_F(RealStoppedUpdate, AnUpdateStoppedAtRandomMomentsLeavesEveryIndexOldOrNew) {
  const char* runsText = getenv("TVP_STOP_RUNS");
  const int runs = runsText ? atoi(runsText) : 3;
  const std::string settings = "[Command]\r\nPerlPath=" + ShimDir() + "perl.exe\r\nmknmzPath=C:\\namazu\\bin\\mknmz\r\n"
                               "mknmzOption=--use-kakasi --mailnews -EHK --allow=\".*\\.alm\"\r\n";
  struct Watched {
    std::string box, index, word;
    int count;  // what its index finds now
  } watched[] = {{"Inbox.box", accountDir + "Namazu\\inbox", "inboxonly", 0},
                 {"user003.box", accountDir + "Namazu\\b003", "minutesonly", 0}};
  std::mt19937 random(std::random_device{}());
  for (int run = 0; run <= runs; ++run) {
    bool stopping = run > 0;  // the first run builds the indexes
    for (const Watched& w : watched) {
      if (!stopping) break;
      ASSERT_TRUE(CopyFileA((accountDir + w.box + "\\1.alm").c_str(),
                            (accountDir + w.box + "\\" + std::to_string(100 + run) + ".alm").c_str(), FALSE));
    }
    WriteFileText(IniPath(), "[Mknmz]\r\nShowWindow=" + std::to_string(run % 2) + "\r\n" + settings);
    // Two folders take about 0.9 s here: most stops fall inside a run.
    const DWORD delay = stopping ? std::uniform_int_distribution<DWORD>(0, 900)(random) : 0;
    g_stopAt = delay;
    std::string status;
    FILETIME cleanedUp = {};
    ASSERT_TRUE(WhileModal([&] { ShowIndexUpdateDialog(host); },
                           [&](Form& f) {
                             auto& d = dynamic_cast<TfrmMknmz&>(f);
                             d.lstFolder.SetChecked(0, true);  // 郵便受け
                             d.lstFolder.SetChecked(8, true);  // 会議録
                             g_stopped = stopping ? &d : nullptr;
                             g_stopAt += GetTickCount();
                             UINT_PTR timer = SetTimer(nullptr, 0, 5, [](HWND, UINT, UINT_PTR, DWORD) {
                               if (!g_stopped || GetTickCount() < g_stopAt) return;
                               SendMessageA(g_stopped->btnCancel, BM_CLICK, 0, 0);
                               g_stopped = nullptr;
                             });
                             d.btnUpdateIndexClick();
                             KillTimer(nullptr, timer);
                             GetSystemTimeAsFileTime(&cleanedUp);
                             status = StatusText(d.sbrInfo);
                             d.btnCancelClick();
                           },
                           50, 120000));
    for (DWORD start = GetTickCount(); LinuxMknmzRuns() && GetTickCount() - start < 5000;) Sleep(10);
    bool changed[2];
    for (int i = 0; i < 2; ++i) {
      Watched& w = watched[i];
      for (const char* mask : {"\\NMZ.lock", "\\NMZ.lock2", "\\NMZ.i.tmp", "\\NMZ.flist"})
        EXPECT_FALSE(LeftBeforeCleanUp(w.index + mask, cleanedUp)) << run << mask;
      int now = Count(w.index, w.word), all = (i == 0 ? 6 : 4) + run;
      if (!stopping) {
        ASSERT_EQ(now, all);
      }
      EXPECT_TRUE(now == w.count || now == all) << "run " << run << " " << w.index << ": " << now;
      changed[i] = now != w.count;
      w.count = now;
    }
    EXPECT_TRUE(changed[0] || !changed[1]) << "run " << run << ": the second folder ran after a stop";
    if (stopping)
      printf("stop %2d after %4lu ms (%s): %s, %s / %s\n", run, static_cast<unsigned long>(delay),
             run % 2 ? "output window" : "hidden", status.c_str(), changed[0] ? "new" : "old", changed[1] ? "new" : "old");
  }
}

namespace {

class RealSkippedUpdate : public SampleAccount<> {
 protected:
  // One update of every folder (a rebuild when asked); the output window's text.
  std::string Update(bool rebuild) {
    std::string output;
    EXPECT_TRUE(WhileModal([&] { ShowIndexUpdateDialog(host); },
                           [&](Form& f) {
                             auto& d = dynamic_cast<TfrmMknmz&>(f);
                             d.btnSelectAllClick(true);
                             SendMessageA(d.chkRebuild, BM_SETCHECK, rebuild ? BST_CHECKED : BST_UNCHECKED, 0);
                             d.btnUpdateIndexClick();
                             if (d.outputWindow.Get()) output = d.outputWindow.Get()->edt.Text();
                             d.btnCancelClick();
                           },
                           50, 120000));
    return output;
  }
  // What the real namazu finds in every folder for every word.
  std::vector<int> Counts(const std::vector<std::string>& words) {
    std::vector<int> counts;
    for (const SampleFolder& f : kFolders)
      for (const std::string& w : words) counts.push_back(Count(accountDir + "Namazu\\" + f.index, w));
    return counts;
  }
  static int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
};

}  // namespace

// A second update runs no folder; after a mail is added to one folder,
// changed in another and deleted in a third, exactly those three run, and
// their indexes find what a rebuild of every folder finds.
TEST_F(RealSkippedUpdate, OnlyChangedFoldersRunAndFindWhatARebuildFinds) {
  WriteFileText(IniPath(), "[Mknmz]\r\nShowWindow=1\r\n[Command]\r\nPerlPath=" + ShimDir() + "perl.exe\r\n" +
                               "mknmzPath=C:\\namazu\\bin\\mknmz\r\n"
                               "mknmzOption=--use-kakasi --mailnews -EHK --allow=\".*\\.alm\"\r\n");
  Update(false);
  std::string second = Update(false);
  EXPECT_EQ(Occurrences(second, "CommandLine: "), 0);
  EXPECT_EQ(Occurrences(second, " 変更なし"), 8);
  EXPECT_NE(second.find("「郵便受け」 変更なし"), std::string::npos);

  std::string mail = ReadFileText(accountDir + "Inbox.box\\1.alm");
  WriteFileText(accountDir + "Inbox.box\\99.alm", mail + "\r\nfreshmail\r\n");            // added
  WriteFileText(accountDir + "user001.box\\2.alm", mail + "\r\nchangedmail\r\n");          // changed
  ASSERT_TRUE(DeleteFileA((accountDir + "user003.box\\1.alm").c_str()));                  // deleted
  std::string third = Update(false);
  EXPECT_EQ(Occurrences(third, "CommandLine: "), 3);
  EXPECT_EQ(Occurrences(third, " 変更なし"), 5);

  std::vector<std::string> words = {"freshmail", "changedmail", "inboxonly", "sheetcalc", "minutesonly"};
  std::vector<int> incremental = Counts(words);
  Update(true);
  EXPECT_EQ(incremental, Counts(words));
  EXPECT_EQ(Count(accountDir + "Namazu\\inbox", "freshmail"), 1);
  EXPECT_EQ(Count(accountDir + "Namazu\\b003", "minutesonly"), 3);
}
