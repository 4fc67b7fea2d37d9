// The index update dialog: the user ticks mail folders and mknmz rebuilds
// or refreshes the Namazu index of each, one after another.
#pragma once

#include <vector>

#include "core/indexing/update_outcome.h"
#include "core/mailbox/folder_tree.h"
#include "core/settings/settings.h"
#include "plugin/forms/form.h"
#include "plugin/console/frm_window.h"
#include "plugin/console/run_command.h"
#include "plugin/win/controls.h"

namespace tvp {

// Opens the dialog for a host window and runs it until it closes.
void ShowIndexUpdateDialog(HWND host);
// The same with exactly the folders at `folderPositions` ticked (none: as above).
void ShowIndexUpdateDialogFor(HWND host, const std::vector<int>& folderPositions);

class TfrmMknmz : public Form {
 public:
  explicit TfrmMknmz(HWND host);

  // lstFolder: each folder's title, indented, and whether its index is behind; the ticks stay.
  void FillFolderList();
  void btnSelectAllClick(bool selectAll);  // shared by 全選択 and 全解除
  void lstFolderClickCheck(int item);
  void btnUpdateIndexClick();
  // While an update runs the button says "中止" and stops it (so do Esc and
  // the output window's stop button).
  void btnCancelClick();
  void tmrTimer();

  HWND Label1 = nullptr, btnSelectAll = nullptr, btnSelectNone = nullptr, chkRebuild = nullptr,
       chkSaveTarget = nullptr, btnUpdateIndex = nullptr, btnCancel = nullptr, sbrInfo = nullptr;
  CheckList lstFolder;
  TTVPSettings settings;
  std::vector<TFolderInfo> folders;
  OutputWindowSlot outputWindow;  // created on first need, reused

 protected:
  bool FormCloseQuery() override;
  void FormClose() override;
  void CMShowingChanged() override;
  void OnCommand(int id, int code, HWND control) override;
  LRESULT OnNotify(NMHDR* header) override;
  void OnTimer(UINT_PTR id) override;

 private:

  void StoreTargets();
  TFolderOutcome IndexFolder(const TFolderInfo& folder, size_t n, size_t total, const std::string& workDir);
  bool ClearLeftOverLock(const TFolderInfo& folder);
  // No mail of the folder is new, changed or gone since its index's last
  // good run (and no rebuild is asked for): it needs no run.
  bool IsUpToDate(const TFolderInfo& folder) const;
  // mknmz's output goes into the output window (ShowWindow on, not in a console window).
  bool Captured() const;
  // Folder i's item after it ran: its title and its mark, now.
  void ShowFolderMark(size_t i);
  // An unchanged folder is listed in the output window, when there is one.
  void TellUnchanged(const TFolderInfo& folder);
  void ReportOutcome(const std::vector<TFolderRun>& runs);
  bool running_ = false;         // an update is running
  bool closeRequested_ = false;  // a close came while it ran
  RunStop stop_;                 // asked by 中止, Esc, a close, the output window
  RunResult RunIndexer(const std::string& commandLine, const std::string& workDir, const std::string& title,
                       size_t n, size_t total);
};

}  // namespace tvp
