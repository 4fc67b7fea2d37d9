// Timings of the result window under Wine. The program plays the host (it
// exports the host functions and is named Almail.exe), as the tests do.
//   Almail.exe road NAMAZU PERL MAILS   an account of MAILS mails, all holding one word, indexed by the real
//                                       mknmz: namazu alone vs the whole search of the result window
//   Almail.exe latency NAMAZU PERL MAILS  the same account: how late a 10 ms timer of the host's thread
//                                       fires while the result window searches (goal < 100 ms); a slow
//                                       search stopped with Esc: how soon the window is back
//   Almail.exe mail BYTES               ShowMail of a mail of BYTES bytes (JIS, converted; then UTF-8 in base64)
//   Almail.exe open                     opening the result window (created, shown, painted, closed)
//   Almail.exe scale NAMAZU ACCOUNT     a search of "commonword" over every mail folder of an indexed account
//                                       (bench/scale), all hits listed: namazu's own runs vs the whole search of
//                                       the result window, and the memory the result adds
//                                       (best of two runs)
// Each figure is the best of three runs, printed on standard error; ratios as "ratio: x.xx".
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/indexing/mknmz.h"
#include "core/common/paths.h"
#include "core/common/sjis.h"
#include "core/results/highlight.h"
#include "core/search/namazu_reason.h"
#include "core/search/search_exec.h"
#include "plugin/win/file_utils.h"
#include "plugin/win/win_fs.h"
#include "plugin/forms/form.h"
#include "plugin/console/run_command.h"
#include "plugin/results/frm_result.h"
#include "plugin/results/mail_pane.h"
#include "plugin/search/run_search.h"
#include "plugin/host/settings_store.h"
#include "plugin/dll/exports.h"
#include "standin-host/standin.h"
#include "../bench_timing.h"
#include "bench_host.h"

using namespace tvp;

namespace {

double Seconds(const std::function<void()>& f, const std::function<void()>& prepare = [] {}) {
  return bench::BestSeconds(f, 3, prepare);
}
using bench::Host;
using bench::WriteText;

// A fresh account directory with an inbox (the host's account and mailbox root).
std::string Account(const std::string& name) {
  std::string account = TempDirectory() + name + "\\";
  ForceDirectories(account + "inbox.box");
  ForceDirectories(account + "Namazu");
  WriteText(account + "account.ini", "[Property]\r\nTitle=bench\r\nOrder=I\r\n");
  bench::UseAccount(account);
  return account;
}

// An account of MAILS mails that all hold "commonword", its inbox indexed
// once by the real mknmz (kept for later runs); the host window over it.
HWND IndexedAccount(const std::string& namazu, const std::string& perl, int mails, std::string* accountDir,
                    TTVPSettings* settingsOut) {
  std::string account = Account("tvpbench-road");
  std::string folder = account + "inbox.box\\";
  for (int i = 1; i <= mails; ++i) {
    std::string path = folder + std::to_string(i) + ".alm";
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
    WriteText(path, "From: sender" + std::to_string(i % 37) + "@example.jp\r\nTo: you@example.jp\r\nSubject: report " +
                        std::to_string(i) + "\r\nDate: Mon, 7 Dec 2026 10:00:00 +0900\r\n\r\ncommonword word" +
                        std::to_string(i) + " status\r\n");
  }
  HWND host = Host();
  WriteText(account + "tarvikp.ini", "[Command]\r\nnamazuPath=" + namazu + "\r\nPerlPath=" + perl +
                                         "\r\nnamazuOption=\r\n[Search]\r\nListCount=All\r\n");
  TTVPSettings settings = EnsureAndLoadSettings(host);
  std::string index = account + "Namazu\\inbox";
  if (GetFileAttributesA((index + "\\NMZ.i").c_str()) == INVALID_FILE_ATTRIBUTES) {
    settings.mknmzPath = "C:\\namazu\\bin\\mknmz";
    settings.mknmzOption = "--mailnews --allow=\".*\\.alm\"";
    ForceDirectories(index);
    MknmzCommand c = MknmzCommandFor(settings, ShortPathName(index), folder, account, 0, false);
    RunCommand(c.commandLine, c.workDir, rmHidden, nullptr);
  }

  *accountDir = account;
  *settingsOut = settings;
  return host;
}

int Road(const std::string& namazu, const std::string& perl, int mails) {
  std::string account;
  TTVPSettings settings;
  HWND host = IndexedAccount(namazu, perl, mails, &account, &settings);
  TTVPSearchInfo request{1, {0}, ""};
  TfrmResult window(host, request);
  window.Show();
  ProcessMessages();
  window.SetKeywordText("commonword");
  size_t hits = 0;
  double road = Seconds([&] {
    window.btnSearchClick();
    hits = window.Result().Hits.size();
  });
  // namazu alone: the same command line in the same directory, as the window plans it.
  std::vector<TFolderInfo> folders = LoadFolderTree(DiskFileSystem(), account, settings.IndexDir);
  TResultMenus menus = InitialMenus(settings);
  SearchPlan plan = PlanSearch({host, settings, folders, request, MenuStateOf(menus.SortMenu, menus.ContentsOff,
                                                                               menus.ListCount)},
                               "commonword");
  std::string root = plan.IndexRoot, line = plan.CommandLine;
  double alone = Seconds([&] { RunCommand(line, root, rmHidden, nullptr); });
  window.Close();
  DestroyWindow(host);
  fprintf(stderr, "search of %d mails, %zu hits: namazu alone %.2f s, the whole search %.2f s\n", mails, hits, alone,
          road);
  fprintf(stderr, "plug-in's own time %.2f s\nratio: %.2f (plug-in's own time / namazu's)\n", road - alone,
          (road - alone) / alone);
  if (hits == static_cast<size_t>(mails)) return 0;
  fprintf(stderr, "expected %d hits; the command line was: %s\n", mails, line.c_str());
  return 1;
}

std::vector<LONGLONG> g_ticks;

int Latency(const std::string& namazu, const std::string& perl, int mails) {
  std::string account;
  TTVPSettings settings;
  HWND host = IndexedAccount(namazu, perl, mails, &account, &settings);
  // 20 hits: namazu searches every mail, the window renders little after it.
  WriteText(account + "tarvikp.ini", "[Command]\r\nnamazuPath=" + namazu + "\r\nnamazuOption=\r\n"
                                     "[Search]\r\nListCount=20\r\n");
  TTVPSearchInfo request{1, {0}, ""};
  TfrmResult window(host, request);
  window.Show();
  ProcessMessages();
  window.SetKeywordText("commonword");
  LARGE_INTEGER freq;
  QueryPerformanceFrequency(&freq);
  auto now = [] {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart;
  };
  const double periodMs = 10;
  double worst = 0, searchSeconds = 1e9;
  size_t ticks = 0;
  for (int run = 0; run < 3; ++run) {
    g_ticks.clear();
    g_ticks.push_back(now());
    UINT_PTR timer = SetTimer(nullptr, 0, static_cast<UINT>(periodMs), [](HWND, UINT, UINT_PTR, DWORD) {
      LARGE_INTEGER t;
      QueryPerformanceCounter(&t);
      g_ticks.push_back(t.QuadPart);
    });
    window.btnSearchClick();
    KillTimer(nullptr, timer);
    g_ticks.push_back(now());
    searchSeconds = std::min(searchSeconds, double(g_ticks.back() - g_ticks.front()) / double(freq.QuadPart));
    // The longest gap between two ticks (or the start and end) beyond the period.
    for (size_t i = 1; i < g_ticks.size(); ++i)
      worst = std::max(worst, double(g_ticks[i] - g_ticks[i - 1]) * 1000.0 / double(freq.QuadPart) - periodMs);
    ticks += g_ticks.size() - 2;
  }
  window.Close();
  fprintf(stderr, "search of %d mails (best %.2f s), 3 runs: a %.0f ms timer fired %zu times, latest %.0f ms late\n",
          mails, searchSeconds, periodMs, ticks, worst);
  fprintf(stderr, "ratio: %.2f (longest delay / the 100 ms goal)\n", worst / 100.0);

  // A slow search (every hit) stopped with Esc 300 ms in: how soon the
  // window is back, what it says, and that the next search works.
  WriteText(account + "tarvikp.ini", "[Command]\r\nnamazuPath=" + namazu + "\r\nnamazuOption=\r\n"
                                     "[Search]\r\nListCount=All\r\n");
  TfrmResult slow(host, request);
  slow.Show();
  ProcessMessages();
  slow.SetKeywordText("commonword");
  static TfrmResult* s_slow;
  static LONGLONG s_escAt, s_startAt;
  s_slow = &slow;
  s_escAt = 0;
  s_startAt = now();
  UINT_PTR timer = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) {
    LARGE_INTEGER t, f;
    QueryPerformanceCounter(&t);
    QueryPerformanceFrequency(&f);
    if (s_escAt || (t.QuadPart - s_startAt) * 1000 / f.QuadPart < 300) return;
    s_escAt = t.QuadPart;
    SendMessageA(s_slow->edtResult().Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
  });
  slow.btnSearchClick();
  LONGLONG backAt = now();
  KillTimer(nullptr, timer);
  std::string said = slow.edtResult().Edit().Text();
  bool resultLeft = GetFileAttributesA((account + "Namazu\\result.txt").c_str()) != INVALID_FILE_ATTRIBUTES;
  slow.btnSearchClick();
  size_t nextHits = slow.Result().Hits.size();
  slow.Close();
  DestroyWindow(host);
  bool stopped = s_escAt != 0 && said == kSearchStoppedMessage;
  fprintf(stderr, "a search of every hit stopped with Esc after 0.30 s: %s, the window back %.0f ms after Esc, "
                  "result file %s, the next search %zu hits\n",
          stopped ? "stopped" : "NOT stopped", s_escAt ? double(backAt - s_escAt) * 1000.0 / double(freq.QuadPart) : -1.0,
          resultLeft ? "LEFT" : "gone", nextHits);
  return worst < 100 && stopped && !resultLeft && nextHits == static_cast<size_t>(mails) ? 0 : 1;
}

// Base64 in lines of 76 characters, as mail carries it.
std::string Base64Lines(const std::string& bytes) {
  static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 2]);
    out += digits[(v >> 18) & 63];
    out += digits[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? digits[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? digits[v & 63] : '=';
    if ((i / 3 + 1) % 19 == 0) out += "\r\n";
  }
  return out + "\r\n";
}

int Mail(int bytes) {
  std::string account = Account("tvpbench-mail");
  std::string path = account + "inbox.box\\1.alm";
  std::string mail = "From: a@example.jp\r\nSubject: large\r\n\r\n";
  const std::string line = "\x1B$B$3$l$OBg$-$J%a!<%k$G$9!#\x1B(B line of a large mail\r\n";
  while (mail.size() < static_cast<size_t>(bytes)) mail += line;
  WriteText(path, mail);
  HWND host = Host();
  // The result window's mail pane, the size it has there.
  HWND frame = CreateWindowExA(0, "STATIC", "mail", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 560, 380, nullptr,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
  HFONT font = CreateUiFont("ＭＳ ゴシック", PointsToPixels(9));  // the mail view's font by default
  MailPane pane;
  pane.Create(frame, font, font, 1);
  pane.Layout({8, 8, 521, 302});
  std::vector<std::string> searched;
  auto show = [&] {
    pane.Show(0, path, "1. large", searched, MailLook());
    UpdateWindow(pane.edtMail().Handle());
  };
  double plain = Seconds(show);
  // Five words, each in every line: "大きな", "メール", "LINE", "large" and a full-width "ｍａｉｌ".
  searched = SearchWords("大きな メール LINE and large ｍａｉｌ");
  double lit = Seconds(show);
  size_t shown = pane.edtMail().Text().size(), words = pane.Highlights().size();
  // The same text as today's clients send it: UTF-8 in base64.
  std::string utf8;
  const std::string utf8Line = reinterpret_cast<const char*>(u8"これは大きなメールです。 line of a large mail\r\n");
  while (utf8.size() < static_cast<size_t>(bytes)) utf8 += utf8Line;
  WriteText(path, "From: a@example.jp\r\nSubject: large\r\nContent-Type: text/plain; charset=UTF-8\r\n"
                  "Content-Transfer-Encoding: base64\r\n\r\n" + Base64Lines(utf8));
  searched.clear();
  double decoded = Seconds(show);
  size_t decodedShown = pane.edtMail().Text().size();
  DestroyWindow(frame);
  DeleteObject(font);
  DestroyWindow(host);
  fprintf(stderr,
          "ShowMail of a %d-byte mail (%zu bytes shown): %.3f s\n"
          "with five searched words lit (%zu places): %.3f s, highlighting adds %.1f ms\n"
          "the same text in UTF-8 and base64 (%zu bytes shown): %.3f s\n"
          "ratio: %.2f (base64 UTF-8 / JIS)\n",
          bytes, shown, plain, words, lit, (lit - plain) * 1000, decodedShown, decoded, decoded / plain);
  return 0;
}

int Open() {
  Account("tvpbench-open");
  HWND host = Host();
  EnsureAndLoadSettings(host);
  double open = Seconds([&] {
    TfrmResult window(host);
    window.Show();
    UpdateWindow(window.Handle());
    window.Close();
  });
  DestroyWindow(host);
  fprintf(stderr, "opening the result window: %.3f s\n", open);
  return 0;
}

}  // namespace

double PrivateMegabytes(bool peak) {
  PROCESS_MEMORY_COUNTERS m = {};
  m.cb = sizeof m;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &m, sizeof m)) return -1;
  return double(peak ? m.PeakPagefileUsage : m.PagefileUsage) / (1024.0 * 1024.0);
}

int Scale(const std::string& namazu, const std::string& accountDir) {
  std::string account = IncludeTrailingBackslash(accountDir);
  bench::UseAccount(account);
  HWND host = Host();
  WriteText(account + "tarvikp.ini", "[Command]\r\nnamazuPath=" + namazu + "\r\n[Search]\r\nListCount=All\r\n");
  TTVPSettings settings = EnsureAndLoadSettings(host);
  std::vector<TFolderInfo> folders = LoadFolderTree(DiskFileSystem(), account, settings.IndexDir);
  TTVPSearchInfo request;
  for (size_t i = 0; i < folders.size(); ++i)
    if (folders[i].Kind == 1) request.FolderIndexes.push_back(static_cast<int>(i));
  request.FolderCount = static_cast<int>(request.FolderIndexes.size());

  double before = PrivateMegabytes(false);
  size_t hits = 0, textBytes = 0;
  double peak = 0, after = 0, whole = 0;
  {
    TfrmResult window(host, request);
    window.Show();
    ProcessMessages();
    window.SetKeywordText("commonword");
    whole = bench::BestSeconds(
        [&] {
          window.btnSearchClick();
          UpdateWindow(window.Handle());
        },
        2);
    hits = window.Result().Hits.size();
    textBytes = window.edtResult().Edit().Text().size();
    peak = PrivateMegabytes(true);
    after = PrivateMegabytes(false);
    window.Close();
  }
  // namazu alone: the same runs in the same directory, as the window plans them.
  TResultMenus menus = InitialMenus(settings);
  SearchInput input{host, settings, folders, request,
                    MenuStateOf(menus.SortMenu, menus.ContentsOff, menus.ListCount)};
  SearchPlan plan = PlanSearch(input, "commonword");
  PrepareSearch(input, plan);
  double alone = bench::BestSeconds(
      [&] {
        for (const std::string& line : plan.RunCommandLines) RunCommand(line, plan.IndexRoot, rmHidden, nullptr);
      },
      2);
  // The plug-in's own work on the runs' results, apart from the view: the
  // sort keys read from the indexes, the merge and the rendering.
  std::vector<std::string> results;
  for (const std::string& line : plan.RunCommandLines) {
    RunCommand(line, plan.IndexRoot, rmHidden, nullptr);
    results.emplace_back();
    DiskFileSystem().ReadFile(ResultFilePath(plan.IndexRoot), results.back());
  }
  DeleteFileA(ResultFilePath(plan.IndexRoot).c_str());
  size_t rendered = 0;
  TMergeOrder scoreOrder = MergeOrderOf(plan.RunCommandLines[0]);
  double reading = bench::BestSeconds([&] { ReadDocKeys(input, scoreOrder); }, 2);
  double merging = bench::BestSeconds(
      [&] {
        TMergeOrder order = MergeOrderOf(plan.RunCommandLines[0]);
        std::string merged = MergeRunResults(results, order, ReadDocKeys(input, order), ListLimit(input.menus.ListCount));
        rendered = RenderResultText(merged, settings, request, folders, account).Hits.size();
      },
      2);
  DestroyWindow(host);
  fprintf(stderr, "reading the sort keys %.2f s; with merging and rendering the %zu hits %.2f s\n", reading, rendered,
          merging);
  double textMb = double(textBytes) / (1024.0 * 1024.0);
  fprintf(stderr, "search over %d folders in %zu namazu runs, %zu hits (%.1f MB of result text)\n", request.FolderCount,
          plan.RunCommandLines.size(), hits, textMb);
  fprintf(stderr, "namazu's own runs %.2f s, the whole search %.2f s, the plug-in's own time %.2f s\n", alone, whole,
          whole - alone);
  fprintf(stderr, "ratio: %.2f (plug-in's own time / namazu's runs; goal <= 0.25)\n", (whole - alone) / alone);
  fprintf(stderr, "memory: %.1f MB before, %.1f MB peak, %.1f MB with the result shown\n", before, peak, after);
  fprintf(stderr, "ratio: %.2f (peak memory the result adds / its text; goal < 4)\n", (peak - before) / textMb);
  return 0;
}

int main(int argc, char** argv) {
  if (APCStartUp(0) != -1) return 2;
  std::string what = argc > 1 ? argv[1] : "";
  if (what == "road" && argc > 4) return Road(argv[2], argv[3], atoi(argv[4]));
  if (what == "latency" && argc > 4) return Latency(argv[2], argv[3], atoi(argv[4]));
  if (what == "mail" && argc > 2) return Mail(atoi(argv[2]));
  if (what == "open") return Open();
  if (what == "scale" && argc > 3) return Scale(argv[2], argv[3]);
  fprintf(stderr, "usage: Almail.exe road|latency NAMAZU PERL MAILS | mail BYTES | open | scale NAMAZU ACCOUNT\n");
  return 2;
}
