// Timings of the big lists under Wine. The program plays the host (it exports
// the host functions and is named Almail.exe), as the tests do.
//   Almail.exe selfolders N   an account of N folders (10 containers of 5 among them): the folder
//                             selection dialog building its tree, Space on the account (all ticked, then
//                             none), and resolving an alias of every mail folder
//   Almail.exe aliases A      the alias edit dialog with A aliases of 5 folders: opening, switching to
//                             another alias, saving a rename; loading an [Alias] with DirCount1=2000000000
// Each figure is the best of three runs, printed on standard error.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "core/common/ini.h"
#include "core/settings/aliases.h"
#include "plugin/dll/exports.h"
#include "plugin/host/alias_store.h"
#include "plugin/host/settings_store.h"
#include "plugin/search/frm_sel_folders.h"
#include "plugin/settings/frm_alias_save_as.h"
#include "plugin/win/controls.h"
#include "plugin/win/file_utils.h"
#include "plugin/win/ui_seam.h"
#include "plugin/win/win_fs.h"
#include "standin-host/standin.h"
#include "../bench_timing.h"
#include "bench_host.h"

using namespace tvp;

namespace {

using bench::Host;
using bench::WriteText;

// Every message box answered with OK, as a user clicking through.
struct QuietUi : UiSeam {
  int MessageBox(HWND, const std::string&, const std::string&, UINT) override { return IDOK; }
};

std::string Num3(int n) {
  char s[8];
  snprintf(s, sizeof s, "%03d", n % 1000);
  return s;
}

// An account of `n` folders: 10 containers of 5 mail folders each, the rest
// mail folders at the top.
std::string Account(const std::string& name, int n) {
  std::string account = TempDirectory() + name + "\\";
  ForceDirectories(account);
  std::string order;
  int number = 1;
  for (int c = 0; c < 10 && n >= 60; ++c) {
    std::string box = account + "user" + Num3(number) + ".box\\";
    order += Num3(number++);
    std::string inner;
    for (int k = 1; k <= 5; ++k) {
      ForceDirectories(box + "user" + Num3(k) + ".box");
      WriteText(box + "user" + Num3(k) + ".box\\entry.ini", "[Property]\r\nTitle=中" + std::to_string(k) + "\r\nType=\r\n");
      inner += Num3(k);
    }
    WriteText(box + "entry.ini", "[Property]\r\nTitle=箱" + std::to_string(c) + "\r\nType=Subfolder\r\nOrder=" + inner + "\r\n");
  }
  for (int made = number > 1 ? 60 : 0; made < n && number < 1000; ++made) {
    std::string box = account + "user" + Num3(number) + ".box\\";
    ForceDirectories(box);
    WriteText(box + "entry.ini", "[Property]\r\nTitle=フォルダ" + std::to_string(number) + "\r\nType=\r\n");
    order += Num3(number++);
  }
  WriteText(account + "account.ini", "[Property]\r\nTitle=bench\r\nOrder=" + order + "\r\n");
  bench::UseAccount(account);
  return account;
}

int SelFolders(int n) {
  std::string account = Account("tvpbench-selfolders", n);
  HWND host = Host();
  EnsureAndLoadSettings(host);
  std::vector<TFolderInfo> folders = LoadFolderTree(DiskFileSystem(), account, "");
  TTVPSearchInfo none;
  // A fresh dialog each time, as the search dialog opens one: the tree is
  // built before the dialog shows, then painted.
  std::unique_ptr<TfrmSelSearchFolders> fresh;
  double build = bench::BestSeconds(
      [&] {
        fresh->LoadTree(folders, none);
        fresh->Show();
        UpdateWindow(fresh->Handle());
      },
      3, [&] {
        if (fresh) fresh->Close();
        fresh = std::make_unique<TfrmSelSearchFolders>(host, host);
      });
  TfrmSelSearchFolders& dialog = *fresh;
  HTREEITEM root = TreeView_GetRoot(dialog.eltFolder);
  TreeView_SelectItem(dialog.eltFolder, root);
  std::string count;
  double tickAll = bench::BestSeconds(
      [&] {
        dialog.SelectItems();
        UpdateWindow(dialog.Handle());
      },
      3, [&] { dialog.btnResetClick(); });
  count = WindowText(dialog.lblSelCount);
  double untickAll = bench::BestSeconds(
      [&] {
        dialog.SelectItems();
        UpdateWindow(dialog.Handle());
      },
      3, [&] {
        dialog.btnResetClick();
        dialog.SelectItems();
      });
  dialog.Close();

  TAliasInfo all{"all", ""};
  int mail = 0;
  for (const TFolderInfo& f : folders)
    if (f.Kind == 1) {
      all.Dirs += f.IndexPath.substr(account.size()) + "\r";
      ++mail;
    }
  size_t resolved = 0;
  double resolve = bench::BestSeconds([&] { resolved = ResolveAlias(all, folders, account).size(); });
  DestroyWindow(host);
  fprintf(stderr, "folder selection, %zu folders (%d mail folders): building the tree %.3f s\n", folders.size(), mail, build);
  fprintf(stderr, "Space on the account: ticking all %.3f s (%s), ticking none %.3f s\n", tickAll, count.c_str(), untickAll);
  fprintf(stderr, "resolving an alias of %zu folders: %.4f s\n", resolved, resolve);
  return 0;
}

int Aliases(int count) {
  std::string account = Account("tvpbench-aliases", 500);
  HWND host = Host();
  std::vector<TFolderInfo> folders = LoadFolderTree(DiskFileSystem(), account, "");
  std::string ini = "[Command]\r\nnamazuPath=C:\\namazu\\bin\\namazu.exe\r\n[Alias]\r\nMax=" + std::to_string(count) + "\r\n";
  for (int i = 1; i <= count; ++i) {
    std::string n = std::to_string(i);
    ini += "Name" + n + "=エイリアス" + n + "\r\nDirCount" + n + "=5\r\n";
    for (int k = 1; k <= 5; ++k)
      ini += "Dir" + n + "-" + std::to_string(k) + "=" + folders[(i * 7 + k) % folders.size()].IndexPath.substr(account.size()) + "\r\n";
  }
  WriteText(account + "tarvikp.ini", ini);
  TTVPSettings settings = EnsureAndLoadSettings(host);
  QuietUi quiet;
  SetUi(&quiet);

  // What ShowAliasEditDialog does before the dialog waits for the user.
  auto open = [&](TfrmAliasSaveAs& dialog) {
    dialog.folders = LoadFolderTree(DiskFileSystem(), account, settings.IndexDir);
    LoadAliases(host, dialog.aliases);
    dialog.SetNames(AliasNames(dialog.aliases));
    SendMessageA(dialog.cboOldAliasName, CB_SETCURSEL, 0, 0);
    dialog.cboOldAliasNameClick();
    dialog.BuildInsertPositions();
    dialog.Show();
    UpdateWindow(dialog.Handle());
  };
  double opening = bench::BestSeconds([&] {
    TfrmAliasSaveAs dialog(host, host);
    open(dialog);
    dialog.Close();
  });
  TfrmAliasSaveAs dialog(host, host);
  open(dialog);
  int next = 1;
  double switching = bench::BestSeconds([&] {
    SendMessageA(dialog.cboOldAliasName, CB_SETCURSEL, next++ * 997 % count, 0);
    dialog.cboOldAliasNameClick();
    UpdateWindow(dialog.Handle());
  });
  int renamed = 0;
  double saving = bench::BestSeconds(
      [&] { dialog.btnSaveClick(); }, 3,
      [&] {
        SendMessageA(dialog.cboOldAliasName, CB_SETCURSEL, 0, 0);
        SetWindowTextA(dialog.cboNewAliasName, ("改名" + std::to_string(++renamed)).c_str());
      });
  dialog.Close();
  SetUi(nullptr);

  WriteText(account + "tarvikp.ini", "[Alias]\r\nMax=1\r\nName1=a\r\nDirCount1=2000000000\r\n");
  TTVPAliases hostile;
  double hostileLoad = bench::BestSeconds([&] { LoadAliases(host, hostile); });
  DestroyWindow(host);
  fprintf(stderr, "alias edit dialog, %d aliases: opening %.3f s, switching %.3f s, saving a rename %.3f s\n", count,
          opening, switching, saving);
  fprintf(stderr, "[Alias] DirCount1=2000000000: loaded in %.3f s as %zu members\n", hostileLoad,
          AliasMembers(hostile.Items.empty() ? "" : hostile.Items[0].Dirs).size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (APCStartUp(0) != -1) return 2;
  std::string what = argc > 1 ? argv[1] : "";
  if (what == "selfolders" && argc > 2) return SelFolders(atoi(argv[2]));
  if (what == "aliases" && argc > 2) return Aliases(atoi(argv[2]));
  fprintf(stderr, "usage: Almail.exe selfolders N | aliases A\n");
  return 2;
}
