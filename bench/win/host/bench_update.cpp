// Timings of the index update under Wine on an indexed account (bench/scale).
// The program plays the host (it exports the host functions and is named
// Almail.exe), as the tests do.
//   Almail.exe unchanged PERL ACCOUNT   the update of every mail folder when no mail changed (each is
//                                       found unchanged and not run), against mknmz alone on one folder;
//                                       and telling every folder's freshness, as the dialogs do
// Each figure is the best of three runs, printed on standard error.
#include <windows.h>

#include <cstdio>
#include <string>

#include "core/indexing/freshness.h"
#include "core/indexing/mknmz.h"
#include "core/common/sjis.h"
#include "plugin/console/run_command.h"
#include "plugin/dll/exports.h"
#include "plugin/host/settings_store.h"
#include "plugin/host/host_api.h"
#include "plugin/indexing/frm_mknmz.h"
#include "plugin/win/file_utils.h"
#include "plugin/win/win_fs.h"
#include "../bench_timing.h"
#include "bench_host.h"

using namespace tvp;

namespace {

// Runs inside the index update dialog's modal loop: every folder ticked, one update, closed.
double g_update = 0;
size_t g_folders = 0;
void CALLBACK UpdateAll(HWND, UINT, UINT_PTR id, DWORD) {
  auto* dialog = dynamic_cast<TfrmMknmz*>(Form::ActiveModal());
  if (!dialog) return;
  KillTimer(nullptr, id);
  dialog->btnSelectAllClick(true);
  g_update = bench::BestSeconds([&] { dialog->btnUpdateIndexClick(); }, 1);
  g_folders = FoldersToIndex(dialog->folders, dialog->lstFolder.Ticks()).size();
  dialog->btnCancelClick();
}

int Unchanged(const std::string& perl, const std::string& accountDir) {
  std::string account = IncludeTrailingBackslash(accountDir);
  bench::UseAccount(account);
  HWND host = bench::Host();
  // The options the account was indexed with (bench/scale).
  bench::WriteText(account + "tarvikp.ini", "[Mknmz]\r\nShowWindow=0\r\n[Command]\r\nPerlPath=" + perl +
                                                "\r\nmknmzPath=C:\\namazu\\bin\\mknmz\r\n"
                                                "mknmzOption=--use-kakasi --mailnews -EHK --allow=\".*\\.alm\"\r\n");
  TTVPSettings settings = EnsureAndLoadSettings(host);
  std::vector<TFolderInfo> folders = LoadFolderTree(DiskFileSystem(), account, settings.IndexDir);
  std::string mask = MailMaskOf(settings.mknmzOption);
  size_t behind = 0;
  double marks = bench::BestSeconds([&] {
    behind = 0;
    for (const std::string& m : FreshnessMarks(DiskFileSystem(), folders, mask)) behind += m.empty() ? 0 : 1;
  }, 3);
  double best = 1e9;
  for (int run = 0; run < 3; ++run) {
    SetTimer(nullptr, 0, 10, UpdateAll);
    ShowIndexUpdateDialog(host);
    best = std::min(best, g_update);
  }
  // mknmz alone on the first mail folder, as the update runs it (hidden).
  const TFolderInfo* first = nullptr;
  for (const TFolderInfo& f : folders)
    if (f.Kind == 1 && !first) first = &f;
  MknmzCommand c = MknmzCommandFor(settings, ShortPathName(ExcludeTrailingBackslash(first->IndexPath)), first->Dir,
                                   account, 0, false);
  double alone = bench::BestSeconds([&] { RunCommand(c.commandLine, c.workDir, rmHidden, nullptr); }, 3);
  DestroyWindow(host);
  fprintf(stderr, "freshness of %zu folders (as the dialogs show it): %.3f s (goal < 0.1 s), %zu behind\n",
          folders.size(), marks, behind);
  fprintf(stderr, "update of %zu unchanged folders: %.2f s (goal < 5 s); mknmz alone on one folder: %.2f s\n",
          g_folders, best, alone);
  fprintf(stderr, "ratio: %.2f (the whole update / mknmz on one folder)\n", best / alone);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (APCStartUp(0) != -1) return 2;
  if (argc > 3 && std::string(argv[1]) == "unchanged") return Unchanged(argv[2], argv[3]);
  fprintf(stderr, "usage: Almail.exe unchanged PERL ACCOUNT\n");
  return 2;
}
