#include "plugin/indexing/frm_mknmz.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>

#include "core/common/sjis.h"
#include "core/indexing/freshness.h"
#include "core/indexing/mknmz.h"
#include "plugin/win/file_utils.h"
#include "plugin/win/win_fs.h"
#include "plugin/console/run_command.h"
#include "plugin/host/settings_store.h"
#include "plugin/host/host_api.h"
#include "plugin/win/guard.h"
#include "plugin/win/ui_seam.h"

namespace tvp {

namespace {

enum ControlId { kLstFolder = 100, kBtnSelectAll, kBtnSelectNone, kChkRebuild, kChkSaveTarget, kSbrInfo };
enum TimerId : UINT_PTR { kTmr = 1 };
constexpr UINT kTmrInterval = 200;

// ---- drive mapping for long folder paths with Namazu 1.3 outside the NT family ----

constexpr DWORD kDriveWaitMs = 10000;

bool IsNtFamily() {
  OSVERSIONINFOA v = {sizeof v};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  GetVersionExA(&v);
#pragma GCC diagnostic pop
  return v.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

bool DriveFree(char letter) {
  char root[] = {letter, ':', '\\', 0};
  return GetDriveTypeA(root) == DRIVE_NO_ROOT_DIR;
}

// The first letter from C to Z without a drive, or 0.
char FirstFreeDrive() {
  for (char c = 'C'; c <= 'Z'; ++c)
    if (DriveFree(c)) return c;
  return 0;
}

// Waits (bounded) until `letter` is taken or, with `free`, free again.
void WaitForDrive(char letter, bool free) {
  for (DWORD waited = 0; DriveFree(letter) != free && waited < kDriveWaitMs; waited += 50) Sleep(50);
}

// A directory that cannot be made is reported over `owner`.
bool MakeDirectory(HWND owner, const std::string& dir) {
  if (ForceDirectories(dir)) return true;
  DWORD code = GetLastError();
  ShowError(owner, "フォルダ「" + ExcludeTrailingBackslash(dir) + "」を作成できません。\n" + SystemErrorText(code));
  return false;
}

std::string Now() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  return FormatUpdateDate(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute);
}

}  // namespace

void ShowIndexUpdateDialog(HWND host) { ShowIndexUpdateDialogFor(host, {}); }

void ShowIndexUpdateDialogFor(HWND host, const std::vector<int>& folderPositions) {
  TfrmMknmz dialog(host);
  CenterForm(dialog, host, true);
  dialog.settings = EnsureAndLoadSettings(host);
  dialog.folders = LoadFolderTree(DiskFileSystem(), host::GetAccount(host), dialog.settings.IndexDir);
  dialog.FillFolderList();
  if (dialog.settings.UsePreviousTarget) {
    RestoredTargets restored = RestoreTargets(dialog.folders, dialog.settings.MknmzFolders);
    if (restored.saveTarget) SetChecked(dialog.chkSaveTarget, true);
    dialog.lstFolder.SetTicks(restored.ticks);
  }
  if (!folderPositions.empty()) {
    Ticks ticks(dialog.folders.size(), false);
    for (int p : folderPositions)
      if (p >= 0 && static_cast<size_t>(p) < ticks.size()) ticks[p] = true;
    dialog.lstFolder.SetTicks(ticks);
  }
  SetStatusText(dialog.sbrInfo, IdleStatus(dialog.settings));
  dialog.ShowModal();
}

TfrmMknmz::TfrmMknmz(HWND host) {
  CreateForm(host, host, "Tarvik for Namazu [インデックス作成]", 377, 286, WS_POPUP | WS_CAPTION | WS_SYSMENU);
  Label1 = AddControl("STATIC", "インデックスを作成するフォルダ(&L):", SS_LEFT, 8, 8, 270, 16, -1);
  lstFolder.Create(Handle(), kLstFolder, 8, 26, 272, 196, Font());
  btnSelectAll = AddControl("BUTTON", "全選択(&A)", BS_PUSHBUTTON | WS_TABSTOP, 290, 26, 79, 25, kBtnSelectAll);
  btnSelectNone = AddControl("BUTTON", "全解除(&N)", BS_PUSHBUTTON | WS_TABSTOP, 290, 56, 79, 25, kBtnSelectNone);
  chkRebuild = AddControl("BUTTON", "削除して作り直す(&R)", BS_AUTOCHECKBOX | WS_TABSTOP, 8, 228, 180, 20, kChkRebuild);
  chkSaveTarget =
      AddControl("BUTTON", "対象フォルダ保存(&S)", BS_AUTOCHECKBOX | WS_TABSTOP, 8, 248, 180, 20, kChkSaveTarget);
  btnUpdateIndex = AddControl("BUTTON", "インデックス作成", BS_DEFPUSHBUTTON | WS_TABSTOP, 188, 236, 106, 25, IDOK);
  btnCancel = AddControl("BUTTON", "キャンセル", BS_PUSHBUTTON | WS_TABSTOP, 300, 236, 69, 25, IDCANCEL);
  sbrInfo = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, Handle(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kSbrInfo)), nullptr, nullptr);
  SendMessageA(sbrInfo, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
  AddHint(Handle(), chkRebuild, "既存のインデックスを削除して作り直します");
  AddHint(Handle(), chkSaveTarget, "次回も同じフォルダを対象にします");
  SetFocus(lstFolder.Handle());
}


void TfrmMknmz::FillFolderList() {
  std::vector<std::string> marks = FreshnessMarks(DiskFileSystem(), folders, MailMaskOf(settings.mknmzOption));
  std::vector<std::string> texts;
  texts.reserve(folders.size());
  for (size_t i = 0; i < folders.size(); ++i) texts.push_back(FolderListText(folders[i]) + marks[i]);
  Ticks ticks = lstFolder.Ticks();
  lstFolder.SetItems(texts);
  lstFolder.SetTicks(ticks);
}

void TfrmMknmz::ShowFolderMark(size_t i) {
  lstFolder.SetItemText(static_cast<int>(i), FolderListText(folders[i]) + FolderFreshnessMark(DiskFileSystem(), folders[i],
                                                                                              MailMaskOf(settings.mknmzOption)));
}

bool TfrmMknmz::Captured() const {
  return settings.ShowWindow != TLooseSwitch::Off && settings.InDosPromptWindow == TLooseSwitch::Off;
}

void TfrmMknmz::OnCommand(int id, int code, HWND) {
  if (code != BN_CLICKED) return;
  switch (id) {
    case kBtnSelectAll: btnSelectAllClick(true); break;
    case kBtnSelectNone: btnSelectAllClick(false); break;
    case IDOK: btnUpdateIndexClick(); break;
    case IDCANCEL: btnCancelClick(); break;
  }
}

LRESULT TfrmMknmz::OnNotify(NMHDR* header) {
  int item = lstFolder.ClickedCheck(header);
  if (item >= 0) lstFolderClickCheck(item);
  return 0;
}

void TfrmMknmz::OnTimer(UINT_PTR id) {
  if (id == kTmr) tmrTimer();
}

void TfrmMknmz::btnSelectAllClick(bool selectAll) {
  lstFolder.SetTicks(std::vector<bool>(lstFolder.Count(), selectAll));
}

void TfrmMknmz::lstFolderClickCheck(int item) {
  Ticks ticks = lstFolder.Ticks();
  TickGroup(folders, ticks, static_cast<size_t>(item));
  lstFolder.SetTicks(ticks);
}

void TfrmMknmz::StoreTargets() {
  settings.MknmzFolders = StoredTargets(folders, lstFolder.Ticks());
  settings.MknmzTargetFolderCount = static_cast<int>(settings.MknmzFolders.size());
}

void TfrmMknmz::btnUpdateIndexClick() {
  outputWindow.Close();
  ProcessMessages();
  std::vector<size_t> targets = FoldersToIndex(folders, lstFolder.Ticks());
  if (targets.empty()) return;
  if (IsChecked(chkSaveTarget)) StoreTargets();
  SetStatusText(sbrInfo, kIndexingStatus);

  std::string workDir;
  if (settings.UseTempDirectory) {
    std::string temp = TempDirectory();
    if (temp.empty()) ShowError(Handle(), "一時フォルダが見つかりません。\nインデックスを作成できません。");
    if (temp.empty() || !MakeDirectory(Handle(), temp + "Namazu")) {
      SetStatusText(sbrInfo, IdleStatus(settings));
      return;
    }
    workDir = temp + "Namazu";
  }
  std::vector<TFolderRun> runs;
  {
    // While mknmz runs the dialog answers but starts nothing else; "中止"
    // (Esc) stops the update.
    running_ = true;
    stop_.Clear();
    DisabledWindows disabled{lstFolder.Handle(), btnSelectAll, btnSelectNone, chkRebuild, chkSaveTarget,
                             btnUpdateIndex};
    SetWindowTextA(btnCancel, "中止");
    SetFocus(btnCancel);
    ScopeExit done([this] {
      SetWindowTextA(btnCancel, "キャンセル");
      running_ = false;
    });
    for (size_t n = 0; n < targets.size(); ++n) {
      const TFolderInfo& folder = folders[targets[n]];
      TFolderOutcome outcome = stop_.Asked()        ? TFolderOutcome::Skipped
                               : IsUpToDate(folder) ? TFolderOutcome::Unchanged
                                                    : IndexFolder(folder, n + 1, targets.size(), workDir);
      if (outcome == TFolderOutcome::Unchanged) TellUnchanged(folder);
      else if (outcome != TFolderOutcome::Skipped) ShowFolderMark(targets[n]);  // its mark may be gone
      runs.push_back({folder.Title, outcome});
    }
  }

  // Only an update that indexed a folder resets the counter and dates the index.
  if (UpdateCounts(runs)) {
    settings.NowCountMail = 0;
    // A counter that cannot be written is reported; the run still gets its
    // date, its status and CloseOnFinish.
    try {
      SetMailCount(Tag(), 0);
    } catch (...) {
      ReportException(Handle());
    }
    settings.LastDate = Now();
  }
  SetStatusText(sbrInfo, IdleStatus(settings));
  ReportOutcome(runs);
  SetForegroundWindow(Handle());
  // A close asked for during the run happens now, with the run's date.
  if (settings.CloseOnFinish || closeRequested_) Close();
}

TFolderOutcome TfrmMknmz::IndexFolder(const TFolderInfo& folder, size_t n, size_t total,
                                      const std::string& workDir) {
  SetStatusText(sbrInfo, ProgressStatus(n, total));
  // mknmz would run into nowhere and the folder would seem indexed.
  if (!MakeDirectory(Handle(), folder.IndexPath)) return TFolderOutcome::Failed;
  if (IsChecked(chkRebuild)) DeleteFiles(folder.IndexPath, "NMZ.*");
  else if (!ClearLeftOverLock(folder)) return TFolderOutcome::Failed;
  std::string longOutputDir = ExcludeTrailingBackslash(folder.IndexPath);
  if (!workDir.empty()) {
    DeleteFiles(workDir, "NMZ.*");
    CopyFiles(folder.IndexPath, workDir, 0);
    longOutputDir = workDir;
  }
  std::string outputDir = ShortPathName(longOutputDir);

  char drive = 0;
  if (NeedsDriveMapping(settings.NamazuVersion, IsNtFamily(), folder.Dir)) {
    drive = FirstFreeDrive();
    if (!drive) {
      ShowError(Handle(), "空いているドライブ文字がありません。\n「" + folder.Title +
                              "」フォルダはドライブを割り当てずにインデックスを作成します。");
    } else {
      RunCommand(SubstCommand(drive, folder.Dir), outputDir, rmHidden, nullptr);
      WaitForDrive(drive, false);
    }
  }
  bool captured = Captured();
  // mknmz runs in the folder unless on a mapped drive: see MknmzOutputDir.
  std::string mknmzOutputDir = drive ? outputDir : MknmzOutputDir(outputDir, longOutputDir, folder.Dir);
  MknmzCommand command =
      MknmzCommandFor(settings, mknmzOutputDir, folder.Dir, host::GetAccount(Tag()), drive, captured);
  // mknmz writes the index proper under NMZ.lock (it renames its new files
  // into place): a stop that finds it there lets mknmz finish, so that the
  // index is the old one or the new one.
  std::string writing = longOutputDir + "\\NMZ.lock";
  auto finishing = std::make_shared<bool>(false);
  stop_.HoldWhile([writing, finishing] { return *finishing || (*finishing = DiskFileSystem().FileExists(writing)); });
  ScopeExit noHold([this] { stop_.HoldWhile(nullptr); });
  FileTime started = CurrentFileTime();
  RunResult run = RunIndexer(command.commandLine, command.workDir, folder.Title, n, total);
  if (drive) {
    RunCommand(SubstRemoveCommand(drive), outputDir, rmHidden, nullptr);
    WaitForDrive(drive, true);
  }
  if (run.stopped) {
    // What a stopped mknmz leaves: its lock files and temporaries. Its
    // work copy goes too; the index keeps what it had.
    // Ended inside that step all the same (it began just as the stop came):
    // no index rather than a broken one; the next update makes it again.
    if (DiskFileSystem().FileExists(writing)) DeleteFiles(folder.IndexPath, "NMZ.*");
    DeleteFiles(longOutputDir, "NMZ.lock*");
    DeleteFiles(longOutputDir, "NMZ.*.tmp");
    if (!workDir.empty()) DeleteFiles(workDir, "NMZ.*");
    return TFolderOutcome::Stopped;
  }
  if (!workDir.empty()) CopyFiles(workDir, folder.IndexPath, 1);
  if (!run.started || run.exitCode != 0) return TFolderOutcome::Failed;
  // The run's start dates the index: mails written while it ran are new next
  // time. Without the stamp the next update simply runs this folder again.
  try {
    DiskFileSystem().WriteFile(IndexStampPath(folder.IndexPath), IndexStampText(started));
  } catch (const FileError&) {
  }
  return TFolderOutcome::Done;
}

bool TfrmMknmz::IsUpToDate(const TFolderInfo& folder) const {
  if (IsChecked(chkRebuild)) return false;  // a rebuild runs every folder
  TIndexFreshness f =
      CheckIndexFreshness(DiskFileSystem(), folder.Dir, folder.IndexPath, MailMaskOf(settings.mknmzOption));
  return f.Indexed && !f.Behind;
}

void TfrmMknmz::TellUnchanged(const TFolderInfo& folder) {
  if (!Captured()) return;
  TfrmWindow& window = outputWindow.Open(Tag());
  if (!IsWindowVisible(window.Handle())) window.Show(settings.Minimize ? SW_SHOWMINNOACTIVE : SW_SHOW);
  window.edt.AppendLines({UnchangedFolderLine(folder.Title)});
  window.edt.ScrollLines(1);
}

// A run that did not simply succeed says how each folder ended: in the
// status bar, at the end of the output window, and after a stop in a box.
void TfrmMknmz::ReportOutcome(const std::vector<TFolderRun>& runs) {
  std::string status = UpdateStatus(runs);
  if (status.empty()) return;
  SetStatusText(sbrInfo, status);
  std::vector<std::string> lines = UpdateSummaryLines(runs);
  if (TfrmWindow* window = outputWindow.Get()) {
    window->edt.AppendLines({status});
    window->edt.AppendLines(lines);
    window->edt.ScrollLines(static_cast<int>(lines.size()) + 1);
  }
  bool stopped = std::any_of(runs.begin(), runs.end(), [](const TFolderRun& r) {
    return r.Outcome == TFolderOutcome::Stopped || r.Outcome == TFolderOutcome::Skipped;
  });
  if (!stopped) return;
  std::string text = "インデックスの作成を中止しました。\n";
  for (const std::string& line : lines) text += "\n" + line;
  Ui().MessageBox(Handle(), text, "Tarvik for Namazu", MB_OK | MB_ICONINFORMATION);
}

// A mknmz run that was stopped leaves its lock files: they go when the user
// says so (another program may be updating the index); otherwise the folder
// is not indexed this time.
bool TfrmMknmz::ClearLeftOverLock(const TFolderInfo& folder) {
  const WinFileSystem& disk = DiskFileSystem();
  if (!disk.FileExists(folder.IndexPath + "NMZ.lock") && !disk.FileExists(folder.IndexPath + "NMZ.lock2")) return true;
  if (Ui().MessageBox(Handle(), LeftOverLockQuestion(folder.Title), "確認", MB_YESNO | MB_ICONQUESTION) != IDYES)
    return false;
  DeleteFiles(folder.IndexPath, "NMZ.lock*");
  return true;
}

RunResult TfrmMknmz::RunIndexer(const std::string& commandLine, const std::string& workDir,
                                const std::string& title, size_t n, size_t total) {
  if (settings.ShowWindow == TLooseSwitch::Off) return RunCommand(commandLine, workDir, rmHidden, nullptr, &stop_);
  if (settings.InDosPromptWindow != TLooseSwitch::Off)
    return RunCommand(commandLine, workDir, settings.Minimize ? rmMinimized : rmNormal, nullptr, &stop_);
  TfrmWindow& window = outputWindow.Open(Tag());
  window.SetCaption(OutputWindowCaption(title, n, total));
  window.Show(settings.Minimize ? SW_SHOWMINNOACTIVE : SW_SHOW);
  RunResult run = RunCommand(commandLine, workDir, rmCapture, &window.edt, &stop_);
  if (outputWindow.Get() == &window) window.SetCaption(window.Caption() + (run.stopped ? "中止" : "終了"));
  return run;
}

void TfrmMknmz::btnCancelClick() {
  if (running_) {
    stop_.Request();
    return;
  }
  if (IsChecked(chkSaveTarget)) StoreTargets();
  SetModalResult(mrCancel);
}

void TfrmMknmz::tmrTimer() {
  KillTimer(Handle(), kTmr);
  btnCancelClick();
}

bool TfrmMknmz::FormCloseQuery() {
  // While indexing runs (the output window keeps messages flowing), a close
  // waits for the run's end: its date is saved and its output window closed.
  if (running_) {
    closeRequested_ = true;
    stop_.Request();
    return false;
  }
  // Otherwise closing is never refused; a settings file that cannot be written is reported.
  try {
    SaveSettings(Tag(), settings);
  } catch (...) {
    ReportException(Handle());
  }
  return true;
}

void TfrmMknmz::FormClose() { outputWindow.Close(); }

void TfrmMknmz::CMShowingChanged() {
  UpdateWindow(Handle());
  ProcessMessages();
  SetForegroundWindow(Handle());
  if (!settings.Ask && !Ui().ShiftHeld()) {
    btnUpdateIndexClick();
    if (settings.CloseOnFinish) {
      SetEnabled(false);
      SetTimer(Handle(), kTmr, kTmrInterval, nullptr);
    }
  }
}

}  // namespace tvp
