// The result window: runs the search it was opened with, shows the hits on
// its first page and a hit's mail on its second, moves between them, opens
// mails in the host, copies text (plain or quoted), and keeps its menus,
// fonts, position and size in the settings. It lays out its controls and
// wires its parts: the menu bar, the hit list and the mail pane.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "core/mailbox/folder_tree.h"
#include "core/results/result_window.h"
#include "core/search/run_merge.h"
#include "core/search/search_exec.h"
#include "core/settings/settings.h"
#include "plugin/console/output_viewer.h"
#include "plugin/forms/form.h"
#include "plugin/results/hit_list.h"
#include "plugin/results/mail_pane.h"
#include "plugin/results/result_menu_bar.h"

namespace tvp {

// Opens the result window for a host window and a filled search request;
// returns when it has closed (its modal result). The request's Keyword is
// searched at the first activation; with `searchAtOpening` (the search
// dialog asked for a search) also an empty one, which is refused with the
// window's own message.
int OpenResultWindow(HWND host, const TTVPSearchInfo& request, bool searchAtOpening = false);

class TfrmResult : public Form {
 public:
  // Creates the window for `host` and `request` with its settings, folders,
  // menus, fonts, history, size and place (not shown yet).
  explicit TfrmResult(HWND host, const TTVPSearchInfo& request = TTVPSearchInfo(), bool searchAtOpening = false);
  ~TfrmResult() override;

  // ---- handlers ----
  void FormActivate();
  void cboKeywordEnter();  // the input method opens when SwitchIME is "1"
  void btnSearchClick();
  void btnSetCriteriaClick();
  void btnViewCommandLineClick();
  // While a search runs the button says "中止" and stops it (so does Esc).
  void btnCloseClick();
  void btnMailView1Click();  // Shift+Enter in the result view
  void btnMailViewClick();   // Shift+Enter in the mail view
  // The index update dialog with the searched folders whose indexes are behind ticked.
  void btnUpdateBehindClick();
  void btnPreviousClick() { ShowMail(mail_.CurrentHit() - 1); }
  void btnNextClick() { ShowMail(mail_.CurrentHit() + 1); }
  // A sort, summary or count choice searches again when so set.
  void mnuSortClick(TSortItem item) { menus_.ChooseSort(item, settings); SearchAfterMenuChange(); }
  void mnuSortDirectionClick(bool ascend) { menus_.ChooseSortDirection(ascend, settings); SearchAfterMenuChange(); }
  void mnuContentsClick(bool off) { menus_.ChooseContents(off, settings); SearchAfterMenuChange(); }
  void mnuListCountClick(TListCountItem item) { menus_.ChooseListCount(item, settings); SearchAfterMenuChange(); }
  void mnuSettingColorClick() { menus_.ToggleColour(settings); }
  void mnuSettingHighlightClick() { menus_.ToggleHighlight(settings); }
  void mnuSettingSavePositionClick() { menus_.ToggleSavePosition(); }
  void mnuSettingSaveSizeClick() { menus_.ToggleSaveSize(); }
  void mnuSettingFontClick(bool mailView) { menus_.ChooseFont(Handle(), mailView, settings); }
  void mnuHelpNamazuClick();
  void mnuHelpAboutClick();
  void mnuConvertClick(bool jisToSjis);
  void EditCopyExecute();
  void EditCopyQuoteExecute();
  void tmrTimer();
  // Keys of the views: a key pressed (Enter, Backspace, Esc, F3, Ctrl+C) or
  // a character typed (n, p, blank); true when the view must not see it.
  bool edtResultKeyDown(WPARAM key);
  bool edtResultKeyPress(char key) { return hits_.KeyPress(key); }
  bool edtMailKeyDown(WPARAM key);
  bool edtMailKeyPress(char key);
  bool edtResultMouseDown();

  // ---- the reading side ----
  void ShowHitAt(int pos);
  void ShowMail(int i);
  void OpenMailInHost();
  // Enabling of the four copy items for the view that has the focus.
  void UpdateEditItems();

  // ---- what the tests look at ----
  const std::vector<int>& BehindFolders() const { return behindFolders_; }
  std::vector<std::string> KeywordHistory() const;  // cboKeyword's list
  std::string KeywordText() const;
  void SetKeywordText(const std::string& text);
  int ActivePage() const;
  const TTVPSearchInfo& Request() const { return request; }
  // Most folders of one namazu run (namazu's own limit; smaller in tests).
  void SetRunSize(size_t folders) { runSize_ = folders; }
  // A search runs, or one waits for the window's activation.
  bool SearchPending() const { return !IsWindowEnabled(btnSearch) || searchPending_; }
  const TRenderedResult& Result() const { return hits_.Result(); }
  ResultView& edtResult() { return hits_.edtResult(); }
  TextView& edtMail() { return mail_.edtMail(); }
  HWND pnlSubject() const { return mail_.pnlSubject(); }
  HMENU popEdit() const { return menus_.popEdit(); }
  int CurrentHit() const { return mail_.CurrentHit(); }
  const std::string& CurrentMailPath() const { return mail_.CurrentMailPath(); }
  const std::vector<TextRange>& Highlights() const { return mail_.Highlights(); }

 protected:
  bool FormCloseQuery() override;
  void CMShowingChanged() override;
  void OnCommand(int id, int code, HWND control) override;
  void OnTimer(UINT_PTR id) override;
  void OnResize(int width, int height) override;
  LRESULT OnNotify(NMHDR* header) override;
  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  void CreateControls();
  void CreateMenus();
  void ApplySettings();  // history and the command-line button from `settings`
  void PlaceOver(HWND host);
  void Layout(int width, int height);
  void ActivatePage(int page);
  void ShowPage(int page);
  void ShowResultPage();  // page 0, with the focus in edtResult
  // A search of `expression` (RunSearch), with what it throws shown in an
  // error box; afterwards btnSearch is enabled and no search stays pending.
  void SearchAndReport(const std::string& expression);
  // A refused search shows why and changes nothing else. Otherwise the
  // expression goes to the top of the history, btnSearch is disabled (the
  // caller enables it again), and the result box says "検索中....." while
  // namazu runs and then shows its result, or why there is none. The
  // request's Keyword holds the expression during the run and is empty
  // after it.
  void RunSearch(const std::string& expression);
  void SearchAfterMenuChange();
  // Which searched folders have indexes behind their mails: said under the hits.
  void ShowBehindFolders();
  void OpenMailOfHit(int i);
  // Keys both views share: Backspace pages up, Esc closes, Ctrl+C and Ctrl+Shift+C copy.
  bool ViewKeyDown(TextView& view, WPARAM key);
  void OnEnter();  // Enter (IDOK) for the control that has the focus

  // ---- controls (captions as the user sees them) ----
  HWND lblKeyword = nullptr, cboKeyword = nullptr, btnSearch = nullptr, pge = nullptr;
  HWND btnViewCommandLine = nullptr, btnSetCriteria = nullptr, btnClose = nullptr;

  // ---- state ----
  TTVPSettings settings;
  TTVPSearchInfo request;
  std::vector<TFolderInfo> folders;
  std::string CommandLine, WorkDir;

  // ---- parts ----
  ResultMenuBar menus_;
  HitList hits_;
  MailPane mail_;
  FontHandle resultFont_, mailFont_;
  bool inCriteriaDialog_ = false;
  std::vector<int> behindFolders_;  // positions of the searched folders whose indexes are behind
  bool searchPending_;  // the next activation searches the request's Keyword
  bool timerOn_ = false;
  // A search in progress: what stops it, and when it started.
  RunStop searchStop_;
  bool searching_ = false;
  DWORD searchStarted_ = 0;
  void ShowSearchingTime();
  size_t runSize_ = kNamazu2IndexLimit;
};

}  // namespace tvp
